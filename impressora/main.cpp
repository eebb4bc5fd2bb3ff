/*
 * Starts the serial ticket printer: one copy per session, Qt's own texts in Brazilian Portuguese
 * when that translation loads, then the band window. It ends with 0 when another copy holds the
 * guard, and with 1 when the settings were refused.
 */
#include "apptitle.h"
#include "fmprincipal.h"
#include "singleinstance.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("impressora");
    QApplication::setApplicationVersion(MOTEL_FILE_VERSION);
    AppTitle::set(QStringLiteral("Impressão serial"));

    SingleInstance guard("impressora");
    if (!guard.acquire())
        return 0;

    QTranslator qtbase;
    if (qtbase.load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtbase);

    impressora::TfmPrincipal fmPrincipal;
    // FormCreate has already shown the error box; the event loop is never entered.
    if (!fmPrincipal.printer())
        return 1;
    QObject::connect(&guard, &SingleInstance::raiseRequested, &fmPrincipal, &impressora::TfmPrincipal::bringToFront);
    fmPrincipal.show();
    return app.exec();
}
