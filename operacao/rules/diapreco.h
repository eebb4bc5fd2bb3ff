#pragma once
#include <QDate>
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>

namespace operacao {

// The day code that picks a row of the price table: "1" Sunday to "7" Saturday,
// "8" a holiday, "9" the eve of a holiday, for the business day that starts at
// `horaEncerramento` o'clock. The board's prices and the bill use the same one.
namespace DiaPreco {

// The closing hour as a usable hour: outside 0..23 it is clamped, and the first
// time each bad value shows up it is logged (never a box on every tick).
int horaValida(int horaEncerramento);

// The date of the business day that `t` belongs to: the day before when `t` is
// earlier than its own date at the closing hour.
QDate businessDay(const QDateTime &t, int horaEncerramento);

// The code of business day `d`, given whether it and the next day are holidays.
QString code(const QDate &d, bool feriado, bool vesperaDeFeriado);

// Whether `d` and the day after it are in `feriados`. Throws DbError.
struct Feriados {
    bool feriado = false, vespera = false;
};
Feriados feriados(const QSqlDatabase &db, const QDate &d);

// The holidays as last read, kept while a mark of the holiday table stays the
// same (the board's, read at its every tick); without a mark they are read each time.
class Calendario {
public:
    // Throws DbError.
    Feriados feriados(const QSqlDatabase &db, const QDate &d, const QByteArray &marca);
    // The code for the time `t`, with these holidays. Throws DbError.
    QString code(const QSqlDatabase &db, const QDateTime &t, int horaEncerramento, const QByteArray &marca);

private:
    QByteArray m_marca;
    QHash<QDate, Feriados> m_dias;
};

// The code for the time `t`, with the holidays read now. Throws DbError.
QString code(const QSqlDatabase &db, const QDateTime &t, int horaEncerramento);

} // namespace DiaPreco
} // namespace operacao
