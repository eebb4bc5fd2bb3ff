#pragma once
#include <QString>
#include <optional>
#include <stdexcept>

// The SMTP password of confmail at rest: sealed with crypto_secretbox under a
// key kept in a file of the station folder (mode 0600), created on first use.
// The sealed text is "sb1:" followed by the Base64 of nonce and box.
class MailSecret {
public:
    // A key file that cannot be made or read, or one of the wrong size. The
    // text is for the operator.
    class Error : public std::runtime_error {
    public:
        explicit Error(const QString &texto) : std::runtime_error(texto.toStdString()), m_texto(texto) {}
        QString texto() const { return m_texto; }

    private:
        QString m_texto;
    };

    explicit MailSecret(const QString &keyFile = defaultKeyFile());
    // "mail.key" in the station folder.
    static QString defaultKeyFile();

    // Seals `password`; makes the key file when it is missing. Throws Error.
    QString seal(const QString &password) const;
    // The password of a stored value: a sealed one opened with the key; a value
    // written before passwords were sealed is taken as it stands. nullopt when a
    // sealed value does not open (another station's key, a damaged text).
    std::optional<QString> open(const QString &stored) const;
    static bool isSealed(const QString &stored);

private:
    QByteArray key(bool create) const;
    QString m_keyFile;
};
