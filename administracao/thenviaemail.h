#pragma once
#include <QString>
#include <QStringList>

// One message through the SMTP server of confmail, with files attached. The
// host may carry a port ("host:587"); without one the standard port 25 is used.
// STARTTLS is used whenever the server offers it.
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

    // The sending itself, without boxes. False on any failure; `erro` then says
    // why (never the password).
    static bool envia(const MensagemEmail &m, QString *erro = nullptr);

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

private:
    bool m_enviado = false;
};
