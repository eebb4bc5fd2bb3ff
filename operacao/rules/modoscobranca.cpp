/*
 * Prices a stay from the class's price table. PrecosBanco reads price lines, extra-hour values,
 * holidays and the room's courtesy flag on first use and answers later calls from its caches.
 * ModosCobranca::calcula picks a calculator by mode code; each fills the result with the hours
 * used, the table line chosen and the stay value, some asking the operator through the prompt
 * whether to charge an overnight. The circular modes share anda, which counts hours per day code,
 * and circular, which prices those hours in packages.
 */
#include "modoscobranca.h"

#include "database.h"
#include "diapreco.h"
#include "operatorprompt.h"
#include "stationsettings.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <cmath>

namespace operacao {

namespace {
constexpr qint64 hora = 3600;

// Whole hours of a duration, halves up.
qint64 horasArredondadas(qint64 segundos) { return qint64(std::floor(double(segundos) / hora + 0.5)); }

// Minutes of the time of day of a duration, as "hh:nn" shows it.
int minutosDoDia(qint64 segundos) { return int(((segundos % 86400) + 86400) % 86400 / 60); }

// An empty price list gives a default-constructed line instead of failing.
LinhaPreco primeira(const QList<LinhaPreco> &p) { return p.isEmpty() ? LinhaPreco{} : p.first(); }
LinhaPreco ultima(const QList<LinhaPreco> &p) { return p.isEmpty() ? LinhaPreco{} : p.last(); }

// Sunday first, as the price table and the courtesy keys count.
int diaDaSemana(const QDate &d) { return d.dayOfWeek() % 7 + 1; }
} // namespace

// ------------------------------------------------------------------ price source

PrecosBanco::PrecosBanco(const QSqlDatabase &db, const QString &classificacao, int codigoQuarto, const QDate &de,
                         const QDate &ate)
    : m_db(db), m_classificacao(classificacao), m_codigo(codigoQuarto), m_de(qMin(de, ate).addDays(-1)),
      m_ate(qMax(de, ate).addDays(1))
{
}

// The first call reads the whole class's table in one query, grouped by day code; later calls
// serve any code from the cache, and an unknown code gives an empty list.
QList<LinhaPreco> PrecosBanco::precos(const QString &diaCodigo)
{
    if (!m_precos) {
        QMap<QString, QList<LinhaPreco>> m;
        QSqlQuery q = Db::exec(m_db,
                               QStringLiteral("select diasemana, qtdhora, %1 from precos where cod_class = :classificacao "
                                              "order by diasemana, qtdhora, cod_preco")
                                   .arg(Db::dinheiro(QStringLiteral("valor"))),
                               {{"classificacao", m_classificacao}});
        // Each day code keeps its lines in ascending qtdhora order, which primeira, ultima and the
        // covering search in circular rely on.
        while (q.next())
            m[q.value(0).toString()].append({q.value(1).toInt(), Dinheiro::fromReais(q.value(2).toDouble())});
        m_precos = m;
    }
    return m_precos->value(diaCodigo);
}

// Both extra-hour values are read together once; m_extras stays set afterwards, also when the
// class row is missing.
void PrecosBanco::leClasse()
{
    if (m_extras)
        return;
    QSqlQuery q = Db::exec(m_db,
                           QStringLiteral("select %1, %2 from classif where codigo = :c")
                               .arg(Db::dinheiro(QStringLiteral("valhextra")), Db::dinheiro(QStringLiteral("valhextra1"))),
                           {{"c", m_classificacao}});
    // A class that is gone charges no extra hours.
    m_extras = q.next() ? std::pair(Dinheiro::fromReais(q.value(0).toDouble()), Dinheiro::fromReais(q.value(1).toDouble()))
                        : std::pair(Dinheiro(), Dinheiro());
}

Dinheiro PrecosBanco::valhextra()
{
    leClasse();
    return m_extras->first;
}

Dinheiro PrecosBanco::valhextra1()
{
    leClasse();
    return m_extras->second;
}

// Days inside the window fixed in the constructor (de to ate, widened by one day on each side)
// come from one cached query; days outside it are counted one query each.
bool PrecosBanco::feriado(const QDate &dia)
{
    if (dia < m_de || dia > m_ate)
        return Db::scalar(m_db, QStringLiteral("select count(*) from feriados where dia = :d"), {{"d", dia}}).toInt() > 0;
    if (!m_feriados) {
        QSet<QDate> s;
        QSqlQuery q = Db::exec(m_db, QStringLiteral("select dia from feriados where dia between :a and :b"),
                               {{"a", m_de}, {"b", m_ate}});
        while (q.next())
            s.insert(q.value(0).toDate());
        m_feriados = s;
    }
    return m_feriados->contains(dia);
}

// Read once per instance and trimmed, so a padded column still compares equal to "S".
QString PrecosBanco::cortesiaQuarto()
{
    if (!m_cortesia)
        m_cortesia = Db::scalar(m_db, QStringLiteral("select cortesia from aptos where codigo = :c"), {{"c", m_codigo}})
                         .toString()
                         .trimmed();
    return *m_cortesia;
}

// ------------------------------------------------------------------ rules

ModosCobranca::Regras ModosCobranca::Regras::de(const StationSettings &s)
{
    // Eight courtesy slots are copied: days 1 to 7 of the week, Sunday first, and slot 8, which
    // cortesia uses for a holiday.
    Regras r;
    r.horasPernoite = s.horasPernoite();
    r.promocao = s.promocao();
    for (int dia = 1; dia <= 8; ++dia) {
        r.cortesiaHoras[dia - 1] = s.cortesiaHoras(dia);
        r.cortesiaTem[dia - 1] = s.cortesiaTem(dia);
    }
    return r;
}

QString ModosCobranca::codigoDoDia(const QDate &d)
{
    // The code depends on whether the day itself and the following day are holidays.
    return DiaPreco::code(d, m_fonte.feriado(d), m_fonte.feriado(d.addDays(1)));
}

QString ModosCobranca::horasTexto(double horas)
{
    // Rounds to whole minutes, halves up: 1.5 hours gives 90 minutes, shown "01:30".
    const qint64 minutos = qint64(std::floor(horas * 60 + 0.5));
    return QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QChar('0')).arg(minutos % 60, 2, 10, QChar('0'));
}

