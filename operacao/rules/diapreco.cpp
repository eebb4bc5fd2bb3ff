#include "diapreco.h"

#include "database.h"

#include <QSqlQuery>
#include <QtGlobal>
#include <climits>

namespace operacao::DiaPreco {

int horaValida(int horaEncerramento)
{
    if (horaEncerramento >= 0 && horaEncerramento <= 23)
        return horaEncerramento;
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
    return t.time().hour() < hora ? t.date().addDays(-1) : t.date();
}

QString code(const QDate &d, bool feriado, bool vesperaDeFeriado)
{
    if (feriado)
        return QStringLiteral("8");
    if (vesperaDeFeriado)
        return QStringLiteral("9");
    // Qt counts Monday 1 .. Sunday 7; the price table counts Sunday 1 .. Saturday 7.
    return QString::number(d.dayOfWeek() % 7 + 1);
}

Feriados feriados(const QSqlDatabase &db, const QDate &d)
{
    QSqlQuery q = Db::exec(db, QStringLiteral("select dia from feriados where dia in (:pdia, :pvespera)"),
                           {{"pdia", d}, {"pvespera", d.addDays(1)}});
    Feriados f;
    while (q.next()) {
        const QDate dia = q.value(0).toDate();
        f.feriado = f.feriado || dia == d;
        f.vespera = f.vespera || dia == d.addDays(1);
    }
    return f;
}

Feriados Calendario::feriados(const QSqlDatabase &db, const QDate &d, const QByteArray &marca)
{
    // Today and the business day at most: older days are not asked again.
    if (marca.isEmpty() || marca != m_marca || m_dias.size() > 4) {
        m_dias.clear();
        m_marca = marca;
    }
    if (const auto it = m_dias.constFind(d); it != m_dias.constEnd())
        return *it;
    const Feriados f = DiaPreco::feriados(db, d);
    if (!marca.isEmpty())
        m_dias.insert(d, f);
    return f;
}

QString Calendario::code(const QSqlDatabase &db, const QDateTime &t, int horaEncerramento, const QByteArray &marca)
{
    const QDate d = businessDay(t, horaEncerramento);
    const Feriados f = feriados(db, d, marca);
    return DiaPreco::code(d, f.feriado, f.vespera);
}

QString code(const QSqlDatabase &db, const QDateTime &t, int horaEncerramento)
{
    return Calendario().code(db, t, horaEncerramento, {});
}

} // namespace operacao::DiaPreco
