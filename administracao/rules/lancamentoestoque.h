#pragma once
#include "dinheiro.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace administracao {

// The rules of a stock booking, apart from the window.
namespace LancamentoEstoque {

// A booking as typed, converted; converte() throws RecordError with the
// conversion message when a date, quantity or cost is no value.
struct Lancamento {
    int produto = 0; // estoque.contador
    bool saida = false;
    QDate data;
    QString notafiscal;
    QString observacao;
    int quantidade = 0;
    double custo = 0;       // as typed
    Dinheiro custoGravado;  // rounded on its decimal text, for estoque.custo
};
Lancamento converte(int produto, bool saida, const QString &data, const QString &notafiscal,
                    const QString &observacao, const QString &quantidade, const QString &custo);

// A typed decimal rounded half away from zero to the centavo on its digits, so
// 1,235 gives 1,24 (as a double it would be 1,23499...).
Dinheiro arredondaTexto(const QString &texto);

// What the confirmation window shows of the product: the stored margin (0 is
// proposed as 1) and sale price.
struct Produto {
    double margem = 0;
    Dinheiro venda;
};
// nullopt when the product is gone.
std::optional<Produto> leProduto(const QSqlDatabase &db, int contador);
// cost + cost / 100 x margin, to the centavo. The cost is the one typed, which
// may hold more decimals.
Dinheiro propostaVenda(double custo, double margem);

// The sale data accepted in the confirmation window.
struct Atualizacao {
    Dinheiro venda;
    Dinheiro custo;
    double margem = 0;
};

// Writes the booking: the log row, the quantity moved by its delta, the cost, and
// the accepted sale data. Does not commit. Throws DbError; RecordError when the
// product is gone (nothing is then written).
void grava(const QSqlDatabase &db, const Lancamento &l, const std::optional<Atualizacao> &atualizacao);

} // namespace LancamentoEstoque

} // namespace administracao
