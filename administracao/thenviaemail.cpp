/*
 * Sends one plain-text SMTP message with attachments through libcurl. envia first checks the host,
 * sender, recipients and attachments, and only then opens an easy handle. It fills that handle in
 * three steps: envelope sets the server, TLS and login, cabecalhos sets the headers, and corpo
 * sets the MIME body. Each step returns an owner that must outlive curl_easy_perform. linha and
 * codificaCabecalho keep header values on one line. The constructor wraps envia with the success
 * or failure box.
 */
#include "thenviaemail.h"

#include "clock.h"
#include "dialogs.h"
#include "rotinas.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>
#include <curl/curl.h>
#include <memory>

namespace {

const QString falha = QStringLiteral("Não foi possível enviar o email! Verifique as configurações com o Administrador");
const QString semCriptografia =
    QStringLiteral("O servidor de email não oferece conexão criptografada (TLS) e a senha não pode ser enviada sem "
                   "ela. O email não foi enviado; verifique as configurações com o Administrador");

// An address that SMTP can carry between angle brackets.
bool enderecoValido(const QString &a)
{
    // Rejects control characters, space, DEL and angle brackets, any of which would end or break
    // the `<address>` form.
    static const QRegularExpression proibidos(QStringLiteral("[\\x00-\\x20<>\\x7f]"));
    return ValidaEmail(a) && !a.contains(proibidos);
}

// A host name, IPv4 or bracketed IPv6 address, with an optional port: nothing
// that could turn the server's URL into another one.
bool hostValido(const QString &h)
{
    // Accepts "smtp.local:587" or "[::1]:25", and refuses anything holding "/", "@" or "?", so the
    // URL built in envelope can only name a host and port.
    static const QRegularExpression re(
        QStringLiteral("^([A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])(:[0-9]{1,5})?$"));
    return re.match(h).hasMatch();
}

// A single deleter whose overloads are chosen by pointer type, so each unique_ptr below frees its
// libcurl object with the matching call.
struct CurlFree {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
    void operator()(curl_mime *m) const { curl_mime_free(m); }
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

void inicia()
{
    // A function-local static runs curl_global_init once per process, before the first easy
    // handle; its result is not acted on.
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(ok);
}

} // namespace

QString ThEnviaEmail::linha(const QString &texto)
{
    QString s = texto;
    s.remove(QLatin1Char('\r'));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

QByteArray ThEnviaEmail::codificaCabecalho(const QString &texto)
{
    const QString s = linha(texto);
    bool ascii = true;
    for (const QChar c : s)
        if (c.unicode() < 32 || c.unicode() > 126)
            ascii = false;
    // Printable ASCII goes through as it is unless it holds "=?", which a reader would otherwise
    // take for the start of an encoded word.
    if (ascii && !s.contains(QStringLiteral("=?")))
        return s.toLatin1();
    // Encoded words of whole characters, each under the 75-character limit.
    QByteArrayList palavras;
    QByteArray atual;
    for (qsizetype i = 0; i < s.size();) {
        // A surrogate pair is taken whole, so no character is split across two words.
        const qsizetype n = s.at(i).isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
        const QByteArray ch = s.mid(i, n).toUtf8();
        // 45 bytes become 60 base64 characters; with "=?UTF-8?B?" (10) and "?=" (2) that makes 72,
        // under 75.
        if (atual.size() + ch.size() > 45) {
            palavras << "=?UTF-8?B?" + atual.toBase64() + "?=";
            atual.clear();
        }
        atual += ch;
        i += n;
    }
    if (!atual.isEmpty())
        palavras << "=?UTF-8?B?" + atual.toBase64() + "?=";
    // CRLF plus a space folds the words onto continuation lines of the same header.
    return palavras.join("\r\n ");
}

QStringList ThEnviaEmail::separaDestinatarios(const QString &texto, bool *valido)
{
    static const QRegularExpression separador(QStringLiteral("[;\\r\\n]"));
    QStringList out;
    bool ok = true;
    // Parts made only of spaces pass the split but are skipped after trimming. Invalid addresses
    // are kept in the list; only the flag marks them.
    for (const QString &parte : texto.split(separador, Qt::SkipEmptyParts)) {
        const QString a = parte.trimmed();
        if (a.isEmpty())
            continue;
        if (!enderecoValido(a))
            ok = false;
        out << a;
    }
    // An input with no address at all also comes back invalid.
    if (valido)
        *valido = ok && !out.isEmpty();
    return out;
}

namespace {

using Lista = std::unique_ptr<curl_slist, CurlFree>;

// Why the message cannot go, empty when it can; `destinos` gets its recipients.
QString recusa(const MensagemEmail &m, QStringList &destinos)
{
    // The checks run in order and the first failure is returned; destinos is filled even when a
    // later check refuses.
    if (!hostValido(m.host.trimmed()))
        return QStringLiteral("servidor inválido");
    if (!enderecoValido(m.origem.trimmed()))
        return QStringLiteral("remetente inválido");
    bool destinosOk = false;
    destinos = ThEnviaEmail::separaDestinatarios(m.destinatarios, &destinosOk);
    if (!destinosOk)
        return QStringLiteral("destinatário inválido");
    for (const QString &anexo : m.anexos)
        if (!QFileInfo(anexo).isReadable())
            return QStringLiteral("anexo ilegível: ") + anexo;
    return {};
}

// The server, its encryption and time limits, the login and the envelope.
Lista envelope(CURL *c, const MensagemEmail &m, const QStringList &destinos)
{
    const QByteArray url = "smtp://" + m.host.trimmed().toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // A relay without a password may speak in clear; a password never does.
    const bool levaSenha = m.autenticar && !m.senha.isEmpty();
    // With CURLUSESSL_ALL, libcurl fails with CURLE_USE_SSL_FAILED when the server lacks STARTTLS,
    // and envia reports that as SemCriptografia. With TRY, a relay without a password may fall
    // back to clear text.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(levaSenha ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    const QByteArray certificados = QFile::encodeName(ThEnviaEmail::certificadosConfiaveis);
    if (!certificados.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, certificados.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(ThEnviaEmail::tempoConexao));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(ThEnviaEmail::tempoTotal));
    const QByteArray usuario = m.usuario.toUtf8();
    const QByteArray senha = m.senha.toUtf8();
    if (m.autenticar) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
        // Forces the LOGIN mechanism instead of letting libcurl choose one from the server's list.
        curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    const QByteArray de = "<" + m.origem.trimmed().toUtf8() + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    Lista rcpt;
    for (const QString &d : destinos) {
        const QByteArray a = "<" + d.toUtf8() + ">";
        // Each append goes through release and reset, so the growing list stays owned by the
        // unique_ptr.
        rcpt.reset(curl_slist_append(rcpt.release(), a.constData()));
    }
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    // libcurl keeps the list pointer rather than a copy, so the list is returned to live until the
    // transfer ends.
    return rcpt;
}

Lista cabecalhos(CURL *c, const MensagemEmail &m, const QStringList &destinos)
{
    const QString origem = m.origem.trimmed();
    const QString nome = ThEnviaEmail::linha(m.nome).trimmed();
    QByteArray from = origem.toUtf8();
    if (!nome.isEmpty()) {
        QByteArray n = ThEnviaEmail::codificaCabecalho(nome);
        // A plain display name is quoted with its backslashes and quotes escaped: Ana "A" becomes
        // "Ana \"A\"" <address>. Encoded words go bare.
        if (!n.startsWith("=?"))
            n = '"' + n.replace('\\', "\\\\").replace('"', "\\\"") + '"';
        from = n + " <" + from + ">";
    }
    // The time is taken in UTC and written with +0000; QLocale::c() keeps the day and month names
    // in English.
    const QDateTime agora = Clock::get().now().toUTC();
    const QList<QByteArray> linhas{
        "Date: " + QLocale::c().toString(agora, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() + " +0000",
        "From: " + from,
        "To: " + destinos.join(QStringLiteral(", ")).toUtf8(),
        "Subject: " + ThEnviaEmail::codificaCabecalho(m.assunto),
        "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@"
            + origem.section('@', 1).toUtf8() + ">",
    };
    Lista headers;
    for (const QByteArray &h : linhas)
        headers.reset(curl_slist_append(headers.release(), h.constData()));
    // For SMTP, libcurl writes these lines as the message headers ahead of the MIME body.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    return headers;
}

// The text, then each attachment.
std::unique_ptr<curl_mime, CurlFree> corpo(CURL *c, const MensagemEmail &m)
{
    std::unique_ptr<curl_mime, CurlFree> mime(curl_mime_init(c));
    curl_mimepart *texto = curl_mime_addpart(mime.get());
    // The body lines are joined with CRLF, as SMTP text expects.
    const QByteArray conteudo = m.corpo.join(QStringLiteral("\r\n")).toUtf8();
    curl_mime_data(texto, conteudo.constData(), size_t(conteudo.size()));
    curl_mime_type(texto, "text/plain; charset=UTF-8");
    curl_mime_encoder(texto, "quoted-printable");
    for (const QString &anexo : m.anexos) {
        curl_mimepart *p = curl_mime_addpart(mime.get());
        const QByteArray caminho = QFile::encodeName(anexo);
        // The attachment's name goes through linha so a CR or LF in it cannot break the part
        // header.
        const QByteArray nomeArquivo = ThEnviaEmail::linha(QFileInfo(anexo).fileName()).toUtf8();
        // The file is read during the transfer; recusa only checked earlier that it was readable.
        curl_mime_filedata(p, caminho.constData());
        curl_mime_filename(p, nomeArquivo.constData());
        curl_mime_type(p, anexo.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? "application/pdf"
                                                                                    : "application/octet-stream");
        curl_mime_encoder(p, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    return mime;
}

} // namespace

ThEnviaEmail::Resultado ThEnviaEmail::envia(const MensagemEmail &m, QString *erro)
{
    auto falhou = [erro](const QString &texto, Resultado r = Resultado::Falhou) {
        if (erro)
            *erro = texto;
        return r;
    };
    QStringList destinos;
    // Validation comes before libcurl is touched, so a refused message never opens a connection.
    if (const QString r = recusa(m, destinos); !r.isEmpty())
        return falhou(r);

    inicia();
    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl)
        return falhou(QStringLiteral("libcurl"));
    CURL *c = curl.get();
    // libcurl writes its detailed message here; the buffer stays empty when it has none.
    char mensagemErro[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, mensagemErro);
    // rcpt, headers and mime must stay alive until curl_easy_perform returns, because the handle
    // points into them.
    const Lista rcpt = envelope(c, m, destinos);
    const Lista headers = cabecalhos(c, m, destinos);
    const auto mime = corpo(c, m);

    const CURLcode r = curl_easy_perform(c);
    // The buffer text is preferred; when it is empty, the generic text for the code is used
    // instead.
    if (r != CURLE_OK)
        return falhou(QString::fromUtf8(mensagemErro[0] ? mensagemErro : curl_easy_strerror(r)),
                      r == CURLE_USE_SSL_FAILED ? Resultado::SemCriptografia : Resultado::Falhou);
    return Resultado::Enviado;
}

// The whole sending happens during construction; enviado() reports the outcome afterwards.
ThEnviaEmail::ThEnviaEmail(const MensagemEmail &m)
{
    QString erro;
    const Resultado r = envia(m, &erro);
    m_enviado = r == Resultado::Enviado;
    if (m_enviado) {
        Dialogs::information(QStringLiteral("Email enviado com sucesso!"));
    } else {
        // The detailed reason goes only to the log; the operator sees one of the two fixed texts.
        qWarning("e-mail not sent: %s", qPrintable(erro));
        Dialogs::error(r == Resultado::SemCriptografia ? semCriptografia : falha);
    }
}
