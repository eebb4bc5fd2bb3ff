#include "dados.h"
#include "fmmain.h"
#include "singleinstance.h"

#include <QApplication>
#include <QPointer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("operacao"));
    app.setApplicationVersion(QStringLiteral(MOTEL_FILE_VERSION));
    app.setApplicationDisplayName(QStringLiteral("Controle de Motéis - Vormalek Reviruvi Dezodovadira"));
    preparaAplicacao(app);

    SingleInstance guard(QStringLiteral("operacao"));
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

    TdmDados dm(Login::Program::Operacao);
    if (!dm.DataModule1Create())
        return dm.exitCode();
    operacao::TfmMain window;
    fmMain = &window;
    window.show();
    return app.exec();
}
