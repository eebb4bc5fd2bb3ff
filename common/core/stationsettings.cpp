/*
 * Reads the station's sistema.ini through an IniFile, always passing a default so an absent key
 * yields a known value. StationKey turns one key and its textual default into text, a switch or a
 * number. It writes switches back as "1" or "0", the form the defaults use. StationSettings reads
 * a few switches once in its constructor, caches VIP when leVIP() runs, and reads every other key
 * at each call. It holds a reference to the IniFile, which must outlive it.
 */
#include "stationsettings.h"

#include "formats.h"
#include "inifile.h"


namespace {
const QString CONFIG = QStringLiteral("CONFIG");
const QString DEBUG = QStringLiteral("DEBUG");

// Each weekday's courtesy key pair and default, Sunday first, holiday last.
struct Cortesia {
    const char *horas;
    const char *tem;
    int horasPadrao;
    bool temPadrao;
};
constexpr Cortesia cortesias[8] = {
    {"horadom", "temdom", 3, true}, {"horaseg", "temseg", 4, true}, {"horater", "temter", 4, true},
    {"horaqua", "temqua", 4, true}, {"horaqui", "temqui", 3, true}, {"horasex", "temsex", 3, true},
    {"horasab", "temsab", 0, false}, {"horafer", "temfer", 3, true},
};
} // namespace

QString StationKey::text(const IniFile &ini) const
{
    return ini.readString(QLatin1String(section), QLatin1String(key), QString::fromUtf8(def));
}

bool StationKey::on(const IniFile &ini) const
{
    // The textual default gives true only when it is exactly "1"; any other default, "0" included,
    // gives false.
    return ini.readBool(QLatin1String(section), QLatin1String(key), QLatin1String(def) == QLatin1String("1"));
}

int StationKey::number(const IniFile &ini) const
{
    // A default that is not a number, such as "", converts to 0.
    return ini.readInteger(QLatin1String(section), QLatin1String(key), QByteArray(def).toInt());
}

void StationKey::write(IniFile &ini, const QString &value) const
{
    ini.writeString(QLatin1String(section), QLatin1String(key), value);
}

// Writing "1" or "0" keeps the same form as the defaults, so a switch written back reads like one
// never written.
void StationKey::write(IniFile &ini, bool value) const { write(ini, QString(value ? QStringLiteral("1") : QStringLiteral("0"))); }

// PORTAFECHADA and GUARDARLOGP are read directly, with defaults 24 and false. The rest go through
// StationKeys, so they share the defaults of the other programs.
StationSettings::StationSettings(IniFile &ini)
    : PORTAFECHADA(ini.readInteger(CONFIG, QStringLiteral("PORTAFECHADA"), 24)),
      GUARDARLOGP(ini.readBool(DEBUG, QStringLiteral("GUARDARLOGP"), false)),
      modulomesa(StationKeys::modulomesa.on(ini)),
      MostraPergMonitorExterno(StationKeys::MostraPergMonitorExterno.on(ini)),
      DESPERTA(StationKeys::DESPERTA.text(ini)),
      DESP(StationKeys::DESP.on(ini)),
      COMUNICAPORTA(StationKeys::COMUNICAPORTA.on(ini)),
      USARCONTROLEDEPORTAS(StationKeys::USARCONTROLEDEPORTAS.on(ini)),
      m_ini(ini)
{
}

bool StationSettings::leVIP()
{
    // Until this runs, VIP() returns false.
    m_vip = StationKeys::VIP.on(m_ini);
    return m_vip;
}

bool StationSettings::lerLogP() const { return m_ini.readBool(DEBUG, QStringLiteral("LERLOGP"), false); }
int StationSettings::ordem() const { return StationKeys::ORDEM.number(m_ini); }
bool StationSettings::obsHosp() const { return m_ini.readBool(CONFIG, QStringLiteral("obshosp"), false); }
bool StationSettings::alerta() const { return m_ini.readBool(CONFIG, QStringLiteral("ALERTA"), false); }

QString StationSettings::tempoFaxina() const
{
    return m_ini.readString(CONFIG, QStringLiteral("TEMPOFAXINA"), QStringLiteral("00:10:00"));
}

