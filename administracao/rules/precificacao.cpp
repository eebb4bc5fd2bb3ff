/*
 * Reads typed money leniently and derives either a sale price from a cost and margin, or a margin
 * from a sale price and cost.
 */
#include "precificacao.h"

#include "formats.h"

namespace administracao {

namespace Precificacao {

double ConverteValor(const QString &texto)
{
    QString s;
    for (const QChar c : texto)
        if (c.isDigit() || c == ',')
            s += c;
    return Formats::paraNumero(s).value_or(0);
}

std::optional<Dinheiro> venda(Dinheiro custo, double margem)
{
    if (margem == 0)
        return std::nullopt;
    return custo + custo.porcento(margem);
}

std::optional<double> margem(Dinheiro venda, Dinheiro custo)
{
    if (custo == Dinheiro())
        return std::nullopt;
    // Computed in centavos: a sale of 12,50 over a cost of 10,00 gives 250 / 1000 x 100 = 25.
    return double((venda - custo).emCentavos()) / double(custo.emCentavos()) * 100;
}

} // namespace Precificacao

} // namespace administracao
