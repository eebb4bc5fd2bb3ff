/*
 * Exercises the printing window TfmPrincipal and the built program against a real database server,
 * with a pty pair standing in for the serial port and ScriptedDialogs catching every message box.
 * Each test gets a fresh Station directory, found through MOTEL_WINDIR, whose DUZAD32.INI points
 * at the test database, and an emptied impressao table. Rows are queued from a second connection,
 * as a front desk would. Tests call the window's Timer1Timer and bringToFront handlers directly or
 * let the event loop fire them, and cut or restore a TcpForwarder to take the server away.
 */
#include "fmprincipal.h"
#include "ptypair.h"
#include "scripteddialogs.h"
#include "singleinstance.h"
#include "station.h"
#include "tcpforwarder.h"
#include "testdb.h"
#include "ui_fmprincipal.h"

#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

using impressora::TfmPrincipal;
using impressora::TicketPrinter;

// The program's window and the program itself, against the real server.
class TestFmPrincipal : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    // Recreated in init, so each test starts with its own COMn entries and settings files.
    std::unique_ptr<Station> m_station;
    // Holds the single-instance guard shared by this process and the programs it starts.
    QTemporaryDir m_runtime;

    void queue(const QString &texto)
    {
        // Inserts through the autocommit second connection, so the row is committed and visible to
        // the printer's own connection at once.
        Db::exec(m_db->second(Db::Mode::Autocommit), "insert into impressao (texto) values (:t)", {{"t", texto}});
    }
    int queued() { return Db::scalar(m_db->second(Db::Mode::Autocommit), "select count(*) from impressao").toInt(); }

    // The program shares this test's single-instance guard.
    QProcessEnvironment programEnvironment() const
    {
        // Starts from the station's environment, then adds this test's runtime directory.
        QProcessEnvironment env = m_station->environment();
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        return env;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDb>("fmprincipal");
        // The single-instance guard of the program under test lives apart.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void init()
    {
        m_station = std::make_unique<Station>();
        m_station->writeBanco(m_db->settings());
        // The window reads its settings files and COMn entries from the directory named here.
        qputenv("MOTEL_WINDIR", QFile::encodeName(m_station->path()));
        m_db->truncate({"impressao"});
    }

    void windowIsABorderlessBandAtTheTopCentre()
    {
        ScriptedDialogs dialogs;
        TfmPrincipal w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Impressão via serial"));
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w.size(), QSize(384, 29));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Centred horizontally: 192 is half the 384-pixel width.
        QCOMPARE(w.pos(), QPoint(screen.width() / 2 - 192, 0));
        QCOMPARE(w.findChild<QLabel *>("Label1")->text(), QStringLiteral("Ambiente de impressão"));
        QCOMPARE(w.findChild<QLabel *>("Label2")->pos(), QPoint(88, 4));
        QVERIFY(w.Timer1.isActive());
        QCOMPARE(w.Timer1.interval(), 1000);
        // COM1 is the port used when no IMPRESSORA.INI exists, and init writes none.
        QCOMPARE(w.printer()->portName(), QStringLiteral("COM1"));
        QVERIFY(w.printer()->isConnected());
        QVERIFY_DIALOGS(dialogs);
    }

    void serverDownAtStartIsOneBoxThenPollingGoesOn()
    {
        TcpForwarder net(TestDb::server().host, quint16(TestDb::server().port));
        Db::Settings s = m_db->settings();
        s.port = net.port();
        m_station->writeBanco(s);
        // Cut before the window is built, so its first connection attempt fails.
        net.cut();
        PtyPair pty(m_station->com(1));
        queue("A");

        ScriptedDialogs dialogs;
        dialogs.expectPrefix(QString()); // the server's own text
        TfmPrincipal w;
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Error);
        QCOMPARE(dialogs.shown[0].caption, QStringLiteral("Impressão serial"));
        QVERIFY(!dialogs.shown[0].text.isEmpty());

        // The poll fires through the event loop, without a box, and goes on.
        int polls = 0;
        // Counts timeouts delivered through the event loop; the 50 ms interval makes three polls
        // quick.
        connect(&w.Timer1, &QTimer::timeout, this, [&polls] { ++polls; });
        w.Timer1.setInterval(50);
        w.Timer1.start();
        QTRY_VERIFY(polls >= 3);
        // Still one box: the failed polls open no dialog.
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(w.Timer1.isActive());
        QCOMPARE(queued(), 1);
        net.restore();
        QTRY_COMPARE(queued(), 0);
        QByteArray lido;
        // QTRY_COMPARE re-evaluates the expression on each try, so lido gathers bytes across tries
        // until the whole line has arrived.
        QTRY_COMPARE(lido += pty.readAll(), QByteArray("A\n\r"));
        QCOMPARE(dialogs.shown.size(), 1);
    }

    void emptyUserIsRefusedAndNothingPolls()
    {
        // Blanks only USER in the file init wrote.
        IniFile(m_station->file("DUZAD32.INI")).writeString("BANCO", "USER", "");
        queue("A");
        ScriptedDialogs dialogs;
        dialogs.expect("Arquivo " + m_station->file("DUZAD32.INI") +
                       ", seção [BANCO], chave USER: o usuário do banco de dados está vazio.");
        TfmPrincipal w;
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(dialogs.shown[0].caption, QStringLiteral("Impressão serial"));
        // A refused start creates no printer and leaves the timer stopped; calling the handler by
        // hand then prints nothing.
        QVERIFY(!w.printer());
        QVERIFY(!w.Timer1.isActive());
        w.Timer1Timer();
        QCOMPARE(queued(), 1);
    }

    void timerRestsDuringAPollAndAlwaysRunsAgain()
    {
        ScriptedDialogs dialogs;
        auto pty = std::make_unique<PtyPair>(m_station->com(1));
        TfmPrincipal w;
        queue("A");
        QList<bool> during;
        // Records the timer state as each line is sent; it must be stopped during the poll.
        connect(w.printer(), &TicketPrinter::lineSent, this, [&] { during << w.Timer1.isActive(); });
        w.Timer1Timer();
        QCOMPARE(during, QList<bool>{false});
        QVERIFY(w.Timer1.isActive());
        // The pair takes its COM1 link with it; unplug then makes COM1 a dangling link.
        pty.reset();
        queue("B"); // and now no port at all
        QVERIFY(m_station->unplug(1));
        w.Timer1Timer();
        // The failed port does not stop the timer, and the row stays queued.
        QVERIFY(w.Timer1.isActive());
        QCOMPARE(queued(), 1);
        QVERIFY_DIALOGS(dialogs);
    }

    void programPrintsWhatTheFrontDeskQueues()
    {
        PtyPair pty(m_station->com(1));
        QProcess program;
        QVERIFY(m_station->start(program, IMPRESSORA_EXE));
        queue("Cozinha: 1 X-Burguer");
        queue("");
        // 24 bytes: the 20-character line and the empty one, each followed by LF and CR.
        QCOMPARE(pty.read(24, 10000), QByteArray("Cozinha: 1 X-Burguer\n\r\n\r"));
        QTRY_COMPARE(queued(), 0);
        // It goes on after a batch: the next one comes out too.
        queue("Cozinha: 2 Suco");
        const QByteArray segundo = pty.read(17, 10000);
        QVERIFY_RUNNING(program);
        // 15 characters plus LF and CR.
        QCOMPARE(segundo, QByteArray("Cozinha: 2 Suco\n\r"));
        QTRY_COMPARE(queued(), 0);
        QVERIFY_STOP(program);
    }

    void secondProgramEndsAtOnceAndBringsTheFirstForward()
    {
        // Holding the guard in this process makes the program started below the second instance.
        SingleInstance guard("impressora");
        QVERIFY(guard.acquire());
        ScriptedDialogs dialogs;
        TfmPrincipal w;
        w.Timer1.stop(); // this copy stays still, so the row shows what the second did
        connect(&guard, &SingleInstance::raiseRequested, &w, &TfmPrincipal::bringToFront);
        w.showMinimized();
        QTRY_VERIFY(w.isMinimized());
        queue("A");

        QProcess second;
        second.setProcessEnvironment(programEnvironment());
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        // Started with the shared runtime directory so it finds the guard taken.
        second.start(IMPRESSORA_EXE, {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // The second program's start reaches raiseRequested here, and bringToFront restores the
        // minimised window.
        QTRY_VERIFY(!w.isMinimized());
        QCOMPARE(queued(), 1);
        QVERIFY_DIALOGS(dialogs);
    }

    // With the server gone after the start each handler of the window runs with no
    // box (the poll writes its failure on stderr), the program goes on polling, and
    // the handler works again once the server is back. A start without the server
    // is serverDownAtStartIsOneBoxThenPollingGoesOn.
    void everyHandlerRidesOutAnOutage_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::newRow("Timer1 poll") << "Timer1";
        QTest::newRow("bringToFront") << "bringToFront";
    }
    void everyHandlerRidesOutAnOutage()
    {
        QFETCH(QString, handler);
        TcpForwarder net(TestDb::server().host, quint16(TestDb::server().port));
        Db::Settings s = m_db->settings();
        s.port = net.port();
        m_station->writeBanco(s);
        PtyPair pty(m_station->com(1));
        ScriptedDialogs dialogs;
        TfmPrincipal w;
        QVERIFY(w.printer()->isConnected());
        w.showMinimized();
        QTRY_VERIFY(w.isMinimized());
        // Runs the chosen handler once.
        const auto roda = [&] {
            if (handler == "Timer1")
                w.Timer1Timer();
            else
                w.bringToFront();
        };

        net.cut();
        queue("A");
        // Three calls during the outage must neither print nor show a box.
        for (int i = 0; i < 3; ++i)
            roda();
        QVERIFY(w.Timer1.isActive());
        QCOMPARE(queued(), 1);
        QCOMPARE(pty.readAll(), QByteArray());

        net.restore();
        // Minimised again so the effect of bringToFront can be seen.
        w.showMinimized();
        QTRY_VERIFY(w.isMinimized());
        roda();
        if (handler == "Timer1") {
            QCOMPARE(pty.readAll(), QByteArray("A\n\r"));
            QCOMPARE(queued(), 0);
        } else {
            QVERIFY(!w.isMinimized());
        }
        QVERIFY(w.Timer1.isActive());
        QVERIFY_DIALOGS(dialogs);
        // No box at all, during the outage or after it.
        QVERIFY(dialogs.shown.isEmpty());
    }
};

QTEST_MAIN(TestFmPrincipal)
#include "tst_fmprincipal.moc"