QString StationSettings::faxinaAutomatica() const
{
    return m_ini.readString(CONFIG, QStringLiteral("faxinaautomatica"), QStringLiteral("N"));
}

bool StationSettings::jogaArrumando() const { return m_ini.readBool(CONFIG, QStringLiteral("jogaarrumando"), false); }

QString StationSettings::tempoDespertador() const
{
    return m_ini.readString(QStringLiteral("DESPERTADOR"), QStringLiteral("TEMPO"), QStringLiteral("00:10:00"));
}

bool StationSettings::comunicaMonitor() const
{
    return StationKeys::comunicamonitor.on(m_ini);
}

int StationSettings::horasPernoite() const { return m_ini.readInteger(CONFIG, QStringLiteral("horaspernoite"), 3); }
bool StationSettings::promocao() const { return m_ini.readBool(QStringLiteral("TABELA"), QStringLiteral("promocao"), false); }

QString StationSettings::tipoVip(const QString &padrao) const
{
    return m_ini.readString(QStringLiteral("TABELA"), QStringLiteral("TIPOVIP"), padrao);
}

double StationSettings::horasCortesia() const
{
    // A value that is not a number with the decimal comma gives the default.
    const QString v = m_ini.readString(QStringLiteral("CORTESIA"), QStringLiteral("HORAS"));
    return Formats::paraNumero(v).value_or(1.0);
}

int StationSettings::cortesiaHoras(int dia) const
{
    // A day outside 1..8 reads nothing and gives 0. For example, dia 2 reads [cortesia] horaseg,
    // which is 4 when absent.
    if (dia < 1 || dia > 8)
        return 0;
    const Cortesia &c = cortesias[dia - 1];
    return m_ini.readInteger(QStringLiteral("cortesia"), QString::fromLatin1(c.horas), c.horasPadrao);
}

bool StationSettings::cortesiaTem(int dia) const
{
    // This uses the same range check as cortesiaHoras: outside 1..8 it gives false.
    if (dia < 1 || dia > 8)
        return false;
    const Cortesia &c = cortesias[dia - 1];
    return m_ini.readBool(QStringLiteral("cortesia"), QString::fromLatin1(c.tem), c.temPadrao);
}

bool StationSettings::usarImpressoraSerial() const
{
    return StationKeys::USARIMPRESSORASERIAL.on(m_ini);
}

int StationSettings::tipoRelatorio() const { return StationKeys::TIPORELATORIO.number(m_ini); }
// Clamped to 0..99: a file value of 150 gives 99, and -3 gives 0.
int StationSettings::lineFeed() const
{
    // A count typed wrong would feed paper (or rows of the print queue) without end.
    return qBound(0, StationKeys::LINEFEED.number(m_ini), 99);
}
QString StationSettings::imprimeEm() const { return StationKeys::IMPRIMEEM.text(m_ini); }

QString StationSettings::tipoImpressora() const
{
    return m_ini.readString(CONFIG, QStringLiteral("TIPOIMPRESSORA"), QStringLiteral("PARALELA"));
}

bool StationSettings::relatorioImpressora() const
{
    return StationKeys::RELATORIOIMPRESSORA.on(m_ini);
}

int StationSettings::margemEsquerda() const { return m_ini.readInteger(CONFIG, QStringLiteral("margemesquerda"), 0); }
bool StationSettings::impUsaAsc() const { return m_ini.readBool(CONFIG, QStringLiteral("IMPUSAASC"), false); }

QString StationSettings::numeroDia(const QDateTime &t)
{
    // Whole days since 30/12/1899 plus the time of day as a fraction of 86,400,000 ms; 1900-01-01
    // 06:00 gives 2 + 0.25. Fifteen significant digits are kept, and the point becomes a comma,
    // giving "2,25".
    const double dia = double(QDate(1899, 12, 30).daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
    return QString::number(dia, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

void StationSettings::gravaInicio(const QDateTime &agora)
{
    m_ini.writeString(QStringLiteral("CTRL_ES"), QStringLiteral("OPE"), QStringLiteral("1"));
    m_ini.writeString(QStringLiteral("CTRL_ES"), QStringLiteral("OPEDATA"), numeroDia(agora));
}