int ModosCobranca::horasInteiras(double horas) { return int(std::floor(horas + 0.5)); }

// Steps from the entry one hour at a time, charging each hour to the day code in force; an hour
// that ends at horaEncerramento moves to the next day and re-reads its code. A last partial hour
// whose used part is within the tolerance is dropped, unless it is the first hour and garantia is
// set. Example, tolerance 15 minutes, 10:00 to 12:10: two hours counted, the ten minutes after
// 12:00 dropped.
ModosCobranca::Caminhada ModosCobranca::anda(const QDateTime &entrada, const QDateTime &saida, int horaEncerramento,
                                             const QDate &dia, bool garantia, int tolerancia)
{
    Caminhada c;
    QDate w = dia;
    c.ultimoCodigo = codigoDoDia(w);
    const qint64 tol = qint64(tolerancia) * 60;
    QDateTime h = entrada;
    bool primeiro = true;
    while (h <= saida) {
        const QDateTime anterior = h;
        h = h.addSecs(hora);
        if (h > saida && anterior.secsTo(saida) <= tol && !(primeiro && garantia))
            break;
        primeiro = false;
        // The day code is a 1-based index into horasPorDia.
        ++c.horasPorDia[c.ultimoCodigo.toInt() - 1];
        ++c.horas;
        if (h.time().hour() == horaEncerramento) {
            w = w.addDays(1);
            c.ultimoCodigo = codigoDoDia(w);
        }
    }
    return c;
}

