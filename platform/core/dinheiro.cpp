#include "dinheiro.h"

#include <cmath>

qint64 Dinheiro::arredondaInteiro(double v)
{
    // Money typed or stored as binary floating point: nudge by a tiny epsilon so
    // 2.675 (stored as 2.67499999...) rounds as the operator reads it.
    const double eps = 1e-7;
    return qint64(v >= 0 ? std::floor(v + 0.5 + eps) : -std::floor(-v + 0.5 + eps));
}

namespace {
// Far beyond Dinheiro::maximo(), and far enough below the range of qint64 that
// no sum or product of amounts overflows: an absurd stored or typed value ends
// here and is refused by the limit, instead of wrapping round to a wrong sign.
qint64 centavosSaturados(double c)
{
    constexpr double saturacao = 1e13;
    if (!(std::fabs(c) < saturacao))
        return qint64(c < 0 ? -saturacao : saturacao);
    return Dinheiro::arredondaInteiro(c);
}
} // namespace

Dinheiro Dinheiro::fromReais(double reais) { return centavos(centavosSaturados(reais * 100.0)); }
std::optional<Dinheiro> Dinheiro::limitado(double reais)
{
    const Dinheiro d = fromReais(reais);
    if (!d.dentroDoLimite())
        return std::nullopt;
    return d;
}

Dinheiro Dinheiro::vezes(double factor) const { return centavos(centavosSaturados(double(m_c) * factor)); }
Dinheiro Dinheiro::porcento(double percent) const { return centavos(centavosSaturados(double(m_c) * percent / 100.0)); }

Dinheiro Dinheiro::divididoPor(qint64 n) const
{
    if (n == 0)
        return {};
    // In whole centavos: the remainder decides, so no binary fraction sways a half.
    const qint64 q = m_c / n;
    const qint64 r = m_c % n;
    const bool negativo = (m_c < 0) != (n < 0);
    const qint64 dobro = 2 * (r < 0 ? -r : r);
    const qint64 divisor = n < 0 ? -n : n;
    return centavos(dobro >= divisor ? q + (negativo ? -1 : 1) : q);
}
