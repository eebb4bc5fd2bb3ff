#pragma once
#include "database.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A private database for one test program, made with the suite's own creation
// routine on the server that scripts/db started. Named after the test and its
// process, so test programs run in parallel. Fails loudly (qFatal) when the
// server cannot be reached: no test is skipped silently.
class TestDb {
public:
    // `tag` names the database (letters, digits, "_"). `create` false: only the
    // server settings, no database (for tests of the creation itself).
    explicit TestDb(const QString &tag, bool create = true);
    ~TestDb();

    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;

    QString name() const { return m_name; }
    // Host, port, user and password of the private server; `database` empty.
    static Db::Settings server();
    Db::Settings settings() const;
    // The server's administrator, through its socket: for what the stations' user
    // may not do (accounts of its own, the server's list of waiting transactions).
    static Db::Settings administrator();

    // The main connection (commit off, read committed), as the main programs use.
    QSqlDatabase db() const;
    // Another station on the same database, opened on first use.
    QSqlDatabase second(Db::Mode mode = Db::Mode::Main);
    // A connection under `connectionName` with the given mode (opened on first use).
    QSqlDatabase connection(const QString &connectionName, Db::Mode mode);

    // A connection of the administrator (automatic commit), opened on first use.
    QSqlDatabase admin();

    // The first column of every row of `sql`, as another station sees the committed data.
    QStringList committed(const QString &sql);

    // Empties the given tables (and commits) so a case starts from a known state.
    void truncate(const QStringList &tables);
    // Drops and creates the database again with the default rows.
    void recreate();

    // The stored form of an operator's password for the test's rows: hashed once per
    // program and text, as each hash costs a good fraction of a second of CPU.
    static QString passwordHash(const QString &typed);

    // Writes [BANCO] of a sistema.ini (Base64 credentials) that points at this database.
    void writeSettings(const QString &iniPath) const;

private:
    QString m_name;
    QString m_conn;
    QStringList m_extra;
};
