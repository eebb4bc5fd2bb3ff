#include "ptypair.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

PtyPair::PtyPair(const QString &nearLink) : m_nearLink(nearLink)
{
    const QString socat = QStandardPaths::findExecutable("socat");
    if (socat.isEmpty())
        qFatal("PtyPair: socat is not installed (scripts/setup installs it)");
    m_farLink = m_dir.filePath("far");
    m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_socat.start(socat, {"pty,raw,echo=0,link=" + m_nearLink, "pty,raw,echo=0,link=" + m_farLink});
    if (!m_socat.waitForStarted(5000))
        qFatal("PtyPair: socat did not start: %s", qPrintable(m_socat.errorString()));
    QDeadlineTimer deadline(5000);
    while (!(QFileInfo::exists(m_nearLink) && QFileInfo::exists(m_farLink))) {
        if (deadline.hasExpired() || m_socat.state() != QProcess::Running)
            qFatal("PtyPair: socat made no links at %s", qPrintable(m_nearLink));
        QThread::msleep(10);
    }
    m_far = ::open(QFileInfo(m_farLink).symLinkTarget().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // Held open so that socat does not take the program closing its port for a
    // hang-up and end.
    m_nearDevice = QFileInfo(m_nearLink).symLinkTarget();
    m_nearHold = ::open(m_nearDevice.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_far < 0 || m_nearHold < 0)
        qFatal("PtyPair: cannot open the ends of %s", qPrintable(m_nearLink));
}

PtyPair::~PtyPair()
{
    stop();
}

void PtyPair::stop()
{
    if (m_socat.state() != QProcess::NotRunning) {
        m_socat.terminate();
        if (!m_socat.waitForFinished(3000)) {
            m_socat.kill();
            m_socat.waitForFinished(3000);
        }
    }
    if (m_far >= 0) {
        ::close(m_far);
        m_far = -1;
    }
    if (m_nearHold >= 0) {
        ::close(m_nearHold);
        m_nearHold = -1;
    }
    // socat removes its links when it ends; a killed one leaves them behind.
    QFileInfo link(m_nearLink);
    if (link.isSymLink() && link.symLinkTarget().startsWith("/dev/pts/"))
        QFile::remove(m_nearLink);
}

QByteArray PtyPair::readFor(int count, int timeoutMs, int quietMs)
{
    QByteArray out;
    if (m_far < 0)
        return out;
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        int wait = quietMs >= 0 ? quietMs : int(qMax<qint64>(0, deadline.remainingTime()));
        pollfd p{m_far, POLLIN, 0};
        int r = ::poll(&p, 1, wait);
        if (r > 0 && (p.revents & POLLIN)) {
            char buf[4096];
            ssize_t n = ::read(m_far, buf, sizeof buf);
            if (n > 0)
                out.append(buf, n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                break;
        } else if (r == 0 && quietMs >= 0) {
            break;
        } else if (r < 0 && errno != EINTR) {
            break;
        } else if (r > 0) {
            // POLLHUP without data: nobody holds the near end open right now.
            QThread::msleep(10);
        }
        if (count >= 0 && out.size() >= count)
            break;
        if (deadline.hasExpired())
            break;
    }
    return out;
}

QByteArray PtyPair::read(int count, int timeoutMs)
{
    return readFor(count, timeoutMs, -1);
}

QByteArray PtyPair::readAll(int quietMs)
{
    return readFor(-1, 60000, quietMs);
}

bool PtyPair::write(const QByteArray &data)
{
    if (m_far < 0)
        return false;
    qsizetype done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(m_far, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (n > 0)
            done += n;
    }
    return true;
}
