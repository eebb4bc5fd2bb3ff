/*
 * Keeps one copy of a program per user. A QLockFile decides which copy is primary, and the primary
 * then serves a QLocalServer on which later copies send a single "raise" line. acquire takes the
 * lock without waiting: on success it starts listening, and when the lock is held it connects as a
 * client to ask the holder to come forward. The destructor closes the server and releases the lock
 * only if this copy held it.
 */
#include "singleinstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <cstdio>
#include <unistd.h>

namespace {

const QByteArray raiseMessage = "raise\n";

QString baseName(const QString &name)
{
    // The runtime folder is used only when it is set, is a folder and is writable; the user id in
    // the name keeps users of a shared temporary folder apart.
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QFileInfo(dir).isDir() || !QFileInfo(dir).isWritable())
        dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("motel-%1-%2").arg(name).arg(::getuid()));
}

} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent), m_base(baseName(name)), m_lock(m_base + ".lock")
{
    // A live holder keeps its lock however old it is; only a dead one loses it.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    if (m_primary)
        m_lock.unlock();
}

QString SingleInstance::lockPath() const { return m_base + ".lock"; }
QString SingleInstance::socketPath() const { return m_base + ".sock"; }

bool SingleInstance::acquire()
{
    if (m_primary)
        return true;
    // Zero timeout: a lock held by a live copy fails at once instead of being waited for.
    if (m_lock.tryLock(0)) {
        m_primary = true;
        listen();
        return true;
    }
    // Any failure other than a lock held elsewhere, such as no permission, counts as primary, so
    // the program starts without the guard and without a server.
    if (m_lock.error() != QLockFile::LockFailedError) {
        std::fprintf(stderr, "single instance: cannot create %s; running without the guard\n",
                     qPrintable(lockPath()));
        m_primary = true;
        return true;
    }
    askPrimary();
    return false;
}

void SingleInstance::listen()
{
    // A socket file left by a killed copy would make listen() fail.
    QLocalServer::removeServer(socketPath());
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath())) {
        std::fprintf(stderr, "single instance: cannot listen on %s: %s\n", qPrintable(socketPath()),
                     qPrintable(m_server->errorString()));
        return;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        // One signal may cover several queued clients, so every pending socket is taken; each one
        // deletes itself once it disconnects.
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                // Only a complete line is judged, and partial data waits for the next readyRead.
                // Any other line raises nothing, but the client is disconnected all the same.
                if (!s->canReadLine())
                    return;
                if (s->readLine() == raiseMessage)
                    emit raiseRequested();
                s->disconnectFromServer();
            });
        }
    });
}

bool SingleInstance::askPrimary()
{
    // The first copy may be between taking its lock and listening: try for a moment.
    QDeadlineTimer deadline(2000);
    // Retries every 50 ms for about two seconds. Each round may wait up to 500 ms to connect, so
    // the total can run past the deadline by one such wait. Returns whether the message was
    // written.
    while (true) {
        QLocalSocket s;
        s.connectToServer(socketPath());
        if (s.waitForConnected(500)) {
            s.write(raiseMessage);
            const bool ok = s.waitForBytesWritten(1000);
            s.disconnectFromServer();
            return ok;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}
