/*
 * USER and PASSWORD are read from [BANCO], either as plain text or Base64-decoded. Errors name the
 * file and key through where(). An empty user is refused in both modes.
 */
#include "dbcredentials.h"

#include "base64.h"
#include "inifile.h"

#include <QDir>

CredentialsError::CredentialsError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}

namespace {

QString where(const IniFile &ini, const QString &key)
{
    return QStringLiteral("Arquivo %1, seção [BANCO], chave %2").arg(QDir::toNativeSeparators(ini.fileName()), key);
}

QString decoded(const IniFile &ini, const QString &key)
{
    const QString text = ini.readString(QStringLiteral("BANCO"), key);
    QByteArray bytes;
    if (!DecodificaBufferBase64(text.toLatin1(), bytes))
        throw CredentialsError(where(ini, key) + QStringLiteral(": o valor não está em Base64 válido."));
    // The decoded bytes become Latin-1 text, one character per byte.
    return QString::fromLatin1(bytes);
}

} // namespace

void readDbCredentials(const IniFile &ini, Db::Settings &s, bool plain, const QString &defaultUser)
{
    const QString banco = QStringLiteral("BANCO");
    if (plain) {
        s.user = ini.readString(banco, QStringLiteral("USER"), defaultUser);
        s.password = ini.readString(banco, QStringLiteral("PASSWORD"));
    } else {
        s.user = decoded(ini, QStringLiteral("USER"));
        s.password = decoded(ini, QStringLiteral("PASSWORD"));
    }
    // Checked after decoding as well, so a Base64 value that decodes to nothing is refused too.
    if (s.user.isEmpty())
        throw CredentialsError(where(ini, QStringLiteral("USER")) + QStringLiteral(": o usuário do banco de dados está vazio."));
}
