/*
 * Checks how StationSettings reads the front desk's sistema.ini through IniFile: the value each
 * key takes when the file is empty, case-insensitive sections and keys, number parsing and
 * clamping, which values are fixed when the object is built, and how the start marker is written.
 * Every slot writes the file in a temporary directory, opens an IniFile on it and builds
 * StationSettings from that; valor() turns each setting into text so one table can compare fields
 * and accessors alike.
 */
#include "inifile.h"
#include "stationsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>


// The front desk's keys of sistema.ini: defaults, sections without case, and
// which keys are kept from creation.
class TestStationSettings : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // The temporary directory is removed with the test object, so no file outlives the run.
    QString path() const { return dir.filePath("sistema.ini"); }

    void write(const QByteArray &text)
    {
        QFile f(path());
        // Truncate replaces what an earlier slot wrote; a failed open returns from this helper
        // after recording the failure, and the slot goes on with whatever file exists.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // Every key's value as text, by the name of the table.
    static QString valor(StationSettings &s, const QString &key)
    {
        // Booleans print as 1 or 0 and integers in decimal, matching the way the expected values
        // are written.
        auto b = [](bool v) { return QString(v ? "1" : "0"); };
        auto i = [](int v) { return QString::number(v); };
        if (key == "COMUNICAPORTA") return b(s.COMUNICAPORTA);
        if (key == "USARCONTROLEDEPORTAS") return b(s.USARCONTROLEDEPORTAS);
        if (key == "modulomesa") return b(s.modulomesa);
        if (key == "PORTAFECHADA") return i(s.PORTAFECHADA);
        if (key == "GUARDARLOGP") return b(s.GUARDARLOGP);
        if (key == "LERLOGP") return b(s.lerLogP());
        if (key == "ORDEM") return i(s.ordem());
        if (key == "obshosp") return b(s.obsHosp());
        if (key == "ALERTA") return b(s.alerta());
        if (key == "TEMPOFAXINA") return s.tempoFaxina();
        if (key == "faxinaautomatica") return s.faxinaAutomatica();
        if (key == "jogaarrumando") return b(s.jogaArrumando());
        if (key == "TEMPO") return s.tempoDespertador();
        if (key == "DESP") return b(s.DESP);
        if (key == "DESPERTA") return s.DESPERTA;
        if (key == "VIP") return b(s.leVIP());
        if (key == "MostraPergMonitorExterno") return b(s.MostraPergMonitorExterno);
        if (key == "comunicamonitor") return b(s.comunicaMonitor());
        if (key == "horaspernoite") return i(s.horasPernoite());
        if (key == "promocao") return b(s.promocao());
        if (key == "TIPOVIP/VISITA") return s.tipoVip("VISITA");
        if (key == "TIPOVIP/PONTOS") return s.tipoVip("PONTOS");
        if (key == "HORAS") return QString::number(s.horasCortesia());
        if (key == "USARIMPRESSORASERIAL") return b(s.usarImpressoraSerial());
        if (key == "TIPORELATORIO") return i(s.tipoRelatorio());
        if (key == "LINEFEED") return i(s.lineFeed());
        if (key == "IMPRIMEEM") return s.imprimeEm();
        if (key == "TIPOIMPRESSORA") return s.tipoImpressora();
        if (key == "RELATORIOIMPRESSORA") return b(s.relatorioImpressora());
        if (key == "margemesquerda") return i(s.margemEsquerda());
        if (key == "IMPUSAASC") return b(s.impUsaAsc());
        // The eight courtesy days print as hours/S or hours/N in day order, one entry per day.
        if (key == "cortesia") {
            QStringList l;
            for (int d = 1; d <= 8; ++d)
                l << QString("%1/%2").arg(s.cortesiaHoras(d)).arg(s.cortesiaTem(d) ? "S" : "N");
            return l.join(' ');
        }
        // Unknown keys give ? so a misspelt row name fails the comparison instead of passing.
        return "?";
    }

private slots:
    // Runs before every test function and every data row, so each starts without the file.
    void init() { QFile::remove(path()); }

    void emptyFileGivesTheDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QList<QPair<const char *, const char *>> rows = {
            {"COMUNICAPORTA", "1"}, {"USARCONTROLEDEPORTAS", "1"}, {"modulomesa", "0"}, {"PORTAFECHADA", "24"},
            {"GUARDARLOGP", "0"}, {"LERLOGP", "0"}, {"ORDEM", "0"}, {"obshosp", "0"}, {"ALERTA", "0"},
            {"TEMPOFAXINA", "00:10:00"}, {"faxinaautomatica", "N"}, {"jogaarrumando", "0"}, {"TEMPO", "00:10:00"},
            {"DESP", "0"}, {"DESPERTA", "c:\\motel\\ring.wav"}, {"VIP", "0"}, {"MostraPergMonitorExterno", "1"},
            {"comunicamonitor", "1"}, {"horaspernoite", "3"}, {"promocao", "0"}, {"TIPOVIP/VISITA", "VISITA"},
            {"TIPOVIP/PONTOS", "PONTOS"}, {"HORAS", "1"},
            {"cortesia", "3/S 4/S 4/S 4/S 3/S 3/S 0/N 3/S"},
            {"USARIMPRESSORASERIAL", "1"}, {"TIPORELATORIO", "0"}, {"LINEFEED", "10"}, {"IMPRIMEEM", "LPT1"},
            {"TIPOIMPRESSORA", "PARALELA"}, {"RELATORIOIMPRESSORA", "1"}, {"margemesquerda", "0"}, {"IMPUSAASC", "0"},
        };
        // Each row is named after its key, so a failing default shows which key it was.
        for (const auto &r : rows)
            QTest::newRow(r.first) << QString(r.first) << QString(r.second);
    }
    void emptyFileGivesTheDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // An empty file leaves every key at the default StationSettings supplies.
        write("");
        IniFile ini(path());
        StationSettings s(ini);
        QCOMPARE(valor(s, key), value);
    }

    void sectionsMatchWithoutCase_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("[config] for a CONFIG key") << QByteArray("[config]\nCOMUNICAPORTA=0\n") << "COMUNICAPORTA" << "0";
        QTest::newRow("[CONFIG] for a config key") << QByteArray("[CONFIG]\njogaarrumando=1\n") << "jogaarrumando" << "1";
        QTest::newRow("key without case") << QByteArray("[Config]\nportafechada=30\n") << "PORTAFECHADA" << "30";
        // horasab and temsab set the seventh entry from 0/N to 2/S, leaving the other days at
        // their defaults.
        QTest::newRow("[CORTESIA] and [cortesia]") << QByteArray("[CORTESIA]\nhorasab=2\ntemsab=1\n") << "cortesia"
                                                   << "3/S 4/S 4/S 4/S 3/S 3/S 2/S 3/S";
        // Hours take the decimal comma, 1,5 printing as 1.5; with a point the value is not read as
        // a number and the default 1 stays, just as an unreadable bool keeps its default 1.
        QTest::newRow("hours with the decimal comma") << QByteArray("[cortesia]\nHORAS=1,5\n") << "HORAS" << "1.5";
        QTest::newRow("hours with a point are not a number") << QByteArray("[CORTESIA]\nHORAS=1.5\n") << "HORAS" << "1";
        QTest::newRow("a bool that is not a number") << QByteArray("[CONFIG]\nUSARCONTROLEDEPORTAS=sim\n")
                                                     << "USARCONTROLEDEPORTAS" << "1";
        // Blank lines that end a ticket or receipt: a mistyped count never prints pages of nothing.
        QTest::newRow("linefeed 99") << QByteArray("[CONFIG]\nLINEFEED=99\n") << "LINEFEED" << "99";
        // LINEFEED is held between 0 and 99: 100000000 reads as 99 and -5 as 0.
        QTest::newRow("linefeed above 99") << QByteArray("[CONFIG]\nLINEFEED=100000000\n") << "LINEFEED" << "99";
        QTest::newRow("linefeed 0") << QByteArray("[CONFIG]\nLINEFEED=0\n") << "LINEFEED" << "0";
        QTest::newRow("linefeed below 0") << QByteArray("[CONFIG]\nLINEFEED=-5\n") << "LINEFEED" << "0";
    }
    void sectionsMatchWithoutCase()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, key);
        QFETCH(QString, value);
        write(text);
        IniFile ini(path());
        StationSettings s(ini);
        QCOMPARE(valor(s, key), value);
    }

    void creationKeysAreKeptOthersReadAgain()
    {
        write("[CONFIG]\nCOMUNICAPORTA=1\nALERTA=0\n");
        IniFile ini(path());
        StationSettings s(ini);
        // Writes made after construction show which values were read once: COMUNICAPORTA keeps its
        // creation value, while alerta() and leVIP() return what the file now holds.
        ini.writeString("CONFIG", "COMUNICAPORTA", "0");
        ini.writeString("CONFIG", "ALERTA", "1");
        ini.writeString("CONFIG", "VIP", "1");
        QCOMPARE(s.COMUNICAPORTA, true);
        QCOMPARE(s.alerta(), true);
        QCOMPARE(s.VIP(), false);
        QCOMPARE(s.leVIP(), true);
        ini.writeString("CONFIG", "VIP", "0");
        QCOMPARE(s.VIP(), true);
    }

    void startMarkerIsADayNumberWithTheComma_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("text");
        // OPEDATA counts days from day zero with the fraction after a comma: six hours is a
        // quarter day, written ,25, noon of day zero is 0,5, and midnight has no fraction.
        QTest::newRow("midnight") << QDateTime(QDate(2026, 5, 1), QTime(0, 0)) << "46143";
        QTest::newRow("six in the morning") << QDateTime(QDate(2026, 5, 1), QTime(6, 0)) << "46143,25";
        QTest::newRow("day zero") << QDateTime(QDate(1899, 12, 30), QTime(12, 0)) << "0,5";
    }
    void startMarkerIsADayNumberWithTheComma()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, text);
        write("");
        IniFile ini(path());
        StationSettings s(ini);
        s.gravaInicio(when);
        // gravaInicio also sets OPE to 1 beside the day number.
        QCOMPARE(ini.readString("CTRL_ES", "OPE"), QString("1"));
        QCOMPARE(ini.readString("CTRL_ES", "OPEDATA"), text);
    }
};

// Runs the slots without a GUI application; the moc include builds the meta-object for the class
// above.
QTEST_GUILESS_MAIN(TestStationSettings)
#include "tst_stationsettings.moc"
