#pragma once
#include "database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// The commands one connection sent to the server, as the server counts them for
// that session alone (the test programs share the server, so its global counters
// are not ours). Statements run, plain or prepared, count in Questions; preparing,
// resetting and closing a prepared statement are commands of their own. The
// counter's own reads are left out.
class SessionCommands {
public:
    explicit SessionCommands(const QSqlDatabase &db) : m_db(db) { restart(); }

    void restart() { m_start = read(); }
    // Every command since the start.
    qint64 count() { return read().all - m_start.all - 1; }
    // The UPDATE statements among them.
    qint64 updates() { return read().updates - m_start.updates; }
    // The COMMIT statements among them.
    qint64 commits() { return read().commits - m_start.commits; }
    // The table rows the server read for them: none when it answered every one from its query cache.
    qint64 rowsRead() { return read().rows - m_start.rows; }

private:
    struct Counts {
        qint64 all = 0;
        qint64 updates = 0;
        qint64 commits = 0;
        qint64 rows = 0;
    };
    Counts read()
    {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("show session status where variable_name in "
                                   "('Questions', 'Com_stmt_prepare', 'Com_stmt_reset', 'Com_stmt_close', 'Com_update', "
                                   "'Com_commit', 'Rows_read')")))
            throw DbError::from(q.lastError());
        Counts c;
        while (q.next()) {
            const QString nome = q.value(0).toString();
            (nome == QLatin1String("Com_update")   ? c.updates
             : nome == QLatin1String("Com_commit") ? c.commits
             : nome == QLatin1String("Rows_read")  ? c.rows
                                                   : c.all) += q.value(1).toLongLong();
        }
        return c;
    }

    QSqlDatabase m_db;
    Counts m_start;
};
