#pragma once
#include <QDateTime>
#include <QString>

class IniFile;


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
    int lineFeed() const;                // [CONFIG] LINEFEED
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

