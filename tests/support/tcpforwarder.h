#pragma once
#include <QString>
#include <QtGlobal>
#include <memory>

class QThread;
class TcpForwarderWorker;

// A TCP forwarder on 127.0.0.1 in front of a server (the test database), so a
// test can cut every connection as a failing network would and restore it.
// It runs on a thread of its own: the database client blocks the test's thread.
class TcpForwarder {
public:
    TcpForwarder(const QString &targetHost, quint16 targetPort);
    ~TcpForwarder();

    TcpForwarder(const TcpForwarder &) = delete;
    TcpForwarder &operator=(const TcpForwarder &) = delete;

    // The port to connect to instead of the server's.
    quint16 port() const { return m_port; }

    // Drops every open connection and, until restore(), closes new ones at once.
    void cut();
    void restore();
    // Once a connection's next COMMIT has passed and been answered, its next
    // statement never reaches the server: every connection is cut then, as by
    // cut(). A test so meets the outage between a commit and what follows it.
    void cutAfterCommit();
    // A connection's next COMMIT reaches the server and the server's answer is
    // dropped: every connection is cut then, as by cut(). The unit is durable and
    // the program cannot know it. With `reachesServer` false the COMMIT itself is
    // dropped instead, so the server rolls the unit back, unknown to the program alike.
    void cutAtCommit(bool reachesServer = true);
    // Connections passed through since the start (or the last cut).
    int connections() const;

private:
    std::unique_ptr<QThread> m_thread;
    TcpForwarderWorker *m_worker = nullptr;
    quint16 m_port = 0;
};
