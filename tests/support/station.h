#pragma once
#include "database.h"
#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// What ended a program that a test started, when it ended by itself.
inline QString programEnd(const QProcess &process)
{
    const QString name = QFileInfo(process.program()).fileName();
    if (process.error() == QProcess::FailedToStart)
        return QStringLiteral("%1 did not start: %2").arg(name, process.errorString());
    return QStringLiteral("%1 had ended before the test stopped it (%2 %3)")
        .arg(name, process.exitStatus() == QProcess::CrashExit ? QStringLiteral("signal") : QStringLiteral("exit code"))
        .arg(process.exitCode());
}

// A program meant to run until the test stops it fails the test as soon as its
// end is seen, whatever the test waits for then, not only when the stop finds
// it gone. A kill (SIGKILL) is the test's own way to end it.
inline void watchEnd(QProcess &process)
{
    QObject::connect(&process, &QProcess::finished, &process, [&process] {
        const bool killed = process.exitStatus() == QProcess::CrashExit && process.exitCode() == SIGKILL;
        if (killed || !QTest::currentTestFunction() || QTest::currentTestFailed())
            return;
        process.setProperty("motel_end_reported", true);
        QTest::qFail(qPrintable(programEnd(process)), __FILE__, __LINE__);
    });
}

// The folder of one station: its settings files (sistema.ini, DUZAD32.INI,
// IMPRESSORA.INI), its COMn entries and its drive root. A program started from
// here finds everything in it and keeps its single-instance guard apart.
struct Station {
    QTemporaryDir dir;

    QString path() const { return dir.path(); }
    QString file(const QString &name) const { return dir.filePath(name); }
    QString com(int n) const { return file(QStringLiteral("COM%1").arg(n)); }

    // [BANCO] of DUZAD32.INI, as the ticket printer reads it (plain values).
    void writeBanco(const Db::Settings &s) const
    {
        IniFile ini(file("DUZAD32.INI"));
        ini.writeString("BANCO", "HOSTNAME", s.host);
        ini.writeString("BANCO", "DATABASE", s.database);
        ini.writeString("BANCO", "USER", s.user);
        ini.writeString("BANCO", "PASSWORD", s.password);
        ini.writeInteger("BANCO", "PORTA", s.port);
    }
    // COMn as a link to nothing: an unplugged adapter.
    bool unplug(int n) const
    {
        QFile::remove(com(n));
        return QFile::link(file("no-such-device"), com(n));
    }

    // The environment of a program run from this folder.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *k : {"MOTEL_HOME", "MOTEL_WINDIR", "MOTEL_DRIVE_C", "XDG_RUNTIME_DIR"})
            env.insert(QString::fromLatin1(k), path());
        return env;
    }
    enum class Ends { WhenStopped, ByItself };
    // Starts `program` from this folder, its output on the test's own (where a
    // sanitizer report of it fails the test). Stop it with QVERIFY_STOP; an end
    // before that fails the test (watchEnd), unless it `Ends::ByItself`.
    bool start(QProcess &process, const QString &program, const QStringList &arguments = {},
               Ends ends = Ends::WhenStopped) const
    {
        process.setProcessEnvironment(environment());
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        if (ends == Ends::WhenStopped)
            watchEnd(process);
        process.start(program, arguments);
        return process.waitForStarted();
    }
    // Starts the bill monitor from this folder, telling what it shows in tela.txt.
    bool startConta(QProcess &process, const QString &program) const
    {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("MOTEL_CONTA_DUMP"), file(QStringLiteral("tela.txt")));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        watchEnd(process);
        process.start(program, {});
        return process.waitForStarted();
    }
    // What the bill monitor started by startConta shows, as it wrote it last: name=text.
    QMap<QString, QString> tela() const
    {
        QMap<QString, QString> r;
        QFile f(file(QStringLiteral("tela.txt")));
        if (f.open(QIODevice::ReadOnly))
            for (const QString &l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                r.insert(l.section(QLatin1Char('='), 0, 0), l.section(QLatin1Char('='), 1));
        return r;
    }
};

// Kills a program the test started, which must still be running: what went wrong
// when it had ended before (a sanitizer report or a crash ends it), else empty
// (also when watchEnd told it already).
inline QString stopProgram(QProcess &process)
{
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(0)) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    return process.property("motel_end_reported").toBool() ? QString() : programEnd(process);
}
// What ended a program that the test started and has not stopped, when it has
// ended by now; empty while it runs (also when watchEnd told it already).
inline QString endedSoFar(QProcess &process)
{
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(0))
        return QString();
    return process.property("motel_end_reported").toBool() ? QString() : programEnd(process);
}
// Fails the test, and ends it, when a program it started has ended by now.
#define QVERIFY_RUNNING(process) \
    do { \
        const QString ended_ = endedSoFar(process); \
        QVERIFY2(ended_.isEmpty(), qPrintable(ended_)); \
        if (QTest::currentTestFailed()) \
            return; \
    } while (false)
// Stops a program the test started; fails the test when it had already ended.
#define QVERIFY_STOP(process) \
    do { \
        const QString ended_ = stopProgram(process); \
        QVERIFY2(ended_.isEmpty(), qPrintable(ended_)); \
    } while (false)

// Open descriptors of this process on `device`.
inline int openCount(const QString &device)
{
    int n = 0;
    const QDir fds("/proc/self/fd");
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fds.filePath(fd)) == device)
            ++n;
    return n;
}
