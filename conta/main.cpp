#include "fmmain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(MOTEL_FILE_VERSION));
    QApplication::setApplicationDisplayName(QStringLiteral("Controle de motéis - Vormalek Reviruvi Dezodovadira"));
    Conta::TfmMain w;
    if (!w.FormCreate())
        return 1;
    w.show();
    return app.exec();
}
