#pragma once
#include "database.h"

#include <QString>
#include <stdexcept>

class IniFile;

// [BANCO] credentials that cannot be used: text that is not Base64, or no user.
// A client given an empty user logs in as the operating-system user, so such a
// file is refused; text() names the file and the key.
class CredentialsError : public std::runtime_error {
public:
    explicit CredentialsError(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// USER and PASSWORD of [BANCO] into `s`: Base64, as the main programs and the
// bill monitor keep them, or in plain text (`plain`, the ticket printer's
// DUZAD32.INI), with `defaultUser` when the key is missing. Throws CredentialsError.
void readDbCredentials(const IniFile &ini, Db::Settings &s, bool plain = false, const QString &defaultUser = {});
