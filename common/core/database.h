#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <stdexcept>
#include <utility>

// A refused statement or connection: the server's error number and text.
class DbError : public std::runtime_error {
public:
    DbError(int number, const QString &text, const QString &status = {});
    static DbError from(const QSqlError &e);

    int number() const { return m_number; }
    QString text() const { return m_text; }
    QString statusText() const { return m_status; }
    // Lost or refused connection: the unit in flight is gone with it (and a COMMIT
    // met by it has an unknown outcome: UnansweredCommit).
    bool isConnectionError() const;

private:
    int m_number;
    QString m_text;
    QString m_status;
};

// A COMMIT of written work whose answer never came (the connection dropped once it
// was sent): the server may have made the work durable or not.
class UnansweredCommit : public DbError {
public:
    explicit UnansweredCommit(const DbError &e) : DbError(e) {}
};

namespace Db {

struct Settings {
    QString host;
    int port = 0;
    QString database;
    QString user;
    QString password;
    QString socket; // a Unix socket instead of host and port, when set
};

enum class Mode {
    Main,       // the two main programs: commit off, read committed
    Autocommit, // bill monitor and ticket printer: every statement durable at once
};

// The session's sql_mode: strict, with the zero dates the schema's defaults use.
inline constexpr const char *sqlMode =
    "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION";

// Sets a connection up from `s` without opening it.
QSqlDatabase prepare(const QString &connectionName, const Settings &s, Mode mode);
// Opens it and applies the session settings of its mode. Throws DbError.
void open(QSqlDatabase &db, Mode mode);

using Binds = std::initializer_list<std::pair<const char *, QVariant>>;

// Runs `sql`: as a plain query without values, else as this connection's prepared
// statement for that text with the named values bound. Throws DbError.
QSqlQuery exec(const QSqlDatabase &db, const QString &sql, Binds binds = {});
QSqlQuery exec(const QSqlDatabase &db, const QString &sql, const QVariantMap &binds);
// First column of the first row, or an invalid QVariant without rows.
QVariant scalar(const QSqlDatabase &db, const QString &sql, Binds binds = {});
// Runs a prepared query that the caller bound. Throws DbError.
void run(QSqlQuery &q);

// Throws UnansweredCommit when the connection drops under the COMMIT of a unit that wrote.
void commit(const QSqlDatabase &db);
void rollback(const QSqlDatabase &db);
// Whether the connection may hold uncommitted writes or row locks: since its unit
// last ended it ran (or failed) a statement other than a plain read.
bool pendingWork(const QSqlDatabase &db);
// Milliseconds since the connection's unit last ended, or since it opened.
qint64 sinceUnitEnded(const QSqlDatabase &db);
// Rollback on the way out of a failed unit: a failure of its own is ignored, as a
// lost connection has dropped the unit already and the caller reports the first error.
void rollbackQuietly(const QSqlDatabase &db);

// A FLOAT money column as a select item that keeps its centavos: the client
// receives FLOAT values with six significant digits (a stored 12345.67 comes back
// as 12345.7), so readers of money select `cast(col as double) as col`.
inline QString dinheiro(const QString &column, const QString &alias = {})
{
    const QString name = alias.isEmpty() ? column.section('.', -1) : alias;
    return QStringLiteral("cast(%1 as double) as %2").arg(column, name);
}

// "`name`" with inner backquotes doubled: a name typed by the operator used as an identifier.
QString quoteIdentifier(const QString &name);
// A typed text as a LIKE pattern that matches it literally ("%", "_" and "\" escaped).
QString likeLiteral(const QString &text);

} // namespace Db
