#pragma once
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The settings row of the report e-mail (confmail, idmail 1). The password
// stays sealed (MailSecret) in the row and in this value.
struct ConfMail {
    bool existe = false;
    QString mailhost;
    QString mailusuario;
    QString mailsenha; // as stored: sealed
    QString mailorigem;
    QString mailnome;
    bool mailautenticar = false;
    QString maildestinatarios;

    // The width of maildestinatarios: a longer text is refused, never cut.
    static constexpr int larguraDestinatarios = 100;

    static ConfMail le(const QSqlDatabase &db);
    // Writes the row, inserting it with idmail 1 the first time. A typed password
    // is sealed first; nullopt keeps the stored one, sealing it when an older
    // database kept it in clear. Does not commit. Throws MailSecret::Error.
    void grava(const QSqlDatabase &db, const std::optional<QString> &novaSenha);
};
