/*
 * Sets up the advance dialog: the edit starts at "0,00", fully selected, and Button1 accepts only
 * when aceitaValor accepts the typed text.
 */
#include "fmvalor.h"
#include "ui_fmvalor.h"

namespace operacao {

TfmValor::TfmValor(QWidget *parent) : DialogoValor(parent), ui(std::make_unique<Ui::TfmValor>())
{
    ui->setupUi(this);
    fixaDialogo(this);
    connect(ui->Button1, &QPushButton::clicked, this, &TfmValor::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TfmValor::Button2Click);
    FormCreate();
}

TfmValor::~TfmValor() = default;

void TfmValor::FormCreate()
{
    ui->Edit2->setText(QStringLiteral("0,00"));
    ui->Edit2->selectAll();
}

void TfmValor::Button1Click()
{
    if (aceitaValor(ui->Edit2->text()))
        accept();
}

} // namespace operacao
