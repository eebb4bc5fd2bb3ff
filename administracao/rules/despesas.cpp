/*
 * Writes, corrects, deletes and archives rows of tbdespesa, and builds the statement that lists
 * them. insere and atualiza share one bind map built from a Lancamento, with obs cut to 100
 * characters and the paid flag stored as "S" or "N". None of the writes commits, so the caller
 * groups them in its own transaction. atualiza locks the row before writing, so an expense deleted
 * by another station is refused rather than silently matching nothing.
 */
#include "despesas.h"

#include "modulodados.h"
#include "database.h"
#include "formats.h"
#include "record.h"

#include <QSqlQuery>

namespace administracao {

namespace Despesas {

namespace {
// :hoje fills datalancamento in both statements and, in the update, also fills a missing
// datapagamento.
QVariantMap valores(const Lancamento &l, const QDate &hoje)
{
    return {{"g", l.grupo},
            {"s", l.subgrupo},
            {"obs", cortaTexto(l.obs, 100)},
            {"valor", l.valor.reais()},
            {"q", l.quitada ? QStringLiteral("S") : QStringLiteral("N")},
            {"v", l.vencimento},
            {"hoje", hoje}};
}
} // namespace

QVariant insere(const QSqlDatabase &db, const Lancamento &l, const QDate &hoje)
{
    QSqlQuery q = Db::exec(db,
                           "INSERT INTO tbdespesa (idgrupodespesa, datalancamento, datavencimento, publicado, "
                           "idsubgrupodespesa, obs, origem, valor, quitada, arquivomorto) VALUES (:g, :hoje, :v, 'N', "
                           ":s, :obs, 'DESPESA', :valor, :q, 'N')",
                           valores(l, hoje));
    // This is the key drawn by the insert, which consta can look up later when the commit got no
    // answer.
    return q.lastInsertId();
}

bool consta(const QSqlDatabase &db, const QVariant &iddespesa)
{
    return Db::exec(db, "SELECT 1 FROM tbdespesa WHERE iddespesa = :id", {{"id", iddespesa}}).next();
}

std::optional<Recusa> atualiza(const QSqlDatabase &db, const QVariant &iddespesa, const Lancamento &l,
                               const QDate &hoje)
{
    // The row under its lock: an update that writes the values already stored changes
    // no row, so the server's count of changed rows cannot tell a deleted one.
    if (!Db::exec(db, "SELECT 1 FROM tbdespesa WHERE iddespesa = :id FOR UPDATE", {{"id", iddespesa}}).next())
        return Recusa{Recusa::Erro, Record::alteradoPorOutraEstacao()};
    // The update reuses the insert's map with the key added. datapagamento becomes today only the
    // first time the expense is marked paid; an existing payment date is kept.
    QVariantMap b = valores(l, hoje);
    b.insert("id", iddespesa);
    Db::exec(db,
             "UPDATE tbdespesa SET idgrupodespesa = :g, datalancamento = :hoje, quitada = :q, "
             "datapagamento = IF(:q = 'S' AND datapagamento IS NULL, :hoje, datapagamento), datavencimento = :v, "
             "origem = 'DESPESA', publicado = 'N', idsubgrupodespesa = :s, obs = :obs, valor = :valor "
             "WHERE iddespesa = :id",
             b);
    return std::nullopt;
}

void exclui(const QSqlDatabase &db, const QVariant &iddespesa)
{
    Db::exec(db, "DELETE FROM tbdespesa WHERE iddespesa = :id", {{"id", iddespesa}});
}

void arquiva(const QSqlDatabase &db)
{
    // Only paid rows move to the archive; unpaid ones stay in the list however old they are.
    Db::exec(db, "UPDATE tbdespesa SET arquivomorto = 'S' WHERE arquivomorto = 'N' AND quitada = 'S'");
}

QString sqlLista(bool naoQuitadas, bool aVencer, int ordem)
{
    // The order is chosen by index: 0 due date, 1 entry date, 2 value, 3 obs, 4 group, 5 subgroup.
    // Any other index, such as -1 or 6, falls back to due date.
    static const char *ordens[] = {"d.datavencimento", "d.datalancamento", "d.valor",
                                   "d.obs", "nomegrupo", "nomesubgrupo"};
    // The caller must bind :vazio and :padrao, and also :agora when aVencer is set. Archived rows
    // are never listed.
    QString sql = QStringLiteral(
        "SELECT d.*, g.descricao AS nomegrupo, s.descricao AS nomesubgrupo FROM tbdespesa d "
        "LEFT JOIN tbgrupodespesa g ON g.idgrupodespesa = d.idgrupodespesa "
        "LEFT JOIN tbsubgrupodespesa s ON s.idsubgrupodespesa = d.idsubgrupodespesa "
        "WHERE d.arquivomorto = 'N' AND (:vazio = 1 OR d.obs LIKE :padrao)");
    if (naoQuitadas)
        sql += QStringLiteral(" AND d.quitada = 'N'");
    if (aVencer)
        sql += QStringLiteral(" AND d.datavencimento > :agora");
    // d.iddespesa breaks ties so rows with equal keys keep a fixed order; ordem 2 gives "ORDER BY
    // d.valor, d.iddespesa".
    return sql + QStringLiteral(" ORDER BY %1, d.iddespesa").arg(QLatin1String(ordens[ordem >= 0 && ordem < 6 ? ordem : 0]));
}

} // namespace Despesas

} // namespace administracao
