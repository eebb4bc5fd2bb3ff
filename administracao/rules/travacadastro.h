#pragma once
#include "recusa.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace administracao {

// A lock of the server held while a registration checks that a number or code is
// free and saves it, so two stations cannot both find it free. The name is taken
// per database. Throws Recusada when the lock does not come within a few seconds.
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

// Saves a registration whose value must be unique: under the lock `trava`,
// `confere` gives the refusal of a value another row holds; when it gives none,
// `salva` runs, the lock held until it has committed. A refusal comes back with
// the lock let go and nothing saved, for the caller to show.
std::optional<Recusa> gravaUnico(const QSqlDatabase &db, const QString &trava,
                                 const std::function<std::optional<Recusa>()> &confere,
                                 const std::function<void()> &salva);

// The refusal of `confere` when another row of `tabela` has `valor` in `campo`: a
// warning with `texto`.
std::optional<Recusa> recusaRepetido(const QSqlDatabase &db, const QString &tabela, const QString &campo,
                                     const QVariant &valor, const QString &chave, const QVariant &id,
                                     const QString &texto);

} // namespace administracao
