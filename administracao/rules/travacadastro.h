#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace administracao {

// A lock of the server held while a registration checks that a number or code is
// free and saves it, so two stations cannot both find it free. The name is taken
// per database. Throws DbError when the lock does not come within a few seconds.
class TravaCadastro {
public:
    TravaCadastro(const QSqlDatabase &db, const QString &nome);
    ~TravaCadastro();
    TravaCadastro(const TravaCadastro &) = delete;
    TravaCadastro &operator=(const TravaCadastro &) = delete;

private:
    QSqlDatabase m_db;
    QString m_nome;
};

// Rows of `tabela` whose `campo` equals `valor`, leaving out the row whose `chave`
// is `id` when that is above 0 (the row being saved). Names are the caller's constants.
int contaOutros(const QSqlDatabase &db, const QString &tabela, const QString &campo, const QVariant &valor,
                const QString &chave, const QVariant &id);

} // namespace administracao
