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
void runScript(const QSqlDatabase &db, const QString &script, const QVariantMap &binds = {});

QString creationScript();
QString defaultsScript();

void createTables(const QSqlDatabase &db);
void insertDefaults(const QSqlDatabase &db, const QString &initialPassword);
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
// is thrown (number 0 for a failure that is not the server's). `afterTables` runs
// between the two scripts.
void createDatabase(QSqlDatabase &db, Db::Mode mode, const QString &name, const QString &initialPassword,
                    const std::function<void()> &afterTables = {});

} // namespace Schema
