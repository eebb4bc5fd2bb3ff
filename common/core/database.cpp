#include "database.h"
#include "unitlock.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <memory>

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

namespace {

// A statement prepared once on a connection and run again with new values. While
// a caller still holds the rows of its last run it is lent out, and a run of the
// same text meanwhile prepares a statement of its own.
struct Prepared {
    QSqlQuery query;
    bool lent = false;
    quint64 lastUse = 0;
};

// The prepared statements of one connection. It lives as long as the connection's
// driver and is emptied whenever the connection opens again or drops: a prepared
// statement belongs to the session that prepared it.
class StatementCache : public QObject {
public:
    explicit StatementCache(QSqlDriver *driver) : QObject(driver) { setObjectName(name()); }
    static QString name() { return QStringLiteral("motel-statement-cache"); }

    static StatementCache *of(const QSqlDatabase &db, bool create)
    {
        QSqlDriver *driver = db.driver();
        // A connection used away from its own thread keeps to one-off statements.
        if (!driver || driver->thread() != QThread::currentThread())
            return nullptr;
        auto *cache = driver->findChild<StatementCache *>(name(), Qt::FindDirectChildrenOnly);
        if (!cache && create)
            cache = new StatementCache(driver);
        return cache;
    }

    // The statement of `sql`, prepared when it is new; nullptr while it is lent out.
    std::shared_ptr<Prepared> take(const QSqlDatabase &db, const QString &sql)
    {
        std::shared_ptr<Prepared> &p = m_statements[sql];
        if (p && p->lent)
            return nullptr;
        if (!p) {
            auto fresh = std::make_shared<Prepared>();
            fresh->query = QSqlQuery(db);
            if (!fresh->query.prepare(sql)) {
                const DbError e = DbError::from(fresh->query.lastError());
                m_statements.remove(sql);
                if (e.isConnectionError())
                    clear();
                throw e;
            }
            p = fresh;
            evict();
        }
        p->lastUse = ++m_clock;
        return p;
    }
    void clear() { m_statements.clear(); }

private:
    // The server counts every prepared statement of every session against one
    // limit, so each connection keeps only the ones it used last.
    void evict()
    {
        constexpr int limit = 100;
        while (m_statements.size() > limit) {
            auto oldest = m_statements.end();
            for (auto it = m_statements.begin(); it != m_statements.end(); ++it)
                if (!it.value()->lent && (oldest == m_statements.end() || it.value()->lastUse < oldest.value()->lastUse))
                    oldest = it;
            if (oldest == m_statements.end())
                return;
            m_statements.erase(oldest);
        }
    }

