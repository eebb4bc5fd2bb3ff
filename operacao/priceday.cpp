/*
 * Derives the price-table day code of a moment. The moment is first moved to its business day by
 * the closing hour; the table feriados then decides between holiday (8) and holiday eve (9), and
 * otherwise the weekday code 1 to 7 is used.
 */
#include "priceday.h"

#include "database.h"

#include <QSqlQuery>
#include <QtGlobal>
#include <climits>

namespace operacao::PriceDay {

int horaValida(int horaEncerramento)
{
    if (horaEncerramento >= 0 && horaEncerramento <= 23)
        return horaEncerramento;
    // An hour outside 0 to 23 is clamped, below 0 to 0 and above 23 to 23. The warning is repeated
    // only when the bad value differs from the last one warned about.
    static int ultimoAvisado = INT_MIN;
    const int hora = horaEncerramento < 0 ? 0 : 23;
    if (ultimoAvisado != horaEncerramento) {
        ultimoAvisado = horaEncerramento;
        qWarning("parametr.horaencerradia %d is not an hour of the day; %d is used", horaEncerramento, hora);
    }
    return hora;
}

QDate businessDay(const QDateTime &t, int horaEncerramento)
{
    const int hora = horaValida(horaEncerramento);
    // Before the closing hour a moment belongs to the day before. Example with hour 6: 03:00 on
    // the 10th counts as the 9th, and 06:00 counts as the 10th.
    return t.time().hour() < hora ? t.date().addDays(-1) : t.date();
}

QString code(const QDate &d, bool feriado, bool vesperaDeFeriado)
{
    // A holiday wins over being the eve of one.
    if (feriado)
        return QStringLiteral("8");
    if (vesperaDeFeriado)
        return QStringLiteral("9");
    // Qt counts Monday 1 .. Sunday 7; the price table counts Sunday 1 .. Saturday 7.
    return QString::number(d.dayOfWeek() % 7 + 1);
}

QString code(const QSqlDatabase &db, const QDateTime &t, int horaEncerramento)
{
    const QDate d = businessDay(t, horaEncerramento);
    // Both dates are checked against the business day, not the calendar date of the moment.
    QSqlQuery q = Db::exec(db, QStringLiteral("select dia from feriados where dia in (:pdia, :pvespera)"),
                           {{"pdia", d}, {"pvespera", d.addDays(1)}});
    bool feriado = false, vespera = false;
    while (q.next()) {
        const QDate dia = q.value(0).toDate();
        feriado = feriado || dia == d;
        vespera = vespera || dia == d.addDays(1);
    }
    return code(d, feriado, vespera);
}

} // namespace operacao::PriceDay
