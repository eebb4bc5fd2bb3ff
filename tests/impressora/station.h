#pragma once
#include "database.h"
#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// The Windows directory of one test: DUZAD32.INI, IMPRESSORA.INI and COMn entries.
struct Station {
    QTemporaryDir dir;

    QString path() const { return dir.path(); }
    QString file(const QString &name) const { return dir.filePath(name); }
    QString com(int n) const { return file(QStringLiteral("COM%1").arg(n)); }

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
};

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
