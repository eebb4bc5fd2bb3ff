/*
 * Keeps two stations from saving the same unique value: TravaCadastro holds a named server lock
 * for its lifetime, contaOutros and recusaRepetido look for another row holding the value, and
 * gravaUnico runs that check and the save with the lock held between them.
 */
#include "travacadastro.h"

#include "database.h"

namespace administracao {

TravaCadastro::TravaCadastro(const QSqlDatabase &db, const QString &nome) : m_db(db)
{
    // The schema name is put in front so two databases on one server never share a lock.
    m_nome = Db::scalar(db, "SELECT CONCAT(DATABASE(), '.', :n)", {{"n", nome}}).toString();
    // GET_LOCK waits up to 10 seconds and returns 1 only when the lock is taken; a timeout (0) or
    // an error (NULL) both refuse.
    if (Db::scalar(db, "SELECT GET_LOCK(:n, 10)", {{"n", m_nome}}).toInt() != 1)
        throw Recusada(Recusa::Erro, QStringLiteral("Outra estação está gravando este cadastro. Tente novamente."));
}

TravaCadastro::~TravaCadastro()
{
    try {
        Db::exec(m_db, "DO RELEASE_LOCK(:n)", {{"n", m_nome}});
    } catch (const DbError &) {
        // A lost connection has released it already.
    }
}

int contaOutros(const QSqlDatabase &db, const QString &tabela, const QString &campo, const QVariant &valor,
                const QString &chave, const QVariant &id)
{
    const QString c = Db::quoteIdentifier(chave);
    // A null id matches no key, and id 0 fails `> 0`, so every row counts; with id 7 only row 7 is
    // left out.
    return Db::scalar(db, "SELECT COUNT(*) FROM " + Db::quoteIdentifier(tabela) + " WHERE " +
                              Db::quoteIdentifier(campo) + " = :v AND NOT (" + c + " <=> :id AND " + c + " > 0)",
                      {{"v", valor}, {"id", id}}).toInt();
}

std::optional<Recusa> gravaUnico(const QSqlDatabase &db, const QString &trava,
                                 const std::function<std::optional<Recusa>()> &confere,
                                 const std::function<void()> &salva)
{
    // The lock lives until return, so it also covers salva, and the destructor lets it go if
    // either callback throws.
    const TravaCadastro t(db, trava);
    if (std::optional<Recusa> r = confere())
        return r;
    salva();
    return std::nullopt;
}

std::optional<Recusa> recusaRepetido(const QSqlDatabase &db, const QString &tabela, const QString &campo,
                                     const QVariant &valor, const QString &chave, const QVariant &id,
                                     const QString &texto)
{
    if (contaOutros(db, tabela, campo, valor, chave, id) > 0)
        return Recusa{Recusa::Aviso, texto};
    return std::nullopt;
}

} // namespace administracao
