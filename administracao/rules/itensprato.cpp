/*
 * Stores and removes the products of a dish in itenspratos, keeping one row per dish and product
 * pair.
 */
#include "itensprato.h"

#include "database.h"

namespace administracao {

namespace ItensPrato {

void grava(const QSqlDatabase &db, const QVariant &prato, const QVariant &produto, int quantidade)
{
    const Db::Binds b = {{"p", prato}, {"q", produto}, {"n", quantidade}};
    // Counts before writing, so a second grava for the same pair updates its quantity instead of
    // adding a row; writing 2 and then 5 leaves 5.
    if (Db::scalar(db, "SELECT COUNT(*) FROM itenspratos WHERE prato = :p AND produto = :q", b).toInt() > 0)
        Db::exec(db, "UPDATE itenspratos SET quantidade = :n WHERE prato = :p AND produto = :q", b);
    else
        Db::exec(db, "INSERT INTO itenspratos (prato, produto, quantidade) VALUES (:p, :q, :n)", b);
}

void exclui(const QSqlDatabase &db, const QVariant &prato, const QVariant &produto)
{
    Db::exec(db, "DELETE FROM itenspratos WHERE prato = :p AND produto = :q", {{"p", prato}, {"q", produto}});
}

} // namespace ItensPrato

} // namespace administracao
