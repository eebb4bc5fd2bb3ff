#pragma once
#include "formats.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace operacao {

// The open cash book (`caixa`) and its closing into `hstcaixa`. Every writer
// takes the book's own lock first, so stations writing at once never compute a
// balance from a row another one is about to follow. Nothing here commits: the
// lock is held until the caller's unit of work ends. Every row carries the
// station's clock at the moment it is written.
class Caixa {
public:
    explicit Caixa(const QSqlDatabase &db) : m_db(db) {}

    // Whether the logged-in operator keeps the book; without it nothing is written.
    bool ativo = true;

    // One row with the running balance. Does nothing when not `ativo`.
    void LancaCaixa(const QString &descricao, const QString &observacao, Dinheiro entrada, Dinheiro saida,
                    const QString &login);

    // Copies the rows up to the highest key seen to `hstcaixa` under a new
    // closing number, deletes exactly those, and opens the book again at 0.
    // Returns the closing number.
    int encerra(const QString &login);

    // "Sangria" (out) or "Reforço" (in) of `valor`, authorised by `supervisor`.
    // False, and nothing written, for an amount of 0 or less.
    // The operator's text that fits the 100 characters of the row beside
    // "Sangria: ", " - Autorizado por " and a login of 15.
    static constexpr int tamanhoDescricao = 100 - 9 - 18 - 15;
    bool sangria(const QString &descricao, Dinheiro valor, const QString &supervisor, const QString &login);
    bool reforco(const QString &descricao, Dinheiro valor, const QString &supervisor, const QString &login);

    // An advance on the stay of room `codigo` that began at `entrada`: added to what
    // it holds already and booked in the cash book even on a station that does not
    // keep it. False, and nothing written, for an amount of 0 or less or a room that
    // no longer holds that stay; throws Recusada, nothing written, when the stay's
    // advances would pass the largest amount.
    bool adiantamento(int codigo, const QDateTime &entrada, Dinheiro valor, const QString &login);

    // The login of the operator whose password is `senha`, when they hold the
    // administration right. nullopt otherwise, with the refusal's text in
    // `recusa` (left empty when nobody has that password). Checked by the login's
    // verifier, which may commit a rehash: ask before the action's first write.
    static std::optional<QString> supervisor(const QSqlDatabase &db, const QString &senha, QString *recusa);

    // A typed amount of a withdrawal, reinforcement or advance: a number with the
    // decimal comma, rounded to the centavo. nullopt when it is not a number, not
    // above 0 or beyond the largest amount.
    static std::optional<Dinheiro> valor(const QString &texto);

    // The current balance (the row with the highest key).
    Dinheiro saldo() const;

    // A row of the book as written, its key known before the unit's COMMIT.
    struct Lancamento {
        int idcaixa = 0;
        QString descricao;
        Dinheiro valor; // what came in or went out
    };
    // The last row written through this object; none when nothing was written.
    std::optional<Lancamento> lancado() const { return m_lancado; }
    // Whether `l` stands, in the open book or in a closing since: the unit that wrote
    // it was committed. Asked of an entry whose COMMIT got no answer, before it is
    // repeated.
    static bool consta(const QSqlDatabase &db, const Lancamento &l);

private:
    void trava();
    // "<tipo>: <descricao> - Autorizado por <supervisor>", the operator's text cut
    // so that the authorisation always fits the column.
    static QString autorizado(const QString &tipo, const QString &descricao, const QString &supervisor);
    void escreve(const QString &descricao, const QString &observacao, Dinheiro entrada, Dinheiro saida,
                 const QString &login);
    QSqlDatabase m_db;
    std::optional<Lancamento> m_lancado;
};

} // namespace operacao
