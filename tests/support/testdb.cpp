#include "testdb.h"

#include "base64.h"
#include "inifile.h"
#include "password.h"
#include "schema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdlib>
#include <unistd.h>

Db::Settings TestDb::server()
{
    const QString path = qEnvironmentVariable("MOTEL_TEST_DB_CONFIG");
    if (path.isEmpty() || !QFileInfo::exists(path))
        qFatal("The private test database is not running (no connection file at '%s'). "
               "Start it with scripts/db start, or run scripts/test.", qPrintable(path));
    QSettings ini(path, QSettings::IniFormat);
    Db::Settings s;
    s.host = ini.value("BANCO/HOSTNAME").toString();
    s.port = ini.value("BANCO/PORTA").toInt();
    s.user = ini.value("BANCO/USER").toString();
    s.password = ini.value("BANCO/PASSWORD").toString();
    return s;
}

Db::Settings TestDb::administrator()
{
    const QString path = qEnvironmentVariable("MOTEL_TEST_DB_CONFIG");
    Db::Settings s;
    s.socket = QSettings(path, QSettings::IniFormat).value("BANCO/SOCKET").toString();
    // The server's own accounts for the user who started it, known by the socket's peer.
    const QByteArray user = qgetenv("USER");
    s.user = ::getuid() == 0 || user.isEmpty() ? QStringLiteral("root") : QString::fromLocal8Bit(user);
    return s;
}

static void dropAndCreate(const QString &name, bool withDatabase)
{
    Db::Settings s = TestDb::server();
    const QString admin = "testdb_admin_" + name;
    {
        QSqlDatabase db = Db::prepare(admin, s, Db::Mode::Autocommit);
        try {
            Db::open(db, Db::Mode::Autocommit);
        } catch (const DbError &e) {
            qFatal("Cannot reach the private test database: %d %s", e.number(), qPrintable(e.text()));
        }
        Db::exec(db, "DROP DATABASE IF EXISTS " + Db::quoteIdentifier(name));
        db.close();
        if (withDatabase)
            Schema::createDatabase(db, Db::Mode::Autocommit, name, Password::initialAdministrator());
        db.close();
    }
    QSqlDatabase::removeDatabase(admin);
}

TestDb::TestDb(const QString &tag, bool create)
{
    // "motel" first: the stations' user of the private server reaches only such databases.
    m_name = QStringLiteral("motel_t_%1_%2").arg(tag).arg(QCoreApplication::applicationPid()).left(60);
    m_conn = "testdb_" + m_name;
    try {
        dropAndCreate(m_name, create);
    } catch (const DbError &e) {
        qFatal("Cannot create the test database %s: %d %s", qPrintable(m_name), e.number(), qPrintable(e.text()));
    }
    if (create) {
        QSqlDatabase db = Db::prepare(m_conn, settings(), Db::Mode::Main);
        Db::open(db, Db::Mode::Main);
    }
}

TestDb::~TestDb()
{
    for (const QString &c : std::as_const(m_extra)) {
        QSqlDatabase::database(c, false).close();
        QSqlDatabase::removeDatabase(c);
    }
    if (QSqlDatabase::contains(m_conn)) {
        QSqlDatabase::database(m_conn, false).close();
        QSqlDatabase::removeDatabase(m_conn);
    }
    if (qEnvironmentVariableIsSet("MOTEL_TEST_KEEP_DB"))
        return;
    try {
        dropAndCreate(m_name, false);
    } catch (...) {
    }
}

Db::Settings TestDb::settings() const
{
    Db::Settings s = server();
    s.database = m_name;
    return s;
}

QSqlDatabase TestDb::db() const { return QSqlDatabase::database(m_conn, false); }

QSqlDatabase TestDb::connection(const QString &connectionName, Db::Mode mode)
{
    if (!QSqlDatabase::contains(connectionName)) {
        QSqlDatabase db = Db::prepare(connectionName, settings(), mode);
        Db::open(db, mode);
        m_extra << connectionName;
    }
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isOpen())
        Db::open(db, mode);
    return db;
}

QSqlDatabase TestDb::admin()
{
    const QString name = m_conn + "_admin";
    if (!QSqlDatabase::contains(name)) {
        QSqlDatabase db = Db::prepare(name, administrator(), Db::Mode::Autocommit);
        Db::open(db, Db::Mode::Autocommit);
        m_extra << name;
    }
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isOpen())
        Db::open(db, Db::Mode::Autocommit);
    return db;
}

QSqlDatabase TestDb::second(Db::Mode mode) { return connection(m_conn + "_second", mode); }

QStringList TestDb::committed(const QString &sql)
{
    QStringList r;
    QSqlQuery q = Db::exec(second(), sql);
    while (q.next())
        r << q.value(0).toString();
    Db::commit(second());
    return r;
}

void TestDb::truncate(const QStringList &tables)
{
    for (const QString &t : tables)
        Db::exec(db(), "DELETE FROM " + Db::quoteIdentifier(t));
    Db::commit(db());
}

void TestDb::recreate()
{
    for (const QString &c : std::as_const(m_extra))
        QSqlDatabase::database(c, false).close();
    db().close();
    dropAndCreate(m_name, true);
    QSqlDatabase d = db();
    Db::open(d, Db::Mode::Main);
}

QString TestDb::passwordHash(const QString &typed)
{
    static QHash<QString, QString> feitos;
    auto it = feitos.find(typed);
    if (it == feitos.end())
        it = feitos.insert(typed, Password::hash(typed));
    return *it;
}

void TestDb::writeSettings(const QString &iniPath) const
{
    const Db::Settings s = settings();
    IniFile ini(iniPath);
    ini.writeString("BANCO", "HOSTNAME", s.host);
    ini.writeString("BANCO", "DATABASE", s.database);
    ini.writeString("BANCO", "PORTA", QString::number(s.port));
    ini.writeString("BANCO", "USER", CodificaBase64(s.user));
    ini.writeString("BANCO", "PASSWORD", CodificaBase64(s.password));
}
