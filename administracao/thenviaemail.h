#pragma once
#include <QString>
#include <QStringList>

// One message through the SMTP server of confmail, with files attached. The
// host may carry a port ("host:587"); without one the standard port 25 is used.
// STARTTLS is used whenever the server offers it; a password is sent only
// under it, so a server without it is refused when the account has one.
struct MensagemEmail {
    QString host;
    QString usuario;
    QString senha;
    QString origem;       // sender address
    QString nome;         // sender name
    bool autenticar = false;
    QString destinatarios; // addresses separated by ";" (or line breaks)
    QString assunto;
    QStringList corpo;
    QStringList anexos;   // file paths
};

// The sender: the construction performs the whole sending and shows "Email
// enviado com sucesso!" or the failure box.
class ThEnviaEmail {
public:
    explicit ThEnviaEmail(const MensagemEmail &m);
    bool enviado() const { return m_enviado; }

    enum class Resultado { Enviado, Falhou, SemCriptografia };
    // The sending itself, without boxes. On a failure `erro` says why (never the
    // password). SemCriptografia: the server offers no TLS and the password
    // would have travelled in clear; nothing was sent.
    static Resultado envia(const MensagemEmail &m, QString *erro = nullptr);

    // The addresses of a recipients text; nullopt-like empty list with `valido`
    // false when one of them is not an address.
    static QStringList separaDestinatarios(const QString &texto, bool *valido);
    // A header value on one line: CR and LF taken out.
    static QString linha(const QString &texto);
    // A header text as it travels: as it is in plain ASCII, else RFC 2047 words.
    static QByteArray codificaCabecalho(const QString &texto);

    // Seconds to wait for the connection and for the whole sending.
    static inline int tempoConexao = 20;
    static inline int tempoTotal = 120;
    // Certificates trusted for the server's TLS; empty: the system's.
    static inline QString certificadosConfiaveis;

private:
    bool m_enviado = false;
};
