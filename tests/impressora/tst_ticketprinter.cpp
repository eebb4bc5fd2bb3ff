/*
 * Tests TicketPrinter's poll cycle: rows queued in impressao are read in contador order, written
 * to the serial device as lines ending in LF then CR, and deleted, with the device opened only for
 * each batch. A pty pair stands in for the device behind the station's COMn link, TcpForwarder
 * cuts the path to the database server, and a second connection named late_station holds
 * uncommitted rows or row locks. Each poll is checked by its Outcome together with the bytes read
 * on the pty, the rows left and, for failed deletes, printedNotDeleted. StderrCapture collects
 * what the printer logs during outages.
 */
#include "ptypair.h"
#include "scripteddialogs.h"
#include "station.h"
#include "tcpforwarder.h"
#include "testdb.h"
#include "ticketprinter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtTest>
#include <unistd.h>

using impressora::TicketPrinter;
using Outcome = TicketPrinter::Outcome;
using Rows = QList<QPair<int, QString>>;

// What this process writes to stderr while it lives.
class StderrCapture {
public:
    // Redirects file descriptor 2 into a temporary file until restore runs.
    StderrCapture()
    {
        m_file.open();
        // Flushes stdio's buffer first, so earlier output is not written into the capture file.
        std::fflush(stderr);
        // Keeps a duplicate of the real stderr for restore.
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    ~StderrCapture() { restore(); }
    QStringList lines()
    {
        // Restores first, so everything buffered has reached the file before it is read; later
        // output goes to the real stderr again.
        restore();
        QFile f(m_file.fileName());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    void restore()
    {
        // m_saved is -1 once restored, so a second call, from the destructor after lines(), does
        // nothing.
        if (m_saved < 0)
            return;
        // Pushes what was written during the capture into the file before swapping back.
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

// The queue drained to the serial line, against the real server and a pty pair.
class TestTicketPrinter : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Station> m_station;
    std::unique_ptr<ScriptedDialogs> m_dialogs;

    // The front desk's station, which fills the queue.
    QSqlDatabase desk() { return m_db->second(Db::Mode::Autocommit); }

    // An invalid default connection means the desk's; the late-commit test passes its own
    // transaction connection instead.
    void queue(const QString &texto, QSqlDatabase db = {})
    {
        Db::exec(db.isValid() ? db : desk(), "insert into impressao (texto) values (:t)", {{"t", texto}});
    }
    // Sets contador explicitly, so tests choose the queue order and the row numbers checked in
    // printedNotDeleted.
    void queue(int contador, const QString &texto)
    {
        Db::exec(desk(), "insert into impressao (contador, texto) values (:c, :t)", {{"c", contador}, {"t", texto}});
    }
    QStringList queued()
    {
        // Ordered by contador, the order the printer sends in.
        QSqlQuery q = Db::exec(desk(), "select texto from impressao order by contador");
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // A default Settings has an empty database, which selects the test server's settings; the
    // printer uses COM1 in the station's directory and connects before it is returned.
    std::unique_ptr<TicketPrinter> printer(Db::Settings s = {})
    {
        if (s.database.isEmpty())
            s = m_db->settings();
        auto p = std::make_unique<TicketPrinter>(s, "COM1", m_station->path());
        p->connectDb();
        return p;
    }

    // A printer that reaches the server through `net`, which the test can cut.
    std::unique_ptr<TicketPrinter> printerBehind(const TcpForwarder &net)
    {
        Db::Settings s = m_db->settings();
        // Points at the forwarder's local port, so a cut drops only the printer's connection while
        // the desk's keeps working.
        s.host = "127.0.0.1";
        s.port = net.port();
        return printer(s);
    }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDb>("impressora"); }

    void init()
    {
        m_station = std::make_unique<Station>();
        m_db->truncate({"impressao"});
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }

    void cleanup()
    {
        if (QSqlDatabase::contains("late_station")) // a failed case must not leave its row locked
            QSqlDatabase::database("late_station").rollback();
        QVERIFY_DIALOGS(*m_dialogs);
        m_dialogs.reset();
        m_station.reset();
    }

    void readsTheSettingsFiles_data()
    {
        QTest::addColumn<QString>("duzadName");
        QTest::addColumn<QString>("duzad");
        QTest::addColumn<QString>("configName");
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("expected"); // host|database|user|password|port|port name

        // Without files every value is a default.
        QTest::newRow("no files") << "" << "" << "" << "" << "localhost|motel|root||3306|COM1";
        QTest::newRow("PORTA 3") << "" << "" << "IMPRESSORA.INI" << "[CONFIG]\nPORTA=3\n"
                                 << "localhost|motel|root||3306|COM3";
        QTest::newRow("names without case") << "duzad32.ini"
                                            << "[banco]\nhostname=srv\ndatabase=m2\nuser=caixa\npassword=s3\n"
                                            << "Impressora.ini" << "[config]\nporta=2\n"
                                            << "srv|m2|caixa|s3|3306|COM2";
        // PORTA in [BANCO] is the server port; the password is used exactly as written.
        QTest::newRow("password in plain text") << "DUZAD32.INI" << "[BANCO]\nPASSWORD=c2VuaGE=\nPORTA=33606\n"
                                                << "" << "" << "localhost|motel|root|c2VuaGE=|33606|COM1";
        // A non-numeric PORTA falls back to COM1.
        QTest::newRow("PORTA not a number") << "" << "" << "IMPRESSORA.INI" << "[CONFIG]\nPORTA=x\n"
                                            << "localhost|motel|root||3306|COM1";
    }
    void readsTheSettingsFiles()
    {
        QFETCH(QString, duzadName);
        QFETCH(QString, duzad);
        QFETCH(QString, configName);
        QFETCH(QString, config);
        QFETCH(QString, expected);
        // Writes only the files a row names, using that row's spelling of the name.
        for (const auto &[name, text] : {std::pair{duzadName, duzad}, std::pair{configName, config}}) {
            if (name.isEmpty())
                continue;
            QFile f(m_station->file(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
        }
        const impressora::PrinterSettings s = impressora::readSettings(m_station->path());
        QCOMPARE(QStringList({s.db.host, s.db.database, s.db.user, s.db.password, QString::number(s.db.port),
                              s.portName()}).join('|'),
                 expected);
    }

    void findsTheSerialDevice_data()
    {
        QTest::addColumn<QString>("entry");  // what the Windows directory holds
        QTest::addColumn<QString>("target"); // where it points
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("expected"); // "~" is the Windows directory

        QTest::newRow("link in the Windows directory") << "COM2" << "/dev/null" << "COM2" << "~/COM2";
        QTest::newRow("found without case") << "com2" << "/dev/null" << "COM2" << "~/com2";
        // A dangling link is still returned; opening it is what fails later.
        QTest::newRow("unplugged link stays") << "COM2" << "~/gone" << "COM2" << "~/COM2";
        // With no entry, COMn maps to /dev/ttyS(n-1): COM2 to /dev/ttyS1.
        QTest::newRow("nothing there") << "" << "" << "COM2" << "/dev/ttyS1";
        // A COM2 entry does not serve COM12, which maps to /dev/ttyS11.
        QTest::newRow("two digits") << "COM2" << "/dev/null" << "COM12" << "/dev/ttyS11";
    }
    void findsTheSerialDevice()
    {
        QFETCH(QString, entry);
        QFETCH(QString, target);
        QFETCH(QString, port);
        QFETCH(QString, expected);
        const QString dir = m_station->path();
        if (!entry.isEmpty())
            QVERIFY(QFile::link(target.replace("~", dir), m_station->file(entry)));
        QCOMPARE(impressora::serialDevice(port, dir), expected.replace("~", dir));
    }

    void sendsEachLineThenLineFeedAndCarriageReturn_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QByteArray>("expected");

        // Rows come in as (contador, texto); expected holds the whole batch as it should appear on
        // the pty.
        QTest::newRow("A, empty, B") << Rows{{7, "A"}, {8, ""}, {9, "B"}} << QByteArray::fromHex("410a0d0a0d420a0d");
        QTest::newRow("accents as Latin-1") << Rows{{1, "ação"}} << QByteArray::fromHex("61e7e36f0a0d");
        QTest::newRow("blank row prints empty") << Rows{{1, "  "}, {2, "X  "}} << QByteArray::fromHex("0a0d580a0d");
        // Inserted with 20 first, but 10 prints first.
        QTest::newRow("queue order, not insert order") << Rows{{20, "B"}, {10, "A"}} << QByteArray("A\n\rB\n\r");
    }
    void sendsEachLineThenLineFeedAndCarriageReturn()
    {
        QFETCH(Rows, rows);
        QFETCH(QByteArray, expected);
        PtyPair pty(m_station->com(1));
        for (const auto &[contador, texto] : rows)
            queue(contador, texto);
        auto p = printer();
        QCOMPARE(p->poll(), Outcome::Printed);
        // Compared as spaced hex so a mismatch shows byte by byte.
        QCOMPARE(pty.read(expected.size()).toHex(' '), expected.toHex(' '));
        QCOMPARE(pty.readAll(), QByteArray());
        QCOMPARE(queued(), QStringList());
        QCOMPARE(openCount(pty.nearDevice()), 1); // only the pair's own: the port was closed
    }

    void emptyQueueLeavesThePortAlone()
    {
        QVERIFY(m_station->unplug(1));
        auto p = printer();
        // An empty queue never opens the port, so the unplugged COM1 gives Empty rather than
        // PortFailed.
        QCOMPARE(p->poll(), Outcome::Empty);
        QCOMPARE(p->poll(), Outcome::Empty);
    }

    void missingPortKeepsTheRowsUntilItAppears()
    {
        QVERIFY(m_station->unplug(1));
        queue("A");
        auto p = printer();
        QCOMPARE(p->poll(), Outcome::PortFailed);
        QCOMPARE(p->poll(), Outcome::PortFailed);
        // Rows stay queued while the port cannot be opened.
        QCOMPARE(queued(), QStringList{"A"});

        // Removes the dangling link so the pair can put its own in that place.
        QFile::remove(m_station->com(1));
        PtyPair pty(m_station->com(1));
        QCOMPARE(p->poll(), Outcome::Printed);
        QCOMPARE(pty.read(3), QByteArray("A\n\r"));
        QCOMPARE(queued(), QStringList());
    }

    void portIsOpenOnlyDuringTheBatch()
    {
        PtyPair pty(m_station->com(1));
        queue("A");
        queue("B");
        auto p = printer();
        QList<int> during;
        connect(p.get(), &TicketPrinter::lineSent, this, [&] { during << openCount(pty.nearDevice()); });
        QCOMPARE(openCount(pty.nearDevice()), 1);
        QCOMPARE(p->poll(), Outcome::Printed);
        // Two descriptors during each line, the pair's and the printer's; one before and after the
        // batch.
        QCOMPARE(during, (QList<int>{2, 2}));
        QCOMPARE(openCount(pty.nearDevice()), 1);
    }

    void rowAddedDuringABatchPrintsOnceAtTheNextPoll()
    {
        PtyPair pty(m_station->com(1));
        queue("A");
        queue("B");
        auto p = printer();
        bool added = false;
        connect(p.get(), &TicketPrinter::lineSent, this, [&] {
            // std::exchange makes only the first lineSent insert C.
            if (!std::exchange(added, true))
                queue("C");
        });
        QCOMPARE(p->poll(), Outcome::Printed);
        QCOMPARE(pty.read(6), QByteArray("A\n\rB\n\r"));
        // C arrived mid-batch and waits for the next poll, where it prints once.
        QCOMPARE(queued(), QStringList{"C"});
        QCOMPARE(p->poll(), Outcome::Printed);
        QCOMPARE(pty.readAll(), QByteArray("C\n\r"));
        QCOMPARE(queued(), QStringList());
    }

    void rowCommittedLateWithALowerNumberPrintsOnce()
    {
        PtyPair pty(m_station->com(1));
        // Main mode leaves this connection's insert uncommitted, so the printer cannot see it
        // until Db::commit.
        QSqlDatabase late = m_db->connection("late_station", Db::Mode::Main);
        queue("late", late); // takes the lower contador, committed only later
        queue("early");
        auto p = printer();
        QCOMPARE(p->poll(), Outcome::Printed);
        QCOMPARE(pty.readAll(), QByteArray("early\n\r"));
        Db::commit(late);
        // After the commit the lower-numbered row still prints, although a higher one already went
        // out.
        QCOMPARE(p->poll(), Outcome::Printed);
        QCOMPARE(pty.readAll(), QByteArray("late\n\r"));
        // The queue is then empty: late printed exactly once.
        QCOMPARE(p->poll(), Outcome::Empty);
        QCOMPARE(queued(), QStringList());
    }

    void writeFailureDeletesOnlyTheLinesThatWentOut()
    {
        auto pty = std::make_unique<PtyPair>(m_station->com(1));
        const QString device = pty->nearDevice();
        queue("A");
        queue("B");
        queue("C");
        auto p = printer();
        QByteArray before;
        connect(p.get(), &TicketPrinter::lineSent, this, [&] {
            if (pty) {
                before = pty->read(3);
                pty.reset(); // the cable is pulled after the first line
            }
        });
        // Only A was written before the device went away, so only A is deleted; B and C wait, and
        // the printer's descriptor is closed.
        QCOMPARE(p->poll(), Outcome::WriteFailed);
        QCOMPARE(before, QByteArray("A\n\r"));
        QCOMPARE(queued(), (QStringList{"B", "C"}));
        QCOMPARE(openCount(device), 0);

        PtyPair again(m_station->com(1));
        // A new pair on the same link takes the remaining rows.
        QCOMPARE(p->poll(), Outcome::Printed);
        QCOMPARE(again.readAll(), QByteArray("B\n\rC\n\r"));
    }

    void vanishedDeviceIsAnErrorAndTheRowsWait()
    {
        auto pty = std::make_unique<PtyPair>(m_station->com(1));
        auto p = printer();
        // The device path is resolved when the printer is built and then kept.
        QCOMPARE(p->devicePath(), m_station->com(1));
        pty.reset(); // the link goes with the adapter
        QVERIFY(!QFileInfo::exists(m_station->com(1)));
        queue("A");
        QCOMPARE(p->poll(), Outcome::PortFailed);
        QCOMPARE(p->poll(), Outcome::PortFailed);
        QCOMPARE(p->devicePath(), m_station->com(1)); // never /dev/ttyS0 in the middle of a run
        QCOMPARE(queued(), QStringList{"A"});

        PtyPair again(m_station->com(1));
        QCOMPARE(p->poll(), Outcome::Printed);
        QCOMPARE(again.readAll(), QByteArray("A\n\r"));
    }

    void serverLostDuringABatchSendsNoLineTwice()
    {
        PtyPair pty(m_station->com(1));
        TcpForwarder net(TestDb::server().host, quint16(TestDb::server().port));
        // Behind the forwarder, so a cut loses the server in the middle of a batch.
        auto p = printerBehind(net);
        queue(7, "A");
        queue(8, "B");
        queue(9, "C");
        bool cut = false;
        connect(p.get(), &TicketPrinter::lineSent, this, [&] {
            // Cuts after the first line only.
            if (!std::exchange(cut, true))
                net.cut();
        });
        StderrCapture err;
        // Deleting A fails with the server gone, so the poll stops after A.
        QCOMPARE(p->poll(), Outcome::DeleteFailed);
        QCOMPARE(pty.readAll(), QByteArray("A\n\r")); // the batch stops with the server
        // Row 7 was printed but not deleted; its number is kept.
        QCOMPARE(p->printedNotDeleted(), QList<int>{7});
        QCOMPARE(p->poll(), Outcome::NoServer);
        // The desk still sees all three rows, since none was deleted.
        QCOMPARE(queued(), (QStringList{"A", "B", "C"}));

        net.restore();
        // After the server returns, row 7 is removed without printing A again, and B and C print.
        QCOMPARE(p->poll(), Outcome::Printed);
        QCOMPARE(pty.readAll(), QByteArray("B\n\rC\n\r"));
        QCOMPARE(queued(), QStringList());
        QCOMPARE(p->printedNotDeleted(), QList<int>());
    }

    void refusedDeleteKeepsItsLineFromPrintingAgain()
    {
        PtyPair pty(m_station->com(1));
        queue(7, "A");
        queue(8, "B");
        // Another station holds row 7, so its delete waits and is refused.
        QSqlDatabase late = m_db->connection("late_station", Db::Mode::Main);
        // Locks row 7 in late_station's open transaction until the rollback below.
        Db::exec(late, "select contador from impressao where contador = 7 for update");
        auto p = printer();
        StderrCapture err;
        // A prints, but deleting row 7 is refused.
        QCOMPARE(p->poll(), Outcome::DeleteFailed);
        QCOMPARE(pty.readAll(), QByteArray("A\n\r"));
        QCOMPARE(p->poll(), Outcome::Printed); // row 7 is still queued and skipped
        QCOMPARE(pty.readAll(), QByteArray("B\n\r"));
        // Row 7 is still in the table after B's batch.
        QCOMPARE(queued(), QStringList{"A"});

        Db::rollback(late);
        // With the lock gone the poll deletes row 7 without printing it and reports Empty.
        QCOMPARE(p->poll(), Outcome::Empty);
        QCOMPARE(queued(), QStringList());
        QCOMPARE(pty.readAll(), QByteArray());
    }

    void lostServerComesBackWithoutABox()
    {
        PtyPair pty(m_station->com(1));
        TcpForwarder net(TestDb::server().host, quint16(TestDb::server().port));
        auto p = printerBehind(net);
        queue("A");
        StderrCapture err;
        net.cut();
        // The poll finds the server cut and drops its connection.
        QCOMPARE(p->poll(), Outcome::NoServer);
        QVERIFY(!p->isConnected());
        // Repeated failures while disconnected log nothing more: the capture holds two lines in
        // all.
        QCOMPARE(p->poll(), Outcome::NoServer);
        QCOMPARE(p->poll(), Outcome::NoServer);
        QCOMPARE(queued(), QStringList{"A"});
        net.restore();
        QCOMPARE(p->poll(), Outcome::Printed);
        QCOMPARE(pty.readAll(), QByteArray("A\n\r"));
        const QStringList lines = err.lines();
        // One line when the connection is lost and one when it comes back.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith("impressora: sem conexão com o servidor"), qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("impressora: conectado ao servidor de banco de dados"));
    }
};

QTEST_MAIN(TestTicketPrinter)
#include "tst_ticketprinter.moc"
