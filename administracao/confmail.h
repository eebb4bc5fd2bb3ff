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

    static ConfMail le(const QSqlDatabase &db);
    // Writes the row, inserting it with idmail 1 the first time. A typed password
    // is sealed first; nullopt keeps the stored one. Does not commit.
    void grava(const QSqlDatabase &db, const std::optional<QString> &novaSenha);
};
