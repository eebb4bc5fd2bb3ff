#pragma once
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Two pseudo-terminals joined by socat, like the two ends of a serial cable.
// The near end appears as a symlink where the test wants it (for example
// "COM1" in the test's Windows directory); the test reads what the program sent
// from the far end.
class PtyPair {
public:
    // Starts socat; `nearLink` must not exist yet. Fails the process (qFatal)
    // when socat is missing or does not come up.
    explicit PtyPair(const QString &nearLink);
    // Stops socat, which removes the near link, and closes the far end.
    ~PtyPair();

    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    QString nearLink() const { return m_nearLink; }
    QString farLink() const { return m_farLink; }
    // The device behind the near link ("/dev/pts/N").
    QString nearDevice() const { return m_nearDevice; }

    // Bytes that arrived at the far end: waits until at least `count` bytes came
    // or `timeoutMs` passed, and returns all that came.
    QByteArray read(int count, int timeoutMs = 5000);
    // Everything that arrives until the line stays quiet for `quietMs`.
    QByteArray readAll(int quietMs = 300);
    // Sends bytes from the far end towards the near end.
    bool write(const QByteArray &data);

    // Ends socat now (the cable is pulled: the near end's writes fail).
    void stop();

private:
    QByteArray readFor(int count, int timeoutMs, int quietMs);

    QTemporaryDir m_dir;
    QString m_nearLink;
    QString m_farLink;
    QString m_nearDevice;
    QProcess m_socat;
    int m_far = -1;
    int m_nearHold = -1;
};
