#pragma once
#include "dinheiro.h"
#include "recusa.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace administracao {

// An expense projected into instalments, apart from the window.
namespace ProjecaoDespesas {

struct PlanoProjecao {
    QVariant grupo;
    QVariant subgrupo; // 0 when the group has none
    QString memorando;
    Dinheiro valor;
    QDate inicial;
    QDate final;       // end-date mode, when parcelas < 1
    int parcelas = 0;
    bool mensal = true; // "Todo dia" D of each month, else every `intervalo` days
    int dia = 10;
    int intervalo = 30;
};

// The due date after `d`: day D of the next month (D - 1 ... D - 4 where the
// month is shorter), or `intervalo` days later.
QDate proximo(const QDate &d, const PlanoProjecao &p);
// The refusal of a day that is not 1 to 31, or of an interval below 1.
std::optional<Recusa> recusa(const PlanoProjecao &p);
// The due dates, numbered in their order. Throws Recusada, before anything is
// written, when the plan is refused.
QList<QDate> vencimentos(const PlanoProjecao &p);
// "memo  i/n", the memo cut so the numbering fits the column.
QString obs(const QString &memorando, int i, int n);
// Writes every instalment; the key of the last one (invalid when none). Does not
// commit: the caller commits all or rolls all back. Throws DbError / Recusada.
QVariant projeta(const QSqlDatabase &db, const PlanoProjecao &p, const QDate &hoje);

} // namespace ProjecaoDespesas

} // namespace administracao
