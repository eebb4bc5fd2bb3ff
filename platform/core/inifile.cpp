/*
 * Reads and writes settings files through CSimpleIniA. Every call loads the whole file into a
 * fresh Loaded, reads or changes it, and writes changes back whole before returning, so nothing is
 * cached and changes other processes make between calls are seen. The integer and bool reads parse
 * the text that readString returns. Writes throw std::runtime_error when the file cannot be
 * written.
 */
#include "inifile.h"
#include "paths.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#define SI_CONVERT_ICU
#include <SimpleIni.h>

namespace {

// CSimpleIniA compares section and key names without case.
struct Loaded {
    // The three flags are UTF-8 data, no repeated keys and no multi-line values.
    CSimpleIniA ini{true, false, false};
    bool ok = false;
};

void load(const QString &path, Loaded &l)
{
    // With spaces off, keys are written as "key=value"; with quotes off, quote marks stay part of
    // the value.
    l.ini.SetSpaces(false);
    l.ini.SetQuotes(false);
    // A missing file loads as empty, so a read returns its default and a write starts a new file.
    l.ok = QFileInfo::exists(path) ? l.ini.LoadFile(QFile::encodeName(path).constData()) >= 0 : true;
}

void save(const QString &path, Loaded &l)
{
    const QByteArray name = QFile::encodeName(path);
    if (!QFileInfo::exists(path)) {
        // O_EXCL creates the file with mode 0600 only when it does not exist; the truncating open
        // below keeps the mode of an existing file.
        int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    std::string out;
    // The second argument false writes no UTF-8 byte-order mark.
    l.ini.Save(out, false);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + path).toStdString());
    f.write(out.data(), qint64(out.size()));
}

QByteArray u8(const QString &s) { return s.toUtf8(); }

} // namespace

IniFile::IniFile(const QString &path)
{
    QFileInfo fi(path);
    // An existing file whose name differs only in case is used under its real name.
    m_path = Paths::findNoCase(fi.absolutePath(), fi.fileName());
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    Loaded l;
    load(m_path, l);
    const char *v = l.ini.GetValue(u8(section).constData(), u8(key).constData(), nullptr);
    // The default is used only when the key is absent; a key set to an empty value returns the
    // empty string.
    return v ? QString::fromUtf8(v) : def;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    QString s = readString(section, key, QString()).trimmed();
    if (s.isEmpty())
        return def;
    bool ok = false;
    // A leading "$" means hexadecimal, as in Delphi: "$1F" gives 31, while "12abc" gives the
    // default.
    int v = s.startsWith('$') ? s.mid(1).toInt(&ok, 16) : s.toInt(&ok, 10);
    return ok ? v : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const QString &section) const
{
    Loaded l;
    load(m_path, l);
    return l.ini.GetSection(u8(section).constData()) != nullptr;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    Loaded l;
    load(m_path, l);
    return l.ini.GetValue(u8(section).constData(), u8(key).constData(), nullptr) != nullptr;
}

QStringList IniFile::readSection(const QString &section) const
{
    Loaded l;
    load(m_path, l);
    CSimpleIniA::TNamesDepend keys;
    l.ini.GetAllKeys(u8(section).constData(), keys);
    // Sorting by load order returns the keys in the order the file lists them.
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList out;
    for (const auto &k : keys)
        out << QString::fromUtf8(k.pItem);
    return out;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Checked before the file is loaded, so a refused value leaves the file untouched.
    if (value.contains('\n') || value.contains('\r'))
        throw std::invalid_argument("a settings value cannot hold a line break");
    Loaded l;
    load(m_path, l);
    l.ini.SetValue(u8(section).constData(), u8(key).constData(), u8(value).constData());
    save(m_path, l);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    Loaded l;
    load(m_path, l);
    // The file is saved only when a key was deleted; deleting a missing key never creates a file.
    if (l.ini.Delete(u8(section).constData(), u8(key).constData()))
        save(m_path, l);
}
