#include "database.h"
#include "unitlock.h"

#include <QHash>
#include <QMutex>
#include <QSqlError>

DbError::DbError(int number, const QString &text, const QString &status)
    : std::runtime_error(text.toStdString()), m_number(number), m_text(text), m_status(status)
{
}

DbError DbError::from(const QSqlError &e)
{
    bool ok = false;
    int n = e.nativeErrorCode().toInt(&ok);
    QString text = e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
    return DbError(ok ? n : -1, text, e.driverText());
}

bool DbError::isConnectionError() const
{
    return m_number == 2002 || m_number == 2003 || m_number == 2006 || m_number == 2013 || m_number == 2055;
}

namespace Db {

QSqlDatabase prepare(const QString &connectionName, const Settings &s, Mode mode)
{
    QSqlDatabase db = QSqlDatabase::contains(connectionName) ? QSqlDatabase::database(connectionName, false)
                                                             : QSqlDatabase::addDatabase("QMYSQL", connectionName);
    db.setHostName(s.host.compare("localhost", Qt::CaseInsensitive) == 0 && s.socket.isEmpty() ? "127.0.0.1" : s.host);
    db.setPort(s.port > 0 ? s.port : 3306);
    db.setDatabaseName(s.database);
    db.setUserName(s.user);
    db.setPassword(s.password);
    QString opts = mode == Mode::Main
        ? "MYSQL_OPT_CONNECT_TIMEOUT=10;MYSQL_OPT_READ_TIMEOUT=60;MYSQL_OPT_WRITE_TIMEOUT=60"
        : "MYSQL_OPT_CONNECT_TIMEOUT=3;MYSQL_OPT_READ_TIMEOUT=10;MYSQL_OPT_WRITE_TIMEOUT=10";
    if (!s.socket.isEmpty())
        opts += ";UNIX_SOCKET=" + s.socket;
    db.setConnectOptions(opts);
    return db;
}

void open(QSqlDatabase &db, Mode mode)
{
    if (!db.open())
        throw DbError::from(db.lastError());
    QStringList session = {
        "SET NAMES utf8mb4",
        "SET SESSION time_zone = 'SYSTEM'",
        QStringLiteral("SET SESSION sql_mode = '%1'").arg(sqlMode),
    };
    if (mode == Mode::Main) {
        session << "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED" << "SET autocommit = 0";
    } else {
        session << "SET autocommit = 1" << "SET SESSION innodb_lock_wait_timeout = 3";
    }
    for (const QString &sql : session) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            DbError e = DbError::from(q.lastError());
            db.close();
            throw e;
        }
    }
}

void run(QSqlQuery &q)
{
    if (!q.exec())
        throw DbError::from(q.lastError());
}

QSqlQuery exec(const QSqlDatabase &db, const QString &sql, Binds binds)
{
    QSqlQuery q(db);
    if (binds.size() == 0) {
        if (!q.exec(sql))
            throw DbError::from(q.lastError());
        return q;
    }
    if (!q.prepare(sql))
        throw DbError::from(q.lastError());
    for (const auto &[name, value] : binds)
        q.bindValue(QString::fromLatin1(name).startsWith(':') ? QString::fromLatin1(name) : ":" + QString::fromLatin1(name), value);
    run(q);
    return q;
}

QSqlQuery exec(const QSqlDatabase &db, const QString &sql, const QVariantMap &binds)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw DbError::from(q.lastError());
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bindValue(it.key().startsWith(':') ? it.key() : ":" + it.key(), it.value());
    run(q);
    return q;
}

QVariant scalar(const QSqlDatabase &db, const QString &sql, Binds binds)
{
    QSqlQuery q = exec(db, sql, binds);
    return q.next() ? q.value(0) : QVariant();
}

namespace {
// The named locks each connection holds until its unit of work ends.
QMutex heldMutex;
QHash<QString, QStringList> held;

void releaseHeld(const QSqlDatabase &db)
{
    QStringList names;
    {
        QMutexLocker l(&heldMutex);
        names = held.take(db.connectionName());
    }
    for (const QString &n : names) {
        try {
            exec(db, "DO RELEASE_LOCK(CONCAT(DATABASE(), '.', :n))", {{"n", n}});
        } catch (const DbError &) {
            // A lost connection has let it go already.
        }
    }
}

// Ends the unit with `sql`, then lets its named locks go whatever the outcome.
void endUnit(const QSqlDatabase &db, const char *sql)
{
    try {
        exec(db, sql);
    } catch (...) {
        releaseHeld(db);
        throw;
    }
    releaseHeld(db);
}
} // namespace

void commit(const QSqlDatabase &db) { endUnit(db, "COMMIT"); }
void rollback(const QSqlDatabase &db) { endUnit(db, "ROLLBACK"); }

void lockUntilEnd(const QSqlDatabase &db, const QString &name)
{
    // Taken twice by one session it is held twice, and released as many times.
    const QVariant got = scalar(db, "SELECT GET_LOCK(CONCAT(DATABASE(), '.', :n), @@innodb_lock_wait_timeout)",
                                {{"n", name}});
    if (got.isNull() || got.toInt() != 1)
        throw DbError(1205, QStringLiteral("Lock wait timeout exceeded; try restarting transaction"));
    QMutexLocker l(&heldMutex);
    held[db.connectionName()] << name;
}

void rollbackQuietly(const QSqlDatabase &db)
{
    try {
        rollback(db);
    } catch (const DbError &) {
    }
}

QString quoteIdentifier(const QString &name)
{
    return '`' + QString(name).replace('`', "``") + '`';
}

QString likeLiteral(const QString &text)
{
    QString t = text;
    t.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
    return t;
}

} // namespace Db
