#pragma once
#include <QSqlDatabase>
#include <QVariant>

namespace administracao {

// The products a dish uses, whose stock a sale of the dish lowers.
namespace ItensPrato {
// A dish holds a product once: its row takes the new quantity, else one is added. Does not commit.
void grava(const QSqlDatabase &db, const QVariant &prato, const QVariant &produto, int quantidade);
// Does not commit.
void exclui(const QSqlDatabase &db, const QVariant &prato, const QVariant &produto);
} // namespace ItensPrato

} // namespace administracao
