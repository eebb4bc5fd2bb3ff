#pragma once
#include <QDateTime>
#include <QString>
#include <QtGlobal>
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

    // The amount times a factor (hours, a quantity, a rate), rounded to the centavo.
    Dinheiro vezes(double factor) const;
    // `percent` per cent of the amount, rounded to the centavo.
    Dinheiro porcento(double percent) const;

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

namespace Formats {

// Rounds half away from zero to `decimals` places (what "0.00" does on screen).
double arredonda(double v, int decimals = 2);

// "0.00" with the decimal comma: 12.5 -> "12,50", -3 -> "-3,00".
QString numero(double v, int decimals = 2);
QString numero(Dinheiro d);
// A number kept in a FLOAT column as it was typed (33.33, not 33.3300018310547),
// rounded to at most `decimals` places (none when negative), without trailing
// zeros and with the decimal comma: "33,33", "0,1", "12345,67".
QString numeroFloat(double v, int decimals = -1);
// "R$ 0.00": "R$ 12,50".
QString reais(Dinheiro d);
QString reais(double v);
// "#,##0.00": "1.234,50".
QString milhar(Dinheiro d);
// The refusal of an amount beyond Dinheiro::maximo().
QString valorAcimaDoLimite();

// A typed number with the decimal comma ("12,5"; thousands dots are not allowed).
// Blanks around are ignored. nullopt when it is not a number.
std::optional<double> paraNumero(const QString &text);
// A whole number; nullopt otherwise.
std::optional<int> paraInteiro(const QString &text);

// Formats a date-time with a Delphi pattern: d dd ddd dddd m mm mmm mmmm yy yyyy
// h hh n nn s ss z zzz, "mm" right after "hh"/"h" is the minute, text in quotes
// is literal, "/" and ":" are the Brazilian separators.
QString formataData(const QString &delphiPattern, const QDateTime &t);
QString formataData(const QString &delphiPattern, const QDate &d);
// The same pattern as a Qt pattern, for edits and Qt's own formatting.
QString padraoQt(const QString &delphiPattern);

// "dd/mm/yyyy hh:nn:ss", the time left out at exactly midnight.
QString dataHora(const QDateTime &t);
// "dd/mm/yyyy".
QString data(const QDate &d);

// Reads "dd/mm/yyyy", "dd/mm/yyyy hh:nn" or "dd/mm/yyyy hh:nn:ss" (also with
// two-digit years). Invalid when it is not a real date.
QDateTime paraDataHora(const QString &text);

} // namespace Formats
