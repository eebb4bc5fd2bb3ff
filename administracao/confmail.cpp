/*
 * Reads and writes the single report e-mail settings row, with idmail 1. le fills a ConfMail from
 * that row. grava writes the value back, inserting the row the first time, and seals the password
 * before it reaches the database.
 */
#include "confmail.h"

#include "dados.h"
#include "database.h"
#include "mailsecret.h"

// When there is no row, the default value is returned with existe false, so a later grava inserts
// the row.
ConfMail ConfMail::le(const QSqlDatabase &db)
{
    ConfMail c;
    QSqlQuery q = Db::exec(db, QStringLiteral("select mailhost, mailusuario, mailsenha, mailorigem, mailnome, "
                                              "mailautenticar, maildestinatarios from confmail where idmail = 1"));
    if (!q.next())
        return c;
    c.existe = true;
    c.mailhost = q.value(0).toString();
    c.mailusuario = q.value(1).toString();
    c.mailsenha = q.value(2).toString();
    c.mailorigem = q.value(3).toString();
    c.mailnome = q.value(4).toString();
    // Only an exact "S" counts as true. Any other stored text reads as false.
    c.mailautenticar = q.value(5).toString() == QLatin1String("S");
    c.maildestinatarios = q.value(6).toString();
    return c;
}

void ConfMail::grava(const QSqlDatabase &db, const std::optional<QString> &novaSenha)
{
    // A typed password replaces the stored one. Without one, a stored password that is not empty
    // but is not yet sealed gets sealed now, so the row never keeps it in clear after a save.
    if (novaSenha)
        mailsenha = MailSecret().seal(*novaSenha);
    else if (!mailsenha.isEmpty() && !MailSecret::isSealed(mailsenha))
        mailsenha = MailSecret().seal(mailsenha);
    // The destinatarios text goes in unchanged. Its width is checked by the caller, which refuses
    // a longer text before this point.
    const QVariantMap v{{"host", cortaTexto(mailhost, 100)},
                        {"usuario", cortaTexto(mailusuario, 100)},
                        {"senha", mailsenha},
                        {"origem", cortaTexto(mailorigem, 100)},
                        {"nome", cortaTexto(mailnome, 100)},
                        {"autenticar", mailautenticar ? QStringLiteral("S") : QStringLiteral("N")},
                        {"destinatarios", maildestinatarios}};
    // existe tells whether le found the row, which decides between update and insert.
    if (existe) {
        Db::exec(db,
                 QStringLiteral("update confmail set mailhost = :host, mailusuario = :usuario, mailsenha = :senha, "
                                "mailorigem = :origem, mailnome = :nome, mailautenticar = :autenticar, "
                                "maildestinatarios = :destinatarios where idmail = 1"),
                 v);
    } else {
        Db::exec(db,
                 QStringLiteral("insert into confmail (idmail, mailhost, mailusuario, mailsenha, mailorigem, mailnome, "
                                "mailautenticar, maildestinatarios) values (1, :host, :usuario, :senha, :origem, :nome, "
                                ":autenticar, :destinatarios)"),
                 v);
        // A second grava on the same value then updates the row instead of inserting a duplicate.
        existe = true;
    }
}
