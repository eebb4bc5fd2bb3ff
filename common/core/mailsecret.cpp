#include "mailsecret.h"
#include "paths.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

namespace {
const QString prefix = QStringLiteral("sb1:");

void startSodium()
{
    if (sodium_init() < 0)
        throw MailSecret::Error(QStringLiteral("Não foi possível iniciar a criptografia da senha do email."));
}
} // namespace

MailSecret::MailSecret(const QString &keyFile) : m_keyFile(keyFile) {}

QString MailSecret::defaultKeyFile() { return QDir(Paths::stationFolder()).filePath(QStringLiteral("mail.key")); }

bool MailSecret::isSealed(const QString &stored) { return stored.startsWith(prefix); }

QByteArray MailSecret::key(bool create) const
{
    QFile f(m_keyFile);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray k = f.read(crypto_secretbox_KEYBYTES + 1);
        if (k.size() != crypto_secretbox_KEYBYTES)
            throw Error(QStringLiteral("O arquivo de chave do email está danificado: %1").arg(m_keyFile));
        return k;
    }
    if (!create)
        return {};
    // Made with its final mode, and never over a file another process made meanwhile.
    const QByteArray path = QFile::encodeName(m_keyFile);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Error(QStringLiteral("Não foi possível criar o arquivo de chave do email: %1").arg(m_keyFile));
    QByteArray k(crypto_secretbox_KEYBYTES, '\0');
    randombytes_buf(k.data(), size_t(k.size()));
    const bool ok = ::write(fd, k.constData(), size_t(k.size())) == k.size();
    if (::close(fd) != 0 || !ok) {
        ::unlink(path.constData());
        throw Error(QStringLiteral("Não foi possível gravar o arquivo de chave do email: %1").arg(m_keyFile));
    }
    return k;
}

QString MailSecret::seal(const QString &password) const
{
    startSodium();
    const QByteArray k = key(true);
    const QByteArray plain = password.toUtf8();
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(plain.constData()),
                          size_t(plain.size()), nonce, reinterpret_cast<const unsigned char *>(k.constData()));
    return prefix + QString::fromLatin1(out.toBase64());
}

std::optional<QString> MailSecret::open(const QString &stored) const
{
    if (!isSealed(stored))
        return stored;
    startSodium();
    const QByteArray k = key(false);
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(prefix.size()).toLatin1(),
                                                         QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray box = decoded.decoded;
    if (k.isEmpty() || !decoded || box.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    const qsizetype n = box.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES;
    QByteArray plain(n, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   size_t(box.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char *>(k.constData()))
        != 0)
        return std::nullopt;
    return QString::fromUtf8(plain);
}
