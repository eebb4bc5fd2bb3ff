#pragma once
#include "eventocadastro.h"
#include "travacadastro.h"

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

} // namespace administracao
