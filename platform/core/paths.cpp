/*
 * Resolves where the Windows-style paths of the suite land on this machine, with environment
 * overrides first and then the executable's folder. fromWindows turns backslashes into slashes and
 * hands drive-letter and relative paths to findNoCase. findNoCase walks one component at a time
 * and swaps in whatever existing entry matches without regard to case. startProgram uses the same
 * lookup before starting a program detached.
 */
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace Paths {

namespace {
// An unset or empty variable gives an empty string, which the callers read as "not set"; any other
// value is made absolute against the current folder and cleaned.
QString fromEnv(const char *name)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? QString() : QDir::cleanPath(QDir(v).absolutePath());
}
} // namespace

QString stationFolder()
{
    QString v = fromEnv("MOTEL_HOME");
    if (!v.isEmpty())
        return v;
    // Without an application object the executable's folder cannot be asked for, so the current
    // folder stands in.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString driveRoot()
{
    QString v = fromEnv("MOTEL_DRIVE_C");
    return v.isEmpty() ? stationFolder() : v;
}

QString windowsDir()
{
    QString v = fromEnv("MOTEL_WINDIR");
    return v.isEmpty() ? stationFolder() : v;
}

QString findNoCase(const QString &dir, const QString &relative)
{
    QString current = dir;
    const QStringList parts = relative.split('/', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        QDir d(current);
        QString match = part;
        // The exact spelling is tried first, so the folder is listed only on a miss; the first
        // case-insensitive match listed wins, and with none the given spelling is kept.
        if (!QFileInfo::exists(d.filePath(part))) {
            const QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString &e : entries)
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    match = e;
                    break;
                }
        }
        current = d.filePath(match);
    }
    return QDir::cleanPath(current);
}

QString fromWindows(const QString &path)
{
    QString p = path;
    p.replace('\\', '/');
    // Example: "C:\Dados\mov.txt" becomes "C:/Dados/mov.txt"; the letter is dropped and
    // "/Dados/mov.txt" is looked up under driveRoot(), whatever the letter was.
    if (p.size() >= 2 && p[1] == ':' && p[0].isLetter())
        return findNoCase(driveRoot(), p.mid(2));
    if (p.startsWith('/'))
        return QDir::cleanPath(p);
    return findNoCase(stationFolder(), p);
}

bool startProgram(const QString &folder, const QString &name)
{
    const QString program = findNoCase(folder, name);
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable() && QProcess::startDetached(program, {}, folder);
}

} // namespace Paths
