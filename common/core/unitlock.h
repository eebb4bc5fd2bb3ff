#pragma once
#include <QSqlDatabase>
#include <QString>

namespace Db {

// A named lock of the server, for this database, held until the unit of work of
// `db` ends: Db::commit and Db::rollback let it go. It serialises writers that
// share no row without taking a row another writer needs. Waits as long as a row
// lock would; throws DbError 1205 when the wait runs out.
void lockUntilEnd(const QSqlDatabase &db, const QString &name);

} // namespace Db
