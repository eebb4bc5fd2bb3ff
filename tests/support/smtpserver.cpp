#include "smtpserver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>

SmtpServer::SmtpServer(const Options &options)
{
    QStringList args{qEnvironmentVariable("MOTEL_SOURCE_DIR") + QStringLiteral("/tests/support/smtpserver.py"),
                     QStringLiteral("--folder"), m_dir.path()};
    if (!options.user.isEmpty())
        args << QStringLiteral("--user") << options.user << QStringLiteral("--password") << options.password;
    for (const QString &r : options.refuse)
        args << QStringLiteral("--refuse") << r;
    if (options.tls)
        args << QStringLiteral("--tls");
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The python3 first on PATH may not see the Debian package.
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(10000))
        return;
    while (!m_process.canReadLine() && m_process.waitForReadyRead(15000)) {
    }
    m_port = m_process.readLine().trimmed().toInt();
}

SmtpServer::~SmtpServer()
{
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QString SmtpServer::host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

QString SmtpServer::certificate() const { return m_dir.filePath(QStringLiteral("cert.pem")); }

QList<SmtpServer::Message> SmtpServer::messages() const
{
    QList<Message> out;
    const QStringList files = QDir(m_dir.path()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        Message m;
        m.mailFrom = o.value("mail_from").toString();
        for (const auto &r : o.value("rcpt_tos").toArray())
            m.rcptTos << r.toString();
        m.from = o.value("from").toString();
        m.to = o.value("to").toString();
        m.subject = o.value("subject").toString();
        m.body = o.value("body").toString();
        m.login = o.value("login").toString();
        m.tls = o.value("tls").toBool();
        for (const auto &a : o.value("attachments").toArray()) {
            const QJsonObject ao = a.toObject();
            m.attachments.append({ao.value("filename").toString(), ao.value("type").toString(), ao.value("path").toString()});
        }
        out << m;
    }
    return out;
}

int SmtpServer::closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}
