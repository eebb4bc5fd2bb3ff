/*
 * Lists the deletable movement groups with their tables and date columns, and deletes the checked
 * groups over a period. exclui walks caixas() in its own order, not in the order of marcadas. It
 * runs one DELETE per table and column, then writes a single audit log line naming the groups. The
 * deletes and the log line are left uncommitted for the caller.
 */
#include "exclusaomovimentos.h"

#include "modulodados.h"
#include "database.h"
#include "formats.h"

#include <QStringList>

namespace administracao {

namespace ExclusaoMovimentos {

const QList<Caixa> &caixas()
{
    // marcadas refers to positions in this list, so inserting a row shifts every later box.
    // tbdespesa appears twice: once by due date and once by entry date.
    static const QList<Caixa> lista = {
        {"Anormal", {{"anormal", "datahora"}}},
        {"Despesas", {{"tbdespesa", "datavencimento"}}},
        {"Movaptos", {{"movaptos", "datahora_e"}, {"logportas", "aberturaporta"}}},
        {"Movest", {{"movest", "datahora_e"}}},
        {"Movsocon", {{"movsocon", "datahora_e"}}},
        {"Feriado", {{"feriados", "dia"}}},
        {"logestoque", {{"logestoque", "data"}}},
        {"caixa", {{"hstcaixa", "datahorafechamento"}}},
        {"despesa", {{"tbdespesa", "datalancamento"}}},
    };
    return lista;
}

void exclui(const QSqlDatabase &db, const QList<int> &marcadas, const QDateTime &inicio, const QDateTime &fim)
{
    QStringList nomes;
    // An index repeated in marcadas is handled once, and an index outside the list is ignored.
    for (int i = 0; i < caixas().size(); ++i) {
        if (!marcadas.contains(i))
            continue;
        nomes << QLatin1String(caixas()[i].nome);
        for (const Exclusao &e : caixas()[i].exclusoes)
            Db::exec(db,
                     QStringLiteral("DELETE FROM %1 WHERE %2 BETWEEN :dini AND :dfim")
                         .arg(QLatin1String(e.tabela), QLatin1String(e.coluna)),
                     {{"dini", inicio}, {"dfim", fim}});
    }
    // With no box checked, nothing is deleted and no log line is written.
    if (nomes.isEmpty())
        return;
    dmDados->GravaLogSistema(QStringLiteral("TfmDelMov"),
                             QStringLiteral("Exclusão de movimentos de %1 a %2: %3")
                                 .arg(Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn"), inicio),
                                      Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn"), fim),
                                      nomes.join(QStringLiteral(", "))));
}

} // namespace ExclusaoMovimentos

} // namespace administracao
