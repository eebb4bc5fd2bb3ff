/*
 * Reads and sets the door board's clock: the constructor prepares the board, and each button turns
 * both buttons off, makes a single board call, then turns them back on. The reading is shown as
 * the board returns it; setting uses the station clock's current time.
 */
#include "fmrtr.h"
#include "ui_fmrtr.h"

#include "clock.h"
#include "doorboard.h"

namespace administracao {

TfmRTR::TfmRTR(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfmRTR>())
{
    ui->setupUi(this);
    connect(ui->Button1, &QPushButton::clicked, this, &TfmRTR::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TfmRTR::Button2Click);
    Doors::board().Prepara(1, 1, 8);
}

TfmRTR::~TfmRTR() = default;

void TfmRTR::botoes(bool ligados)
{
    ui->Button1->setEnabled(ligados);
    ui->Button2->setEnabled(ligados);
}

void TfmRTR::Button1Click()
{
    botoes(false);
    ui->Label1->clear();
    ui->Label1->setText(Doors::board().LeDataHora());
    botoes(true);
}

void TfmRTR::Button2Click()
{
    botoes(false);
    Doors::board().AcertaDatahora(DoorBoard::clockText(Clock::get().now()));
    botoes(true);
}

} // namespace administracao
