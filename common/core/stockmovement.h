#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// Moves the stock on hand of `estoque`. Quantities change by a delta the server
// adds to what it holds (`quantidade = quantidade + delta`), never by writing
// back a quantity read earlier, so stations moving the same product at the same
// time lose nothing. Nothing here commits: the caller's unit of work holds the
// move and its log row together.
class StockMovement {
public:
    explicit StockMovement(const QSqlDatabase &db) : m_db(db) {}

    // A booking of the stock log `logestoque`, written with its move.
    struct Lancamento {
        QString tipo; // "E" entry, "S" exit
        QDate data;
        QString notafiscal;
        QString observacao;
        int quantidade = 0; // as booked, never negative
        double custo = 0;   // unit cost as typed
    };

    // A product as it stands after a move.
    struct Saldo {
        int contador = 0;
        QString descricao;
        int quantidade = 0;
        double minimo = 0;
        // Under the minimum: the quantity is strictly below it.
        bool abaixoDoMinimo() const { return minimo > quantidade; }
    };

    // Adds `delta` (negative to take out) to product `contador`, with its log row
    // when given. nullopt, and nothing written, when the product does not exist.
    std::optional<Saldo> movimenta(int contador, int delta, const std::optional<Lancamento> &lancamento = {});

    // Takes one sold line out of stock: a product line by its whole quantity, a
    // dish line (`prato` "S") from every product of the dish's composition, by the
    // number of dishes times the product's amount per dish, rounded half up.
    // `produto` is the line's product or dish key as text; a product or dish
    // that is gone is skipped. Gives the minimum-stock warning of a product line
    // that fell below its minimum, for the caller to show after its commit.
    // Throws Recusada when `produto` is not a whole number.
    std::optional<QString> BaixaEstoque(const QString &produto, const QString &prato, double quantidade);

    // "Produto: ... Estoque mínimo: ..." for a product under its minimum.
    static QString avisoMinimo(const Saldo &s);

private:
    QSqlDatabase m_db;
};
