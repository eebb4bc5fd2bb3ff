#include "cadastros.h"

#include "dados.h"
#include "database.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace administracao {

FiltroEdicao::FiltroEdicao(QObject *parent, const QString &permitidos, int maximo, bool maiusculas)
    : QValidator(parent), m_permitidos(permitidos), m_maximo(maximo), m_maiusculas(maiusculas)
{
}

QValidator::State FiltroEdicao::validate(QString &input, int &) const
{
    if (m_maiusculas)
        input = input.toUpper();
    if (m_maximo > 0 && input.size() > m_maximo)
        return Invalid;
    if (!m_permitidos.isEmpty()) {
        static thread_local QHash<QString, QRegularExpression> cache;
        auto it = cache.find(m_permitidos);
        if (it == cache.end())
            it = cache.insert(m_permitidos, QRegularExpression(QStringLiteral("^[%1]*$").arg(m_permitidos)));
        if (!it->match(input).hasMatch())
            return Invalid;
    }
    return Acceptable;
}

void filtra(QLineEdit *edit, const QString &permitidos, int maximo, bool maiusculas)
{
    edit->setValidator(new FiltroEdicao(edit, permitidos, maximo, maiusculas));
}

TravaCadastro::TravaCadastro(const QSqlDatabase &db, const QString &nome) : m_db(db)
{
    m_nome = Db::scalar(db, "SELECT CONCAT(DATABASE(), '.', :n)", {{"n", nome}}).toString();
    if (Db::scalar(db, "SELECT GET_LOCK(:n, 10)", {{"n", m_nome}}).toInt() != 1)
        throw DbError(0, QStringLiteral("Outra estação está gravando este cadastro. Tente novamente."));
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
    return Db::scalar(db, "SELECT COUNT(*) FROM " + Db::quoteIdentifier(tabela) + " WHERE " +
                              Db::quoteIdentifier(campo) + " = :v AND NOT (" + c + " <=> :id AND " + c + " > 0)",
                      {{"v", valor}, {"id", id}}).toInt();
}

void gravaEventoCadastro(const QString &descricao)
{
    dmDados->GravaAnormal(descricao, dmDados->NomeOperador, QStringLiteral("E"), QStringLiteral("23"));
}

} // namespace administracao
