/*
 * Turns a typed stock booking into values, reads the product's margin and price, proposes a sale
 * price, and writes the booking. converte validates the text and rounds the cost first. grava then
 * moves the stock through StockMovement, stores the rounded cost and, when given, the sale data
 * accepted in the confirmation window. All of this runs in the caller's transaction.
 */
#include "lancamentoestoque.h"

#include "database.h"
#include "formats.h"
#include "record.h"
#include "stockmovement.h"

#include <QSqlQuery>

namespace administracao {

namespace LancamentoEstoque {

Lancamento converte(int produto, bool saida, const QString &data, const QString &notafiscal,
                    const QString &observacao, const QString &quantidade, const QString &custo)
{
    Lancamento l;
    l.produto = produto;
    l.saida = saida;
    // Only the dd/MM/yyyy shape is accepted, after trimming; anything else throws with the text as
    // typed.
    l.data = QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!l.data.isValid())
        throw RecordError(QStringLiteral("'%1' não é uma data válida").arg(data));
    const auto q = Formats::paraInteiro(quantidade);
    // Negative quantities are refused, because the direction comes from saida and not from the
    // sign.
    if (!q || *q < 0)
        throw RecordError(QStringLiteral("'%1' não é um valor inteiro válido").arg(quantidade));
    l.quantidade = *q;
    const auto c = Formats::paraNumero(custo);
    if (!c || *c < 0)
        throw RecordError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(custo));
    // A cost above the money limit is refused before the rounding below, so arredondaTexto never
    // receives it.
    if (!Dinheiro::limitado(*c))
        throw RecordError(Formats::valorAcimaDoLimite());
    l.custo = *c;
    // The cost is rounded from the text, not from *c, so "1,235" is stored as 1,24.
    l.custoGravado = arredondaTexto(custo);
    l.notafiscal = notafiscal;
    l.observacao = observacao;
    return l;
}

Dinheiro arredondaTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    const qsizetype virgula = t.indexOf(',');
    const QString inteiro = virgula < 0 ? t : t.left(virgula);
    // The fraction is padded with zeros so at least three digits exist. For "12,5", the fraction
    // becomes "5000", giving 1200 + 50 = 1250 centavos; the third digit is 0, so nothing is added.
    const QString fracao = (virgula < 0 ? QString() : t.mid(virgula + 1)) + QStringLiteral("000");
    qint64 c = inteiro.toLongLong() * 100 + fracao.left(2).toLongLong();
    // The third decimal decides the rounding: "1,235" has 123 centavos plus digit 5, giving 124,
    // while "1,234" stays 123.
    if (fracao.at(2) >= QLatin1Char('5'))
        ++c;
    return Dinheiro::centavos(c);
}

std::optional<Produto> leProduto(const QSqlDatabase &db, int contador)
{
    QSqlQuery q = Db::exec(db, "SELECT " + Db::dinheiro("perc_lucro") + ", " + Db::dinheiro("venda") +
                                   " FROM estoque WHERE contador = :pcontador",
                           {{"pcontador", contador}});
    if (!q.next())
        return std::nullopt;
    Produto p;
    p.margem = Record::singleValue(q.value(0).toDouble());
    // One per cent, not zero: the proposal never equals the bare cost.
    if (p.margem == 0)
        p.margem = 1;
    p.venda = Dinheiro::fromReais(Record::singleValue(q.value(1).toDouble()));
    return p;
}

// A cost of 10 with margin 25 gives 10 + 10 / 100 x 25 = 12,50.
Dinheiro propostaVenda(double custo, double margem) { return Dinheiro::fromReais(custo + custo / 100 * margem); }

void grava(const QSqlDatabase &db, const Lancamento &l, const std::optional<Atualizacao> &atualizacao)
{
    StockMovement::Lancamento log{l.saida ? QStringLiteral("S") : QStringLiteral("E"), l.data, l.notafiscal,
                                  l.observacao, l.quantidade, l.custo};
    // The quantity takes the sign of the direction, so an exit of 3 moves -3. When movimenta
    // returns false, the throw skips both estoque updates below.
    if (!StockMovement(db).movimenta(l.produto, l.saida ? -l.quantidade : l.quantidade, log))
        throw RecordError(QStringLiteral("Produto não encontrado!"));
    // The rounded typed cost is always stored. When sale data was accepted, the second update
    // overwrites custo with that data's own cost.
    Db::exec(db, "UPDATE estoque SET custo = :prec WHERE contador = :cont",
             {{"prec", l.custoGravado.reais()}, {"cont", l.produto}});
    if (atualizacao)
        Db::exec(db, "UPDATE estoque SET venda = :prec, custo = :cust, perc_lucro = :porcent WHERE contador = :cont",
                 {{"prec", atualizacao->venda.reais()},
                  {"cust", atualizacao->custo.reais()},
                  {"porcent", atualizacao->margem},
                  {"cont", l.produto}});
}

} // namespace LancamentoEstoque

} // namespace administracao
