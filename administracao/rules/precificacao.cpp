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

std::optional<double> venda(double custo, double margem)
{
    if (margem == 0)
        return std::nullopt;
    const Dinheiro c = Dinheiro::fromReais(custo);
    return (c + c.porcento(margem)).reais();
}

std::optional<double> margem(double venda, double custo)
{
    if (custo == 0)
        return std::nullopt;
    return (venda - custo) / custo * 100;
}

} // namespace Precificacao

} // namespace administracao
