#include "station.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

// One copy per program: a second start ends at once, and a copy that was killed
// does not keep the next one out. The first copy waits in the connection dialog
// of a station without settings, so no database is needed.
class TestProgramas : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;
    QTemporaryDir m_station;

    QProcess *start(const QString &exe)
    {
        auto *p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        env.insert("MOTEL_HOME", m_station.path());
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(exe, {});
        return p;
    }
    QString socket(const QString &name) const
    {
        return QDir(m_runtime.path()).filePath(QStringLiteral("motel-%1-%2.sock").arg(name).arg(::getuid()));
    }
    // A live copy serves its socket; the file a killed copy left refuses connections.
    static bool answers(const QString &path)
    {
        QLocalSocket s;
        s.connectToServer(path);
        const bool ok = s.waitForConnected(500);
        s.abort();
        return ok;
    }

private slots:
    void initTestCase() { QVERIFY(m_runtime.isValid() && m_station.isValid()); }

    void oneCopyPerProgram_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("exe");
        QTest::newRow("operacao") << "operacao" << OPERACAO_EXE;
        QTest::newRow("administracao") << "administracao" << ADMINISTRACAO_EXE;
    }
    void oneCopyPerProgram()
    {
        QFETCH(QString, name);
        QFETCH(QString, exe);

        QProcess *first = start(exe);
        QVERIFY(first->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket(name)), 10000);

        QProcess *second = start(exe);
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(first->state(), QProcess::Running);

        // Killed without a chance to clean up: the next copy takes over.
        QVERIFY_STOP(*first);
        QVERIFY(QFileInfo::exists(socket(name)));
        QVERIFY(!answers(socket(name)));
        QProcess *third = start(exe);
        QVERIFY(third->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(answers(socket(name)), 10000);
        QCOMPARE(third->state(), QProcess::Running);
        QProcess *fourth = start(exe);
        QVERIFY(fourth->waitForFinished(10000));
        QCOMPARE(fourth->exitCode(), 0);
        QVERIFY_STOP(*third);
    }
};

QTEST_GUILESS_MAIN(TestProgramas)
#include "tst_programas.moc"
