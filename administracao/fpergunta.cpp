/*
 * Fills the shared prompt form with the caller's title and label and wires its two buttons:
 * Cancelar rejects at once, while OK goes through btOKClick so a subclass can keep the prompt
 * open.
 */
#include "fpergunta.h"
#include "apptitle.h"
#include "ui_fpergunta.h"

#include "titleband.h"

#include <QApplication>

namespace administracao {

TfPergunta::TfPergunta(const QString &titulo, const QString &rotulo, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfPergunta>())
{
    ui->setupUi(this);
    setWindowTitle(AppTitle::get());
    ui->Label1->setText(titulo);
    ui->Label2->setText(rotulo);
    TitleBand::apply(ui->Panel1, ui->Label1);
    connect(ui->btOK, &QPushButton::clicked, this, &TfPergunta::btOKClick);
    connect(ui->btCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfPergunta::~TfPergunta() = default;

QString TfPergunta::texto() const { return ui->Edit1->text(); }

void TfPergunta::btOKClick()
{
    // A false aceita() leaves the dialog open with the typed text in place.
    if (aceita())
        accept();
}

} // namespace administracao
