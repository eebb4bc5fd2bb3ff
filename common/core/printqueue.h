#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The print queue `impressao` that the ticket printer drains, one printed line a row.
namespace PrintQueue {

// The width of `impressao.texto`; longer lines are cut to it.
inline constexpr int larguraLinha = 200;

// Queues one document. Its lines go in one statement, so they take consecutive
// keys and no other station's lines fall between them; the caller commits, and
// the document reaches the printer whole at that commit. Throws DbError.
void GravaImpressao(const QSqlDatabase &db, const QStringList &linhas);

} // namespace PrintQueue
