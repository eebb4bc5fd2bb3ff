#pragma once
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>

namespace administracao {

// The deletion of old movements by period, table by table.
namespace ExclusaoMovimentos {

// One deletion: the rows of `tabela` whose `coluna` lies in the period, limits
// included (a date column counts as its day at 00:00).
struct Exclusao {
    const char *tabela;
    const char *coluna;
};
// The check boxes in their order; each names what it deletes, in that order
// ("Movaptos" takes the door log with it).
struct Caixa {
    const char *nome;
    QList<Exclusao> exclusoes;
};
const QList<Caixa> &caixas();

// Runs the deletions of the checked boxes (indexes into caixas()) and records
// who deleted what in the audit log. Does not commit; throws DbError, and the
// caller rolls everything back.
void exclui(const QSqlDatabase &db, const QList<int> &marcadas, const QDateTime &inicio, const QDateTime &fim);

} // namespace ExclusaoMovimentos

} // namespace administracao
