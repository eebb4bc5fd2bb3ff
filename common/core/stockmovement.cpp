/*
 * Moves product stock in the estoque table and reports a product that falls below its minimum.
 * movimenta adds a signed quantity to one product, reads its row back and, when given a
 * Lancamento, logs the move in logestoque. BaixaEstoque uses it to take out either one product or,
 * for a dish, each of its ingredients. Only the single-product path can return avisoMinimo's
 * warning text.
 */
#include "stockmovement.h"

#include "modulodados.h"
#include "database.h"
#include "recusa.h"

#include <QSqlQuery>
#include <cmath>

namespace {
// A number in its shortest form with the decimal comma: 5 -> "5", 2.5 -> "2,5".
QString curto(double v) { return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')); }
} // namespace

// Returns nullopt when no product has that contador: the update then touches no row and the select
// finds none. The update runs first, so the returned Saldo is the balance after the move.
std::optional<StockMovement::Saldo> StockMovement::movimenta(int contador, int delta,
                                                             const std::optional<Lancamento> &lancamento)
{
    // A quantity never set counts as 0.
    Db::exec(m_db, QStringLiteral("update estoque set quantidade = coalesce(quantidade, 0) + :delta where contador = :num"),
             {{"delta", delta}, {"num", contador}});
    QSqlQuery r = Db::exec(m_db,
                           QStringLiteral("select descricao, quantidade, minimo from estoque where contador = :num"),
                           {{"num", contador}});
    if (!r.next())
        return std::nullopt;
    Saldo s;
    s.contador = contador;
    s.descricao = r.value(0).toString().trimmed();
    s.quantidade = r.value(1).toInt();
    s.minimo = r.value(2).toDouble();
    if (lancamento) {
        const Lancamento &l = *lancamento;
        // Texts are cut to 1, 20 and 200 characters. The quantity and cost are logged as the
        // Lancamento gives them, independent of `delta`.
        Db::exec(m_db,
                 QStringLiteral("insert into logestoque (codigoproduto,tipoentradasaida,data,notafiscal,observacao,"
                                "quantidade,custo) values (:pcodigoproduto, :ptipoentradasaida, :pdata, :pnotafiscal, "
                                ":pobservacao, :pquantidade, :pcusto)"),
                 {{"pcodigoproduto", contador},
                  {"ptipoentradasaida", cortaTexto(l.tipo, 1)},
                  {"pdata", l.data},
                  {"pnotafiscal", cortaTexto(l.notafiscal, 20)},
                  {"pobservacao", cortaTexto(l.observacao, 200)},
                  {"pquantidade", l.quantidade},
                  {"pcusto", l.custo}});
    }
    return s;
}

std::optional<QString> StockMovement::BaixaEstoque(const QString &produto, const QString &prato, double quantidade)
{
    bool ok = false;
    const int codigo = produto.trimmed().toInt(&ok);
    // Surrounding spaces are accepted; any other non-integer code is refused with Recusa::Erro.
    if (!ok)
        throw Recusada(Recusa::Erro, QStringLiteral("'%1' não é um valor inteiro válido").arg(produto));
    if (prato != QLatin1String("S")) {
        // A plain product's quantity is truncated toward zero: 2.7 takes out 2.
        const auto s = movimenta(codigo, -int(std::trunc(quantidade)));
        if (s && s->abaixoDoMinimo())
            return avisoMinimo(*s);
        return std::nullopt;
    }
    // A dish code without a pratos row takes nothing out.
    if (!Db::scalar(m_db, QStringLiteral("select contador from pratos where contador = :num"), {{"num", codigo}}).isValid())
        return std::nullopt;
    // The dish count is rounded to whole dishes, with halves going away from zero: 2.5 dishes
    // count as 3.
    const double pratos = std::round(quantidade);
    QSqlQuery itens = Db::exec(m_db, QStringLiteral("select produto, quantidade from itenspratos where prato = :num"),
                               {{"num", codigo}});
    QList<std::pair<int, int>> baixas;
    while (itens.next()) {
        // Half up: 1.5 units of a product come out as 2.
        const double porPrato = itens.value(1).toDouble();
        // For example, 3 dishes at 0.5 units each gives floor(1.5 + 0.5) = 2 units.
        baixas.append({itens.value(0).toInt(), int(std::floor(pratos * porPrato + 0.5))});
    }
    // Every ingredient was read before this first update, so no update runs while the select is
    // still being read. Ingredients log no lancamento and raise no minimum warning.
    for (const auto &[item, unidades] : baixas)
        movimenta(item, -unidades);
    return std::nullopt;
}

QString StockMovement::avisoMinimo(const Saldo &s)
{
    return QStringLiteral("Produto: ") + s.descricao + QLatin1Char('\n') + QStringLiteral("possui apenas ")
           + QString::number(s.quantidade) + QStringLiteral(" unidade(s).") + QStringLiteral(" Estoque mínimo: ")
           + curto(s.minimo) + QStringLiteral("\n\n")
           + QStringLiteral("Sua quantidade no estoque se encontra abaixo do mínimo determinado.");
}
