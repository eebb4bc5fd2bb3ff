#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QValidator>

class QLineEdit;

namespace administracao {

// What an edit of the registration windows lets through: only the characters of
// `permitidos` (a regular-expression class such as "0-9,"; empty: any), at most
// `maximo` of them, in capitals when `maiusculas`. Texts the window sets itself pass.
class FiltroEdicao : public QValidator {
public:
    FiltroEdicao(QObject *parent, const QString &permitidos, int maximo, bool maiusculas = false);
    State validate(QString &input, int &pos) const override;

private:
    QString m_permitidos;
    int m_maximo;
    bool m_maiusculas;
};

// Installs a FiltroEdicao on `edit`.
void filtra(QLineEdit *edit, const QString &permitidos, int maximo, bool maiusculas = false);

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

// The registration event of the owner's windows (type "E", code "23"), with the
// logged-in operator. Does not commit.
void gravaEventoCadastro(const QString &descricao);

} // namespace administracao
