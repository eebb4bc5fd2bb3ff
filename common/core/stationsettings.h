#pragma once
#include <QDateTime>
#include <QString>

class IniFile;

// A key of sistema.ini with the value that every program reads when the file
// lacks it, so a program that writes the key back writes the same default.
struct StationKey {
    const char *section;
    const char *key;
    const char *def; // as the file holds it: "1" or "0" for switches

    QString text(const IniFile &ini) const;
    bool on(const IniFile &ini) const;
    int number(const IniFile &ini) const;
    void write(IniFile &ini, const QString &value) const;
    void write(IniFile &ini, bool value) const;
};

// The station keys that more than one program or window reads or writes.
namespace StationKeys {
inline constexpr StationKey PATHIMAGENSEXIBEFOTO{"CONFIG", "PATHIMAGENSEXIBEFOTO", "C:\\MOTEL\\FOTOS\\"};
inline constexpr StationKey PATHIMAGENSAGRADECE{"CONFIG", "PATHIMAGENSAGRADECE", "C:\\MOTEL\\FOTOS\\"};
inline constexpr StationKey NUMERODOMONITOR{"CONFIG", "NUMERODOMONITOR", "1"};
inline constexpr StationKey UMAIMAGEM{"config", "UMAIMAGEM", "0"};
inline constexpr StationKey IMAGEMAGUARDE{"CONFIG", "IMAGEMAGUARDE", ""};
inline constexpr StationKey IMAGEMAGRADECE{"CONFIG", "IMAGEMAGRADECE", ""};
inline constexpr StationKey DESP{"CONFIG", "DESP", "0"};
inline constexpr StationKey DESPERTA{"CONFIG", "DESPERTA", "c:\\motel\\ring.wav"};
inline constexpr StationKey VIP{"CONFIG", "VIP", "0"};
inline constexpr StationKey COMUNICAPORTA{"CONFIG", "COMUNICAPORTA", "1"};
inline constexpr StationKey USARIMPRESSORASERIAL{"CONFIG", "USARIMPRESSORASERIAL", "1"};
inline constexpr StationKey comunicamonitor{"config", "comunicamonitor", "1"};
inline constexpr StationKey mostrarportas{"config", "mostrarportas", "0"};
inline constexpr StationKey USARCONTROLEDEPORTAS{"CONFIG", "USARCONTROLEDEPORTAS", "1"};
inline constexpr StationKey MostraPergMonitorExterno{"CONFIG", "MostraPergMonitorExterno", "1"};
inline constexpr StationKey modulomesa{"CONFIG", "modulomesa", "0"};
inline constexpr StationKey TIPORELATORIO{"CONFIG", "TIPORELATORIO", "0"};
inline constexpr StationKey RELATORIOARQUIVO{"CONFIG", "RELATORIOARQUIVO", "0"};
inline constexpr StationKey RELATORIOIMPRESSORA{"CONFIG", "RELATORIOIMPRESSORA", "1"};
inline constexpr StationKey IMPRIMEEM{"CONFIG", "IMPRIMEEM", "LPT1"};
inline constexpr StationKey LINEFEED{"CONFIG", "LINEFEED", "10"};
inline constexpr StationKey ORDEM{"GERAL", "ORDEM", "0"};
} // namespace StationKeys


// The front desk's keys of sistema.ini, each with its default. The switches the
// desk keeps for the whole run are read once, at creation (and `VIP` when the
// window is shown); every other key is read again at each use, so an edit of
// the file takes effect at once.
class StationSettings {
public:
    explicit StationSettings(IniFile &ini);

    IniFile &ini() const { return m_ini; }

    // Read once, at creation.
    const int PORTAFECHADA;              // [CONFIG] 1-based line-check position
    const bool GUARDARLOGP;              // [DEBUG]
    const bool modulomesa;               // [CONFIG] key-table mode
    const bool MostraPergMonitorExterno; // [CONFIG]
    const QString DESPERTA;              // [CONFIG] alarm sound file
    const bool DESP;                     // [CONFIG] wake-up calls on
    const bool COMUNICAPORTA;            // [CONFIG] this terminal drives the doors
    const bool USARCONTROLEDEPORTAS;     // [CONFIG] door sensors drive the rooms

    // [CONFIG] VIP: read when the window is shown, then kept.
    bool leVIP();
    bool VIP() const { return m_vip; }

    // Read at each use.
    bool lerLogP() const;                // [DEBUG] LERLOGP
    int ordem() const;                   // [GERAL] ORDEM
    bool obsHosp() const;                // [CONFIG] obshosp
    bool alerta() const;                 // [CONFIG] ALERTA
    QString tempoFaxina() const;         // [CONFIG] TEMPOFAXINA
    QString faxinaAutomatica() const;    // [CONFIG] faxinaautomatica
    bool jogaArrumando() const;          // [config] jogaarrumando
    QString tempoDespertador() const;    // [DESPERTADOR] TEMPO
    bool comunicaMonitor() const;        // [config] comunicamonitor
    int horasPernoite() const;           // [config] horaspernoite
    bool promocao() const;               // [TABELA] promocao
    // [TABELA] TIPOVIP, read with the default each caller gives ("VISITA" or "PONTOS").
    QString tipoVip(const QString &padrao) const;
    double horasCortesia() const;        // [CORTESIA] HORAS
    // [cortesia] hours and switch of a price day: 1 Sunday .. 7 Saturday, 8 holiday.
    int cortesiaHoras(int dia) const;
    bool cortesiaTem(int dia) const;
    bool usarImpressoraSerial() const;   // [CONFIG] USARIMPRESSORASERIAL
    int tipoRelatorio() const;           // [CONFIG] TIPORELATORIO
    int lineFeed() const;                // [CONFIG] LINEFEED, 0 to 99
    QString imprimeEm() const;           // [CONFIG] IMPRIMEEM
    QString tipoImpressora() const;      // [CONFIG] TIPOIMPRESSORA
    bool relatorioImpressora() const;    // [CONFIG] RELATORIOIMPRESSORA
    int margemEsquerda() const;          // [CONFIG] margemesquerda
    bool impUsaAsc() const;              // [CONFIG] IMPUSAASC

    // [CTRL_ES] OPE = "1" and OPEDATA = `agora` as a day number with the decimal comma.
    void gravaInicio(const QDateTime &agora);
    // The day number of a date and time (days since 30/12/1899, the time as the fraction).
    static QString numeroDia(const QDateTime &t);

private:
    IniFile &m_ini;
    bool m_vip = false;
};