    QHash<QString, std::shared_ptr<Prepared>> m_statements;
    quint64 m_clock = 0;
};

void forgetStatements(const QSqlDatabase &db)
{
    if (StatementCache *cache = StatementCache::of(db, false))
        cache->clear();
}

// Whether the connection's unit may hold writes or locks, kept on its driver
// like the statements: a new session starts with nothing pending.
const char *const pendingProperty = "motel-pending-work";

void setPending(const QSqlDriver *driver, bool pending)
{
    if (driver)
        const_cast<QSqlDriver *>(driver)->setProperty(pendingProperty, pending);
}

// When the connection's unit last ended (ms on one monotonic clock of the
// process), kept on its driver too.
const char *const endedProperty = "motel-unit-ended";

qint64 monotonicMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

void setUnitEnded(const QSqlDriver *driver)
{
    if (driver)
        const_cast<QSqlDriver *>(driver)->setProperty(endedProperty, monotonicMs());
}

// A statement that ran and returned rows without locking them leaves nothing
// to commit; anything else (a write, a locking read, a failure) may.
bool noteRun(const QSqlQuery &q, bool ok)
{
    static const QRegularExpression locks(QStringLiteral("\\b(for\\s+update|lock\\s+in\\s+share\\s+mode|get_lock)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!ok || !q.isSelect() || q.lastQuery().contains(locks))
        setPending(q.driver(), true);
    return ok;
}

// The rows of a cached statement's run, as the caller's query reads them; the
// statement is handed back when the caller's last copy of the query goes or
// finishes. Used again for another statement, the query runs it on its own.
class LentResult : public QSqlResult {
public:
    explicit LentResult(std::shared_ptr<Prepared> p) : QSqlResult(p->query.driver()), m_prepared(std::move(p))
    {
        m_prepared->lent = true;
        m_q = &m_prepared->query;
        setQuery(m_q->lastQuery());
        setSelect(m_q->isSelect());
        setActive(m_q->isActive());
        setAt(QSql::BeforeFirstRow);
        if (m_q->isSelect())
            m_record = m_q->record();
    }
    ~LentResult() override { giveBack(); }

protected:
    QVariant data(int i) override { return m_q ? m_q->value(i) : QVariant(); }
    bool isNull(int i) override { return !m_q || m_q->isNull(i); }
    bool fetch(int i) override { return moved(m_q && m_q->seek(i)); }
    bool fetchFirst() override { return moved(m_q && m_q->first()); }
    bool fetchLast() override { return moved(m_q && m_q->last()); }
    bool fetchNext() override { return moved(m_q && m_q->next()); }
    bool fetchPrevious() override { return moved(m_q && m_q->previous()); }
    int size() override { return m_q ? m_q->size() : -1; }
    int numRowsAffected() override { return m_q ? m_q->numRowsAffected() : -1; }
    QVariant lastInsertId() const override { return m_q ? m_q->lastInsertId() : QVariant(); }
    QSqlRecord record() const override { return m_own ? m_q->record() : m_record; }
    void detachFromResultSet() override { giveBack(); }

    bool reset(const QString &sql) override
    {
        ownQuery();
        return ran(m_q->exec(sql));
    }
    bool savePrepare(const QString &sql) override
    {
        ownQuery();
        if (!m_q->prepare(sql)) {
            setLastError(m_q->lastError());
            return false;
        }
        return true;
    }
    void bindValue(int pos, const QVariant &v, QSql::ParamType t) override
    {
        if (m_own)
            m_q->bindValue(pos, v, t);
    }
    void bindValue(const QString &name, const QVariant &v, QSql::ParamType t) override
    {
        if (m_own)
            m_q->bindValue(name, v, t);
    }
    bool exec() override { return m_own && ran(m_q->exec()); }

private:
    bool moved(bool ok)
    {
        if (ok)
            setAt(m_q->at());
        return ok;
    }
    bool ran(bool ok)
    {
        setLastError(m_q->lastError());
        setSelect(m_q->isSelect());
        setActive(ok);
        setAt(QSql::BeforeFirstRow);
        return ok;
    }
    void ownQuery()
    {
        giveBack();
        if (!m_own) {
            m_own = std::make_unique<QSqlQuery>(driver()->createResult());
            m_q = m_own.get();
        }
    }
    void giveBack()
    {
        if (!m_prepared)
            return;
        // Its rows are let go at once; the statement stays prepared for the next run.
        m_prepared->query.finish();
        m_prepared->lent = false;
        m_prepared.reset();
        if (!m_own)
            m_q = nullptr;
    }

    std::shared_ptr<Prepared> m_prepared;
    std::unique_ptr<QSqlQuery> m_own;
    QSqlQuery *m_q = nullptr;
    QSqlRecord m_record;
};

} // namespace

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
    forgetStatements(db);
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
    setPending(db.driver(), false);
    setUnitEnded(db.driver());
}

void run(QSqlQuery &q)
{
    if (!noteRun(q, q.exec()))
        throw DbError::from(q.lastError());
}

namespace {
// A statement with values runs on the connection's prepared statement of that
// text: prepared on its first run, then only executed. Statements without values
// go as plain queries (one command each).
template <class Bind> QSqlQuery runPrepared(const QSqlDatabase &db, const QString &sql, Bind bind)
{
    StatementCache *cache = StatementCache::of(db, true);
    std::shared_ptr<Prepared> p = cache ? cache->take(db, sql) : nullptr;
    if (!p) {
        // The same text is still being read by a caller: a statement of its own.
        QSqlQuery q(db);
        if (!q.prepare(sql))
            throw DbError::from(q.lastError());
        bind(q);
        run(q);
        return q;
    }
    QSqlQuery &q = p->query;
    // A value the caller leaves out is NULL, as on a new statement, not the last run's.
    for (int i = 0; i < int(q.boundValues().size()); ++i)
        q.bindValue(i, QVariant());
    bind(q);
    if (!noteRun(q, q.exec())) {
        const DbError e = DbError::from(q.lastError());
        if (e.isConnectionError())
            cache->clear();
        throw e;
    }
    return QSqlQuery(new LentResult(std::move(p)));
}

QString placeholder(const QString &name) { return name.startsWith(':') ? name : ":" + name; }
} // namespace

QSqlQuery exec(const QSqlDatabase &db, const QString &sql, Binds binds)
{
    if (binds.size() == 0) {
        QSqlQuery q(db);
        if (!noteRun(q, q.exec(sql)))
            throw DbError::from(q.lastError());
        return q;
    }
    return runPrepared(db, sql, [&](QSqlQuery &q) {
        for (const auto &[name, value] : binds)
            q.bindValue(placeholder(QString::fromLatin1(name)), value);
    });
}

QSqlQuery exec(const QSqlDatabase &db, const QString &sql, const QVariantMap &binds)
{
    return runPrepared(db, sql, [&](QSqlQuery &q) {
        for (auto it = binds.begin(); it != binds.end(); ++it)
            q.bindValue(placeholder(it.key()), it.value());
    });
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
    setPending(db.driver(), false);
    setUnitEnded(db.driver());
}
} // namespace

void commit(const QSqlDatabase &db)
{
    const bool escrita = pendingWork(db);
    try {
        endUnit(db, "COMMIT");
    } catch (const DbError &e) {
        // Sent or not, a lost COMMIT may have reached the server: its outcome is unknown.
        if (escrita && e.isConnectionError())
            throw UnansweredCommit(e);
        throw;
    }
}
void rollback(const QSqlDatabase &db) { endUnit(db, "ROLLBACK"); }

bool pendingWork(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    return driver && driver->property(pendingProperty).toBool();
}

qint64 sinceUnitEnded(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    return driver ? monotonicMs() - driver->property(endedProperty).toLongLong() : 0;
}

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
