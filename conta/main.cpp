/*
 * Starts the bill monitor: names the application, installs Qt's Brazilian Portuguese translations
 * when they are found, creates the window and shows it only after its start-up has succeeded.
 */
#include "apptitle.h"
#include "fmmain.h"
#include "screendump.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("conta"));
    QApplication::setApplicationVersion(QStringLiteral(MOTEL_FILE_VERSION));
    AppTitle::set(QStringLiteral("Controle de motéis - Vormalek Reviruvi Dezodovadira"));

    QTranslator qtbase;
    if (qtbase.load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtbase);

    conta::TfmMain fmMain;
    // What the guest sees, as text, for whoever watches the program from outside (tests).
    const QString tela = qEnvironmentVariable("MOTEL_CONTA_DUMP");
    if (!tela.isEmpty())
        fmMain.mostrado = [&fmMain, tela] { dumpScreen(fmMain, tela); };
    // A failed connection has already shown its error box, so the program ends with code 1 before
    // any window appears.
    if (!fmMain.FormCreate())
        return 1;
    fmMain.show();
    return app.exec();
}
