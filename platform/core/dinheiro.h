#pragma once
#include <QtGlobal>
#include <compare>
#include <optional>

// Money as a whole number of centavos. Every derived amount is rounded half away
// from zero to the centavo, so a bill never drifts from what is printed.
class Dinheiro {
public:
    constexpr Dinheiro() = default;
    static constexpr Dinheiro centavos(qint64 c) { Dinheiro d; d.m_c = c; return d; }
    // From a stored FLOAT/DOUBLE amount or a typed number.
    static Dinheiro fromReais(double reais);

    constexpr qint64 emCentavos() const { return m_c; }
    double reais() const { return double(m_c) / 100.0; }

    // The largest amount anyone types or the desk computes: the bill monitor shows
    // no more, and the FLOAT money columns keep centavos only well below it.
    static constexpr Dinheiro maximo() { return centavos(9'999'999); }
    constexpr bool dentroDoLimite() const { return m_c >= -maximo().m_c && m_c <= maximo().m_c; }
    // A typed or stored amount, when it rounds to within the limit; nullopt beyond it.
    static std::optional<Dinheiro> limitado(double reais);
    // `v` rounded half away from zero to a whole number, the rounding of every amount.
    static qint64 arredondaInteiro(double v);

    // The amount times a factor (hours, a quantity, a rate), rounded to the centavo.
    Dinheiro vezes(double factor) const;
    // `percent` per cent of the amount, rounded to the centavo.
    Dinheiro porcento(double percent) const;
    // The amount shared out `n` ways (a unit price, an average), rounded half away
    // from zero to the centavo; zero when `n` is 0.
    Dinheiro divididoPor(qint64 n) const;

    constexpr Dinheiro operator+(Dinheiro o) const { return centavos(m_c + o.m_c); }
    constexpr Dinheiro operator-(Dinheiro o) const { return centavos(m_c - o.m_c); }
    constexpr Dinheiro operator-() const { return centavos(-m_c); }
    constexpr Dinheiro operator*(qint64 n) const { return centavos(m_c * n); }
    Dinheiro &operator+=(Dinheiro o) { m_c += o.m_c; return *this; }
    Dinheiro &operator-=(Dinheiro o) { m_c -= o.m_c; return *this; }
    constexpr auto operator<=>(const Dinheiro &) const = default;

private:
    qint64 m_c = 0;
};
