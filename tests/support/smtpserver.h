#pragma once
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A local SMTP server (aiosmtpd) on a free loopback port, for the e-mail tests.
// Every message it accepts is read back decoded.
class SmtpServer {
public:
    struct Options {
        QString user;     // empty: no authentication
        QString password;
        QStringList refuse; // recipients answered 550
        bool tls = false;   // STARTTLS offered and required, under certificate()
    };
    explicit SmtpServer(const Options &options);
    SmtpServer() : SmtpServer(Options{}) {}
    ~SmtpServer();

    bool started() const { return m_port > 0; }
    int port() const { return m_port; }
    // "127.0.0.1:port", as confmail.mailhost names it.
    QString host() const;
    // The server's own certificate, for the client to trust (with tls).
    QString certificate() const;

    struct Message {
        QString mailFrom;
        QStringList rcptTos;
        QString from, to, subject, body, login;
        bool tls = false; // received after STARTTLS
        struct Attachment {
            QString filename, type, path;
        };
        QList<Attachment> attachments;
    };
    QList<Message> messages() const;

    // A loopback port where nothing listens.
    static int closedPort();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
