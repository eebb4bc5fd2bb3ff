#pragma once
#include "formats.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace operacao {

// The open cash book (`caixa`) and its closing into `hstcaixa`. Every writer
// takes the same row lock first, so stations writing at once never compute a
// balance from a row another one is about to follow. Nothing here commits: the
// lock is held until the caller's unit of work ends.
class CashBook {
public:
    explicit CashBook(const QSqlDatabase &db) : m_db(db) {}

    // Whether the logged-in operator keeps the book; without it nothing is written.
    bool ativo = true;

    // One row with the running balance. Does nothing when not `ativo`.
    void LancaCaixa(const QString &descricao, const QString &observacao, Dinheiro entrada, Dinheiro saida,
                    const QString &login, const QDateTime &agora);

    // Copies the rows up to the highest key seen to `hstcaixa` under a new
    // closing number, deletes exactly those, and opens the book again at 0.
    // Returns the closing number.
    int encerra(const QString &login, const QDateTime &agora);

    // The current balance (the row with the highest key).
    Dinheiro saldo() const;

private:
    void trava();
    QSqlDatabase m_db;
};

} // namespace operacao