// Takes the first line covering the hours (the last line when none does), charges it per whole
// package, and prices the rounded remainder with the first line covering it. Example, lines of 2
// and 3 hours, 5 hours used: the 3-hour line once, then 2 hours left, priced by the 2-hour line.
Dinheiro ModosCobranca::circular(double horas, const QList<LinhaPreco> &precos, Resultado &r)
{
    const auto cobre = [&](double n) {
        for (const LinhaPreco &l : precos)
            if (l.qtdhora >= n)
                return l;
        return ultima(precos);
    };
    const LinhaPreco c = cobre(horas);
    r.ValorTabela = c.valor;
    // A zero-hour line counts as one hour, so the division and the remainder below never divide by
    // zero.
    r.QtdHoraTabela = c.qtdhora == 0 ? 1 : c.qtdhora;
    // At least one package is charged, even for fewer hours than the line holds.
    const qint64 pacotes = qMax<qint64>(1, qint64(horas / r.QtdHoraTabela));
    Dinheiro valor = c.valor * pacotes;
    const qint64 resto = r.QtdHoraTabela <= horas ? qint64(std::floor(horas + 0.5)) % r.QtdHoraTabela : 0;
    if (resto > 0)
        valor += cobre(double(resto)).valor;
    return valor;
}

bool ModosCobranca::perguntaPernoite(qint64 segundos)
{
    // Asks only above the threshold after rounding: with 12 hours, 12h29 rounds to 12 and is not
    // asked, 12h30 rounds to 13 and is.
    if (horasArredondadas(segundos) <= m_regras.horasPernoite)
        return false;
    QGuiApplication::restoreOverrideCursor();
    return m_prompt.yesNo(QStringLiteral("Cobrar como pernoite?"), OperatorPrompt::Information);
}

// ------------------------------------------------------------------ modes

ModosCobranca::Resultado ModosCobranca::calcula(const Entrada &e)
{
    Resultado r;
    if (e.modo == QLatin1String("01"))
        horaMinuto(e, r);
    else if (e.modo == QLatin1String("03"))
        circularComum(e, r);
    else if (e.modo == QLatin1String("02"))
        horaExtra(e, r);
    else if (e.modo == QLatin1String("04"))
        fracao(e, r);
    else if (e.modo == QLatin1String("06"))
        circularDiferenciado(e, r);
    else if (e.modo == QLatin1String("07"))
        cortesia(e, r);
    else
        return r;
    // Mode 06 sets its own hours text; the promotion shows "02:00" although one hour is charged.
    if (e.modo != QLatin1String("06"))
        r.edHorasGastas = r.PromocaoAplicada ? QStringLiteral("02:00") : horasTexto(r.HorasUso);
    r.edValHosp = Formats::numero(r.ValorHospedagem);
    return r;
}

void ModosCobranca::horaMinuto(const Entrada &e, Resultado &r)
{
    // At least one hour: 2h30 at a first-line price of 20.00 gives 40.00 plus half of 20.00,
    // 50.00.
    r.HorasUso = qMax(1.0, double(e.entrada.secsTo(e.saida)) / hora);
    const LinhaPreco p = primeira(m_fonte.precos(e.diaCodigo));
    r.ValorTabela = p.valor;
    r.QtdHoraTabela = p.qtdhora;
    const double inteiras = std::floor(r.HorasUso);
    // The started hour is charged pro rata, to the centavo.
    r.ValorHospedagem = p.valor * qint64(inteiras) + p.valor.vezes(r.HorasUso - inteiras);
}

// Starts from the first line, or the last when overnight is accepted; beyond that line's hours,
// whole hours cost valhextra and a leftover past the tolerance adds one more. Example, 3-hour
// line, 15 minutes tolerance, 4h20 used: 1h20 over gives one hour plus one for the 20 minutes, 5
// hours in all.
void ModosCobranca::horaExtra(const Entrada &e, Resultado &r)
{
    const qint64 n = e.entrada.secsTo(e.saida);
    const QList<LinhaPreco> precos = m_fonte.precos(e.diaCodigo);
    const LinhaPreco p = perguntaPernoite(n) ? ultima(precos) : primeira(precos);
    r.ValorTabela = p.valor;
    r.QtdHoraTabela = p.qtdhora;
    r.ValorHospedagem = p.valor;
    r.HorasUso = p.qtdhora;
    const qint64 t = qint64(e.tolerancia) * 60;
    const qint64 usadas = qint64(p.qtdhora) * hora;
    if (usadas + t < n) {
        const qint64 extra = n - usadas;
        const Dinheiro vx = m_fonte.valhextra();
        r.HorasUso += double(extra / hora);
        r.ValorHospedagem += vx * (extra / hora);
        if (extra % hora > t) {
            r.HorasUso += 1;
            r.ValorHospedagem += vx;
        }
    }
}

