/*
 * Tests SingleInstance, a guard kept per name. The first acquire of a name succeeds; any later one
 * fails and makes the holder emit raiseRequested. main either runs the tests or, when given --hold
 * NAME, becomes a helper process. The helper holds the guard, prints "holding", and prints
 * "raised" for each raise request, so the tests can check the guard across processes.
 */
#include "singleinstance.h"
#include "station.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

// One copy per program name: the second is refused and brings the first forward.
class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir m_runtime;

    // Another process of this test holding the guard `name` until it is killed.
    bool startHolder(QProcess &p, const QString &name)
    {
        // The helper's error output goes straight to the test log, while its standard output
        // carries the handshake lines.
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {"--hold", name});
        // Waits up to five seconds for the helper to confirm with its first line.
        return p.waitForReadyRead(5000) && p.readLine() == "holding\n";
    }

private slots:
    void initTestCase()
    {
        // The guards of this test live apart from any real program of the user.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void secondCopyIsRefusedAndAsksTheFirstForward()
    {
        SingleInstance first("caixa");
        QVERIFY(first.acquire());
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        SingleInstance second("caixa");
        QVERIFY(!second.acquire());
        // The raise request arrives asynchronously, so QTRY_COMPARE runs the event loop until it
        // does.
        QTRY_COMPARE(raised.count(), 1);

        SingleInstance other("recepcao");
        QVERIFY(other.acquire());
        // A different name is a separate guard and does not raise the first.
        QCOMPARE(raised.count(), 1);
    }

    void endedCopyFreesItsPlace()
    {
        {
            SingleInstance first("caixa");
            QVERIFY(first.acquire());
        }
        SingleInstance next("caixa");
        QVERIFY(next.acquire());
    }

    void copyInAnotherProcessIsFoundAndItsStaleLockTakenOver()
    {
        QProcess holder;
        QVERIFY(startHolder(holder, "balcao"));
        SingleInstance refused("balcao");
        QVERIFY(!refused.acquire());
        // The helper reports the raise request it received.
        QVERIFY(holder.waitForReadyRead(5000));
        QCOMPARE(holder.readLine(), QByteArray("raised\n"));

        QVERIFY_STOP(holder); // leaves its lock file and socket behind
        // A new guard takes over the name despite what the stopped helper left behind, and then
        // acts as the holder itself.
        SingleInstance heir("balcao");
        QVERIFY(heir.acquire());
        QSignalSpy raised(&heir, &SingleInstance::raiseRequested);
        SingleInstance late("balcao");
        QVERIFY(!late.acquire());
        QTRY_COMPARE(raised.count(), 1);
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--hold") == 0) {
        QCoreApplication app(argc, argv);
        SingleInstance guard(QString::fromLocal8Bit(argv[2]));
        // Exit code 3 comes without a "holding" line, so startHolder in the parent returns false.
        if (!guard.acquire())
            return 3;
        QObject::connect(&guard, &SingleInstance::raiseRequested, [] {
            std::printf("raised\n");
            // Flushing makes each line reach the parent at once, since standard output here is a
            // pipe.
            std::fflush(stdout);
        });
        std::printf("holding\n");
        std::fflush(stdout);
        // The event loop runs until the process is killed, so raise requests keep being delivered.
        return app.exec();
    }
    QCoreApplication app(argc, argv);
    TestSingleInstance t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_singleinstance.moc"
