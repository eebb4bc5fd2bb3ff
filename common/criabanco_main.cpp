// Creates the database named in a station's sistema.ini, or brings an existing
// one up to date; used by the set-up scripts. Usage: motel-criabanco <sistema.ini>
#include "database.h"
#include "dbcredentials.h"
#include "inifile.h"
#include "password.h"
#include "schema.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr), out(stdout);
    if (argc != 2) {
        err << "usage: motel-criabanco <sistema.ini>\n";
        return 2;
    }
    IniFile ini(QString::fromLocal8Bit(argv[1]));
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
    } catch (const DbError &e) {
        if (e.number() != 1049) {
            err << "cannot connect: " << e.number() << " " << e.text() << "\n";
            return 1;
        }
    }
    try {
        Schema::createDatabase(db, Db::Mode::Main, name, Password::initialAdministrator());
    } catch (const DbError &e) {
        err << "cannot create the database: " << e.number() << " " << e.text() << "\n";
        return 1;
    }
    out << "database " << name << " created\n";
    return 10; // created: the caller may tell the operator the initial password
}
