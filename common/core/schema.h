#pragma once
#include "database.h"

#include <QStringList>
#include <functional>

// The database of the suite: its 43 tables, the default rows and the upgrade of
// an existing database. The connection dialog, the set-up script and the tests
// all create databases through here.
namespace Schema {

// Splits a script into statements at ";" outside quotes and comments; a
// "DELIMITER xx" line changes the separator, so a procedure body stays whole.
QStringList splitStatements(const QString &script);

// Runs each statement of a script on `db`; `binds` fills named values (":name").
// `afterStatement` runs after each statement.
void runScript(const QSqlDatabase &db, const QString &script, const QVariantMap &binds = {},
               const std::function<void()> &afterStatement = {});

QString creationScript();
QString defaultsScript();

void createTables(const QSqlDatabase &db, const std::function<void()> &afterTable = {});
void insertDefaults(const QSqlDatabase &db, const QString &initialPassword,
                    const std::function<void()> &afterRow = {});
// Brings an existing database up to date without touching its rows; safe to run
// any number of times.
void upgrade(const QSqlDatabase &db);

// A failure while creating a database; `inDefaults` tells that the tables were
// made and a default row was refused.
class CreationError : public DbError {
public:
    CreationError(const DbError &e, bool inDefaults) : DbError(e), m_inDefaults(inDefaults) {}
    bool inDefaults() const { return m_inDefaults; }

private:
    bool m_inDefaults;
};

// The tables of the creation script that the database of `db` lacks.
QStringList missingTables(const QSqlDatabase &db);

// Creates database `name` on the server of `db` (which holds host, port, user and
// password): creates it (utf8mb4) over a connection of its own to the server,
// connects `db` to it, runs the tables and the default rows, and commits. `db` is
// left connected to the new database. On any failure `db` is closed, the database
// this call created is dropped again over the server connection and CreationError
// is thrown (number 0 for a failure that is not the server's). `step` runs after
// each step: "database" (created, `db` connected to it), "table" (each statement
// of the creation script), "tables", "default" (each default row), "defaults".
//
// A creation whose process is killed half-way cannot drop what it made. With
// `marked` the database carries a mark from its CREATE on, which stays until
// unmark(): a database with the mark is one whose creation never came to its end.
void createDatabase(QSqlDatabase &db, Db::Mode mode, const QString &name, const QString &initialPassword,
                    const std::function<void(const QString &step)> &step = {}, bool marked = false);
// Whether the database that `db` is connected to carries the mark of createDatabase.
bool isMarked(const QSqlDatabase &db);
// Takes the mark away from the database that `db` is connected to: its creation is whole.
void unmark(const QSqlDatabase &db);

} // namespace Schema
