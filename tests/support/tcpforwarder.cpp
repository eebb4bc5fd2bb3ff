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

    void setCut(bool cut)
    {
        m_cut = cut;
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
            pipe(in, out);
            pipe(out, in);
            out->connectToHost(m_host, m_port);
        }
    }

    void pipe(QTcpSocket *from, QTcpSocket *to)
    {
        connect(from, &QTcpSocket::readyRead, to, [from, to] {
            if (to->state() == QAbstractSocket::ConnectedState)
                to->write(from->readAll());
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

int TcpForwarder::connections() const
{
    return m_worker->m_count;
}