void ModosCobranca::circularComum(const Entrada &e, Resultado &r)
{
    // A guaranteed walk charges at least one hour. With the promotion on, a two-hour stay entered
    // between 12:00 and 17:00 when today is Sunday is charged as one hour.
    const Caminhada c = anda(e.entrada, e.saida, e.horaEncerramento, e.entrada.date(), true, e.tolerancia);
    r.HorasPorDia = c.horasPorDia;
    r.HorasUso = c.horas;
    const int hhnn = e.entrada.time().hour() * 60 + e.entrada.time().minute();
    if (m_regras.promocao && e.hoje.dayOfWeek() == Qt::Sunday && hhnn >= 12 * 60 && hhnn <= 17 * 60
        && r.HorasUso == 2) {
        r.HorasUso = 1;
        r.PromocaoAplicada = true;
    }
    if (e.cortesiaVisita) {
        r.cortesiaVisitaAplicada = true;
        r.HorasUso = qMax(0.0, r.HorasUso - e.horasCortesia);
    }
    // Priced from the day code in force at the end of the walk, not from the entry's code.
    r.ValorHospedagem = circular(r.HorasUso, m_fonte.precos(c.ultimoCodigo), r);
    // circular charges at least one package even for zero hours, so a visit courtesy that covers
    // every hour is zeroed here.
    if (e.cortesiaVisita && r.HorasUso == 0)
        r.ValorHospedagem = Dinheiro();
}

void ModosCobranca::fracao(const Entrada &e, Resultado &r)
{
    qint64 resto = e.entrada.secsTo(e.saida);
    const QList<LinhaPreco> precos = m_fonte.precos(e.diaCodigo);
    LinhaPreco p;
    // Overnight starts from the last line and 24 hours, otherwise the first line and one hour;
    // what is left is charged below.
    if (perguntaPernoite(resto)) {
        p = ultima(precos);
        resto -= 24 * hora;
    } else {
        p = primeira(precos);
        resto -= hora;
    }
    r.ValorTabela = p.valor;
    r.QtdHoraTabela = p.qtdhora;
    r.ValorHospedagem = p.valor;
    r.HorasUso = p.qtdhora;
    resto = qMax<qint64>(0, resto);
    const qint64 t = qint64(e.tolerancia) * 60;
    // Only the time of day of what is left is weighed against the tolerance.
    const int tMinutos = minutosDoDia(t);
    bool primeiraMetade = true;
    // Steps down in half hours, alternating valhextra and valhextra1, and stops once the tolerance
    // covers what remains. Example, 10 minutes tolerance, 1h05 left: two half hours charged, the
    // last 5 minutes absorbed.
    while (resto > 0) {
        if (minutosDoDia(resto) > tMinutos) {
            r.HorasUso += 0.5;
            r.ValorHospedagem += primeiraMetade ? m_fonte.valhextra() : m_fonte.valhextra1();
        }
        primeiraMetade = !primeiraMetade;
        resto -= 30 * 60;
        if (t >= resto || resto < 0)
            resto = 0;
    }
}

