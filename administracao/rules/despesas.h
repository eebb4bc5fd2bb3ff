#pragma once
#include "dinheiro.h"
#include "recusa.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace administracao {

// The rules of the expense book, apart from the window.
namespace Despesas {

struct Lancamento {
    QVariant grupo;
    QVariant subgrupo;
    QString obs;
    Dinheiro valor;
    bool quitada = false;
    QDate vencimento;
};

// A new expense; its key, from the insert. Does not commit. Throws DbError.
QVariant insere(const QSqlDatabase &db, const Lancamento &l, const QDate &hoje);
// Whether the expense whose insert drew `iddespesa` stands: its unit was committed
// (a key is never drawn twice). Asked of an insert whose COMMIT got no answer, before
// it is repeated. Throws DbError.
bool consta(const QSqlDatabase &db, const QVariant &iddespesa);
// A correction: the entry date moves to today; a paid expense without payment
// date gets today. Refused, with nothing written, when another station deleted
// the expense. Does not commit. Throws DbError.
std::optional<Recusa> atualiza(const QSqlDatabase &db, const QVariant &iddespesa, const Lancamento &l, const QDate &hoje);
// Does not commit. Throws DbError.
void exclui(const QSqlDatabase &db, const QVariant &iddespesa);
// Every paid expense not yet archived goes to the archive. Does not commit.
void arquiva(const QSqlDatabase &db);

// The list's statement: the search text is matched literally anywhere in `obs`
// (an empty text matches every row, `obs` NULL included).
QString sqlLista(bool naoQuitadas, bool aVencer, int ordem);

} // namespace Despesas

} // namespace administracao
