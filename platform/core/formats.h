#pragma once
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "dinheiro.h"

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
