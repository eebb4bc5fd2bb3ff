#include "tcpforwarder.h"

#include <QHostAddress>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>

class TcpForwarderWorker : public QObject {
public:
    TcpForwarderWorker(const QString &host, quint16 port) : m_host(host), m_port(port) {}

    quint16 listen()
    {
        m_server = new QTcpServer(this);
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            return 0;
        connect(m_server, &QTcpServer::newConnection, this, &TcpForwarderWorker::accept);
        return m_server->serverPort();
    }

    void armCutAfterCommit()
    {
        m_cutAfterCommit = true;
        m_committed = nullptr;
    }

    void armCutAtCommit(bool reachesServer)
    {
        m_cutAtCommit = reachesServer ? AtAnswer : AtCommit;
        m_committing = nullptr;
    }

    void setCut(bool cut)
    {
        m_cut = cut;
        m_cutAfterCommit = false;
        m_committed = nullptr;
        m_cutAtCommit = Never;
        m_committing = nullptr;
        if (!cut)
            return;
        m_count = 0;
        for (const QPointer<QTcpSocket> &s : std::as_const(m_sockets))
            if (s)
                s->abort();
        m_sockets.clear();
    }

    void shutdown()
    {
        setCut(true);
        delete m_server;
        m_server = nullptr;
    }

    std::atomic<int> m_count{0};

private:
    void accept()
    {
        while (QTcpSocket *in = m_server->nextPendingConnection()) {
            if (m_cut) {
                in->abort();
                in->deleteLater();
                continue;
            }
            ++m_count;
            auto *out = new QTcpSocket(this);
            in->setParent(this);
            m_sockets << in << out;
            pipe(in, out, true);
            pipe(out, in, false);
            out->connectToHost(m_host, m_port);
        }
    }

    // A client's packet that is the query COMMIT alone.
    static bool isCommit(const QByteArray &packet)
    {
        return packet.size() == 11 && packet.at(4) == 0x03 && packet.mid(5).toUpper() == "COMMIT";
    }

    void pipe(QTcpSocket *from, QTcpSocket *to, bool fromClient)
    {
        connect(from, &QTcpSocket::readyRead, to, [this, from, to, fromClient] {
            if (to->state() != QAbstractSocket::ConnectedState)
                return;
            const QByteArray data = from->readAll();
            if (fromClient && m_cutAtCommit != Never && isCommit(data)) {
                if (m_cutAtCommit == AtCommit) {
                    setCut(true);
                    return;
                }
                m_committing = from;
            }
            // The server's answer to that COMMIT.
            if (!fromClient && m_committing && to == m_committing) {
                setCut(true);
                return;
            }
            if (fromClient && m_cutAfterCommit) {
                // The client sends its next statement only once the commit was answered.
                if (m_committed == from) {
                    setCut(true);
                    return;
                }
                if (isCommit(data))
                    m_committed = from;
            }
            to->write(data);
        });
        connect(to, &QTcpSocket::connected, from, [from, to] {
            if (from->bytesAvailable())
                to->write(from->readAll());
        });
        connect(from, &QTcpSocket::disconnected, to, [to] {
            to->disconnectFromHost();
        });
        connect(from, &QTcpSocket::errorOccurred, to, [to](QAbstractSocket::SocketError) {
            to->disconnectFromHost();
        });
        connect(from, &QTcpSocket::disconnected, from, &QObject::deleteLater);
    }

    QString m_host;
    quint16 m_port;
    QTcpServer *m_server = nullptr;
    QList<QPointer<QTcpSocket>> m_sockets;
    bool m_cut = false;
    bool m_cutAfterCommit = false;
    QPointer<QTcpSocket> m_committed;
    enum { Never, AtCommit, AtAnswer } m_cutAtCommit = Never;
    QPointer<QTcpSocket> m_committing; // the client whose COMMIT awaits its answer
};

TcpForwarder::TcpForwarder(const QString &targetHost, quint16 targetPort) : m_thread(std::make_unique<QThread>())
{
    m_worker = new TcpForwarderWorker(targetHost, targetPort);
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    QMetaObject::invokeMethod(m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
    if (m_port == 0)
        qFatal("TcpForwarder: cannot listen on 127.0.0.1");
}

TcpForwarder::~TcpForwarder()
{
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->shutdown(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

void TcpForwarder::cut()
{
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->setCut(true); }, Qt::BlockingQueuedConnection);
}

void TcpForwarder::restore()
{
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->setCut(false); }, Qt::BlockingQueuedConnection);
}

void TcpForwarder::cutAfterCommit()
{
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->armCutAfterCommit(); }, Qt::BlockingQueuedConnection);
}

void TcpForwarder::cutAtCommit(bool reachesServer)
{
    QMetaObject::invokeMethod(m_worker, [this, reachesServer] { m_worker->armCutAtCommit(reachesServer); },
                              Qt::BlockingQueuedConnection);
}

int TcpForwarder::connections() const
{
    return m_worker->m_count;
}
