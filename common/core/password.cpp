#include "password.h"

#include <sodium.h>
#include <stdexcept>

#ifndef MOTEL_INITIAL_PASSWORD
#define MOTEL_INITIAL_PASSWORD "KALDERIM"
#endif

namespace Password {

namespace {
void ensureSodium()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("libsodium could not start");
}
} // namespace

QString normalize(const QString &typed)
{
    QString t = typed.toUpper();
    while (t.endsWith(' '))
        t.chop(1);
    return t;
}

QString hash(const QString &typed)
{
    ensureSodium();
    const QByteArray p = normalize(typed).toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, p.constData(), p.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored) { return stored.startsWith(QLatin1String("$argon2")); }

bool matches(const QString &stored, const QString &typed)
{
    if (!isHash(stored))
        return normalize(stored) == normalize(typed);
    ensureSodium();
    const QByteArray s = stored.toLatin1();
    const QByteArray p = normalize(typed).toUtf8();
    return crypto_pwhash_str_verify(s.constData(), p.constData(), p.size()) == 0;
}

QString initialAdministrator()
{
    const QString env = qEnvironmentVariable("MOTEL_INITIAL_PASSWORD");
    return env.isEmpty() ? QStringLiteral(MOTEL_INITIAL_PASSWORD) : env;
}

} // namespace Password
