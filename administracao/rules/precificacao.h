#pragma once
#include "dinheiro.h"

#include <QString>
#include <optional>

namespace administracao {

// The price rules of the products.
namespace Precificacao {
// Only the digits and commas of `texto`, read with the decimal comma; 0 when
// that is no number ("R$ 12,50" gives 12.5, "-3" gives 3).
double ConverteValor(const QString &texto);
// Sale price of a cost and a margin in per cent; none when the margin is 0.
std::optional<Dinheiro> venda(Dinheiro custo, double margem);
// Margin of a sale price over a cost; none when the cost is 0.
std::optional<double> margem(Dinheiro venda, Dinheiro custo);
} // namespace Precificacao

} // namespace administracao
