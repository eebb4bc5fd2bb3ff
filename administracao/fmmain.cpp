#include "fmmain.h"
#include "ui_fmmain.h"

#include "dialogs.h"

namespace administracao {

TfmMain::TfmMain(QWidget *parent) : QMainWindow(parent), ui(new Ui::TfmMain)
{
    ui->setupUi(this);
    connect(ui->Sair1, &QAction::triggered, this, &TfmMain::Sair1Click);
}

TfmMain::~TfmMain() { delete ui; }

void TfmMain::Sair1Click()
{
    if (Dialogs::yesNo(QStringLiteral("Deseja sair do sistema?")))
        close();
}

} // namespace administracao
