// Creates the database named in a station's sistema.ini, or brings an existing
// one up to date; used by the set-up scripts.
//   motel-criabanco <sistema.ini> [<script>]
// A new database also gets the rows of <script> (the demo motel) before its
// creation counts as done. A creation that did not come to its end (the routine
// killed half-way: Ctrl+C in scripts/run) leaves its database marked, and the
// next call drops that database and creates it again; a database without the
// mark is never dropped.
// MOTEL_CREATION_HOLD=<step> holds the creation after the first time it reaches
// <step> (see Schema::createDatabase, and "script", "commit") until the routine
// is killed: the tests interrupt it there.
#include "database.h"
#include "dbcredentials.h"
#include "inifile.h"
#include "password.h"
#include "schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <unistd.h>

namespace {
void reached(const QString &step)
{
    static const QString hold = qEnvironmentVariable("MOTEL_CREATION_HOLD");
    static bool held = false;
    if (held || step != hold)
        return;
    held = true;
    QTextStream(stderr) << "held at " << step << Qt::endl;
    for (;;)
        pause();
}

// Creates database `name` with the rows of `script` (when given), marked until
// the whole of it is committed.
void create(QSqlDatabase &db, const QString &name, const QString &script)
{
    Schema::createDatabase(db, Db::Mode::Main, name, Password::initialAdministrator(), reached, true);
    if (!script.isEmpty()) {
        QFile f(script);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(0, QStringLiteral("cannot read %1: %2").arg(script, f.errorString()));
        Schema::runScript(db, QString::fromUtf8(f.readAll()));
        reached(QStringLiteral("script"));
        Db::commit(db);
    }
    reached(QStringLiteral("commit"));
    Schema::unmark(db);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr), out(stdout);
    if (argc != 2 && argc != 3) {
        err << "usage: motel-criabanco <sistema.ini> [<script>]\n";
        return 2;
    }
    IniFile ini(QString::fromLocal8Bit(argv[1]));
    const QString script = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    Db::Settings s;
    s.host = ini.readString("BANCO", "HOSTNAME");
    s.port = ini.readInteger("BANCO", "PORTA", 0);
    try {
        readDbCredentials(ini, s);
    } catch (const CredentialsError &e) {
        err << e.text() << "\n";
        return 2;
    }
    const QString name = ini.readString("BANCO", "DATABASE");
    if (s.host.isEmpty() || name.isEmpty()) {
        err << "the settings name no server or database\n";
        return 2;
    }
    s.database = name;
    QSqlDatabase db = Db::prepare("criabanco", s, Db::Mode::Main);
    try {
        Db::open(db, Db::Mode::Main);
        if (Schema::isMarked(db)) {
            out << "the creation of database " << name << " was interrupted: it is made again\n";
            out.flush();
            Db::exec(db, "DROP DATABASE " + Db::quoteIdentifier(name));
        } else {
            // A database without the suite's tables is no database of ours to upgrade.
            const QStringList missing = Schema::missingTables(db);
            if (!missing.isEmpty()) {
                err << "the database " << name << " lacks the tables " << missing.join(", ") << "\n";
                return 1;
            }
            Schema::upgrade(db);
            Db::commit(db);
            out << "database " << name << " is up to date\n";
            return 0;
        }
    } catch (const DbError &e) {
        if (e.number() != 1049) {
            err << "cannot connect: " << e.number() << " " << e.text() << "\n";
            return 1;
        }
    }
    try {
        create(db, name, script);
    } catch (const DbError &e) {
        err << "cannot create the database: " << e.number() << " " << e.text() << "\n";
        return 1;
    }
    out << "database " << name << " created\n";
    return 10; // created: the caller may tell the operator the initial password
}
