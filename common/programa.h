#pragma once
#include "apptitle.h"
#include "dados.h"
#include "singleinstance.h"

#include <QApplication>
#include <QPointer>

// The main block of the two main programs: one copy per operator (a second start
// brings the first forward), the data module's start-up, then the main window.
template <class MainWindow>
int executaPrograma(int argc, char *argv[], const QString &name, Login::Program program)
{
    QApplication app(argc, argv);
    app.setApplicationName(name);
    app.setApplicationVersion(QStringLiteral(MOTEL_FILE_VERSION));
    AppTitle::set(QStringLiteral("Controle de Motéis - Vormalek Reviruvi Dezodovadira"));
    preparaAplicacao(app);

    SingleInstance guard(name);
    if (!guard.acquire())
        return 0;
    QPointer<QWidget> fmMain;
    QObject::connect(&guard, &SingleInstance::raiseRequested, [&fmMain] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            w = fmMain;
        if (w) {
            w->showNormal();
            w->raise();
            w->activateWindow();
        }
    });

    TdmDados dm(program);
    if (!dm.DataModule1Create())
        return dm.exitCode();
    MainWindow window;
    fmMain = &window;
    window.show();
    return app.exec();
}