void ModosCobranca::circularDiferenciado(const Entrada &e, Resultado &r)
{
    const Caminhada c = anda(e.entrada, e.saida, e.horaEncerramento, e.entrada.date(), false, e.tolerancia);
    r.HorasPorDia = c.horasPorDia;
    r.HorasUso = c.horas;
    // Set here so calcula keeps the walked count, even when the hours used change below.
    r.edHorasGastas = horasTexto(r.HorasUso);
    const int hE = e.entrada.time().hour(), hX = e.saida.time().hour(), H = e.horaEncerramento;
    // Asks when the entry or exit hour is at or before the closing hour, or when the exit hour is
    // earlier than the entry hour.
    const bool pergunta = hE <= H || hX <= H || hE > hX;
    const Dinheiro vx = m_fonte.valhextra();
    bool pernoite = false;
    if (pergunta) {
        QGuiApplication::restoreOverrideCursor();
        pernoite = m_prompt.yesNo(QStringLiteral("Cobrar como pernoite?"), OperatorPrompt::Information);
    }
    if (!pernoite) {
        const LinhaPreco p = primeira(m_fonte.precos(e.diaCodigo));
        r.ValorTabela = p.valor;
        r.QtdHoraTabela = p.qtdhora;
        if (hE == hX) {
            r.HorasUso = 0;
            r.ValorHospedagem = p.valor;
        } else {
            // Whole hours between the entry and exit hours after the first: 14h to 18h charges
            // three at valhextra.
            r.HorasUso = (hX - hE - 1 + 24) % 24;
            r.ValorHospedagem = p.valor + vx * qint64(r.HorasUso);
        }
        return;
    }
    r.PernoiteAntes = Dinheiro();
    r.PernoiteDepois = Dinheiro();
    if (hE == hX) {
        r.ValorHospedagem = vx;
        return;
    }
    // With overnight, hours before midnight are charged when the stay wraps, and hours from the
    // exit hour minus 11 when the exit passes the closing hour; HorasUso keeps the later count.
    if (hE > hX) {
        r.HorasUso = 24 - hE;
        r.PernoiteAntes = vx * qint64(r.HorasUso);
    }
    if (hX > H) {
        r.HorasUso = (hX - 11 + 24) % 24;
        r.PernoiteDepois = vx * qint64(r.HorasUso);
    }
    const LinhaPreco p = ultima(m_fonte.precos(e.diaCodigo));
    r.ValorTabela = p.valor;
    r.QtdHoraTabela = p.qtdhora;
    r.ValorHospedagem = p.valor + r.PernoiteAntes + r.PernoiteDepois;
}

void ModosCobranca::cortesia(const Entrada &e, Resultado &r)
{
    const QTime t = e.entrada.time();
    // An entry before 07:00 counts from the previous day, and the walk below starts from that day
    // too.
    const QDate dia = t.hour() < 7 ? e.entrada.date().addDays(-1) : e.entrada.date();
    int horas;
    bool tem;
    // The eve of a holiday takes that weekday's hours without a courtesy; a holiday takes slot 8;
    // other days grant the weekday's courtesy only when the room's flag is "S".
    if (m_fonte.feriado(dia.addDays(1))) {
        horas = m_regras.cortesiaHoras[diaDaSemana(dia) - 1];
        tem = false;
    } else if (m_fonte.feriado(dia)) {
        horas = m_regras.cortesiaHoras[7];
        tem = m_regras.cortesiaTem[7];
    } else {
        horas = m_regras.cortesiaHoras[diaDaSemana(dia) - 1];
        tem = m_regras.cortesiaTem[diaDaSemana(dia) - 1] && m_fonte.cortesiaQuarto() == QLatin1String("S");
    }
    // No courtesy hours mean no courtesy, never an hour more than was used.
    tem = tem && horas > 0;
    const Caminhada c = anda(e.entrada, e.saida, e.horaEncerramento, dia, true, e.tolerancia);
    r.HorasPorDia = c.horasPorDia;
    r.HorasUso = c.horas;
    if (tem) {
        // A granted courtesy charges the hours used minus the courtesy hours plus one, at least
        // one: 5 used with 3 courtesy hours charges 3.
        if (horas > r.HorasUso)
            r.HorasUso = 1;
        else
            r.HorasUso = qMax(1.0, r.HorasUso - horas + 1);
    }
    r.ValorHospedagem = circular(r.HorasUso, m_fonte.precos(e.diaCodigo), r);
}

} // namespace operacao
