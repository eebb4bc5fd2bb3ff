#include "doorboard.h"
#include "fakeclock.h"
#include "inifile.h"
#include "portas.h"
#include "rastro.h"
#include "scripteddialogs.h"
#include "stationsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace operacao;

namespace {
// Plays a timer that ticks while the warning is on screen: it reads the doors again.
class TickingDialogs : public ScriptedDialogs {
public:
    std::function<void()> duringBox;
    int show(const Message &m) override
    {
        if (duringBox)
            duringBox();
        return ScriptedDialogs::show(m);
    }
};
} // namespace

// Where the front desk reads its door and access-point strings, and its two logs.
class TestPortas : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<IniFile> ini;
    QString path(const QString &name) const { return dir.filePath(name); }

    void write(const QString &name, const QByteArray &b)
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    QByteArray read(const QString &name)
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        qputenv("MOTEL_HOME", dir.path().toLocal8Bit());
        qputenv("MOTEL_DRIVE_C", dir.path().toLocal8Bit());
        ini = std::make_unique<IniFile>(path("sistema.ini"));
        auto board = std::make_unique<SimulatedDoorBoard>(path("placa.txt"));
        board->setDoors("FFFFFFFFFFFFFFFFFFFFFFFF");
        Doors::setBoard(std::move(board));
    }
    void init()
    {
        for (const char *f : {"sistema.ini", "LOGP.TXT", "logp.txt", "logm.txt", "mov.txt", "mensagem.txt", "mensagem.txt.1"})
            QFile::remove(path(f));
        QDir(dir.path()).rmdir("mensagem.txt");
    }

    void doorStringSource_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("logp");
        QTest::addColumn<QString>("doors");
        QTest::newRow("the board") << QByteArray() << QString() << QByteArray() << "FFFFFFFFFFFFFFFFFFFFFFFF";
        QTest::newRow("LERLOGP off ignores the file") << QByteArray("[DEBUG]\nLERLOGP=0\n") << "logp.txt"
                                                      << QByteArray("AAAA\n") << "FFFFFFFFFFFFFFFFFFFFFFFF";
        QTest::newRow("LERLOGP on reads the first line") << QByteArray("[debug]\nlerlogp=1\n") << "logp.txt"
                                                         << QByteArray("AFAF\r\nFFFF\n") << "AFAF";
        QTest::newRow("the file's name without case") << QByteArray("[DEBUG]\nLERLOGP=1\n") << "LOGP.TXT"
                                                       << QByteArray("FA") << "FA";
    }
    void doorStringSource()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, file);
        QFETCH(QByteArray, logp);
        QFETCH(QString, doors);
        write("sistema.ini", settings);
        if (!file.isEmpty())
            write(file, logp);
        StationSettings s(*ini);
        ScriptedDialogs d;
        QCOMPARE(LeStatusPortas(s, d), doors);
        QVERIFY_DIALOGS(d);
    }

    void missingLogpWarnsOnceWhileTheBoxIsOpen()
    {
        write("sistema.ini", "[DEBUG]\nLERLOGP=1\n");
        StationSettings s(*ini);
        TickingDialogs d;
        const QString box = "Está configurado para ler o arquivo \"C:\\LOGP.TXT\", mas o arquivo não existe!";
        d.expect(box);
        QStringList readsDuringBox;
        d.duringBox = [&] { readsDuringBox << LeStatusPortas(s, d) << LeStatusPortas(s, d); };
        QCOMPARE(LeStatusPortas(s, d), QString());
        QCOMPARE(readsDuringBox, QStringList({"", ""}));
        QVERIFY_DIALOGS(d);
        QCOMPARE(d.shown.size(), 1);
        // Once the box is closed a later read warns again, and the file is read as soon as it appears.
        d.duringBox = nullptr;
        d.expect(box);
        QCOMPARE(LeStatusPortas(s, d), QString());
        write("logp.txt", "AAAAFFFF");
        QCOMPARE(LeStatusPortas(s, d), QString("AAAAFFFF"));
        QVERIFY_DIALOGS(d);
    }

    void accessPointsFromLogm()
    {
        QCOMPARE(LeStatusLocais(), QString());
        write("logm.txt", "AFFA\nresto\n");
        QCOMPARE(LeStatusLocais(), QString("AFFA"));
    }

    void doorLogLinesCarryTheStationClock()
    {
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(22, 5, 9)));
        GravaLogPortas("AAFF");
        clock.advance(6);
        GravaLogPortas("AAAF");
        QCOMPARE(read("mov.txt"), QByteArray("AAFF  -  01/05/2026 22:05:09\nAAAF  -  01/05/2026 22:05:15\n"));
    }

    void traceKeepsOnePreviousFile()
    {
        Rastro::setLimite(40);
        GravaRastro("timer4 inicio.....");  // 19 bytes
        GravaRastro("timer4 fim.....");     // 16 bytes: 35
        QCOMPARE(read("mensagem.txt"), QByteArray("timer4 inicio.....\ntimer4 fim.....\n"));
        QVERIFY(!QFile::exists(path("mensagem.txt.1")));
        GravaRastro("timer1 inicio.....");  // would pass 40: a new file starts
        QCOMPARE(read("mensagem.txt.1"), QByteArray("timer4 inicio.....\ntimer4 fim.....\n"));
        QCOMPARE(read("mensagem.txt"), QByteArray("timer1 inicio.....\n"));
        GravaRastro("timer1 fim.....");
        GravaRastro("timer6 inicio.....");
        QCOMPARE(read("mensagem.txt.1"), QByteArray("timer1 inicio.....\ntimer1 fim.....\n"));
        QCOMPARE(read("mensagem.txt"), QByteArray("timer6 inicio.....\n"));
        Rastro::setLimite(0);
    }

    void traceLineThatCannotBeWrittenIsDropped()
    {
        QDir(dir.path()).mkdir("mensagem.txt"); // a folder where the file should be
        GravaRastro("2");
        QVERIFY(QFileInfo(path("mensagem.txt")).isDir());
        QDir(dir.path()).rmdir("mensagem.txt");
    }
};

QTEST_GUILESS_MAIN(TestPortas)
#include "tst_portas.moc"
