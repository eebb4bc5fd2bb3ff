#pragma once
#include <QString>
#include <QStringList>

// A Windows-style profile file: section and key names compared without case,
// raw values (no escapes), every write reaches the disk at once and keeps every
// other line. The file itself is found without regard to case; a new one is
// created with mode 0600 since it may hold credentials.
class IniFile {
public:
    // `path` is folder + file name; the name is matched without case.
    explicit IniFile(const QString &path);

    QString fileName() const { return m_path; }

    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    // Delphi semantics: a value that is not a whole number gives the default.
    int readInteger(const QString &section, const QString &key, int def) const;
    // A number other than 0 is true; anything that is not a number gives the default.
    bool readBool(const QString &section, const QString &key, bool def) const;

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList readSection(const QString &section) const;

    // Throws std::invalid_argument for a value holding a line break.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    void deleteKey(const QString &section, const QString &key);

private:
    QString m_path;
};
