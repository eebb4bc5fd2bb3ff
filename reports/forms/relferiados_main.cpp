// Developer entry point: the holidays list of the station's database in the
// report preview, without the owner's program.
#include "base64.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "inifile.h"
#include "paths.h"
#include "fmrelferiadoq.h"

#include <QApplication>
#include <QDir>

// Reads the connection settings from sistema.ini in the station folder, opens a main-mode
// connection and runs the holidays report. It returns 1 after showing the error box when the
// database fails, and 0 otherwise.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("relferiados"));
    QApplication::setApplicationDisplayName(QStringLiteral("Administração"));
#ifdef MOTEL_FILE_VERSION
    QApplication::setApplicationVersion(QStringLiteral(MOTEL_FILE_VERSION));
#endif
    preparaAplicacao(app);
    const IniFile ini(QDir(Paths::stationFolder()).filePath(QStringLiteral("sistema.ini")));
    Db::Settings s;
    s.host = ini.readString(QStringLiteral("BANCO"), QStringLiteral("HOSTNAME"));
    // A missing PORTA gives 0.
    s.port = ini.readInteger(QStringLiteral("BANCO"), QStringLiteral("PORTA"), 0);
    s.database = ini.readString(QStringLiteral("BANCO"), QStringLiteral("DATABASE"));
    // USER and PASSWORD pass through DecodificaBase64 before use; HOSTNAME and DATABASE are used
    // as read.
    s.user = DecodificaBase64(ini.readString(QStringLiteral("BANCO"), QStringLiteral("USER")));
    s.password = DecodificaBase64(ini.readString(QStringLiteral("BANCO"), QStringLiteral("PASSWORD")));
    try {
        // Only DbError is caught, and the report run is inside the try too, so its database
        // failures end the program the same way.
        QSqlDatabase db = Db::prepare(QStringLiteral("relferiados"), s, Db::Mode::Main);
        Db::open(db, Db::Mode::Main);
        TfmRelFeriadoQ::executa(db, Reports::HeaderData::fromDatabase(db));
    } catch (const DbError &e) {
        Dialogs::error(e.text());
        return 1;
    }
    return 0;
}
