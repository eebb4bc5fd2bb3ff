#pragma once
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

// One running copy of a program per user. The first copy holds a lock file and
// listens on a local socket; a later copy finds the lock taken, asks the first
// one to come forward and should then end:
//
//     SingleInstance guard("operacao");
//     if (!guard.acquire())
//         return 0;
//     QObject::connect(&guard, &SingleInstance::raiseRequested, &window, ...);
//
// The lock and the socket live in $XDG_RUNTIME_DIR (else the temporary folder)
// under a name made of the program's name and the user id. A lock left by a copy
// that was killed is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy (or when the lock cannot be made at all:
    // a program that cannot tell is better running than refusing to start).
    // False when another copy runs; that copy has then been asked to come forward.
    bool acquire();
    bool isPrimary() const { return m_primary; }

    QString lockPath() const;
    QString socketPath() const;

signals:
    // Another copy was started and wants this one in front.
    void raiseRequested();

private:
    void listen();
    bool askPrimary();

    QString m_base;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    bool m_primary = false;
};
