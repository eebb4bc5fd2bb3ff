/*
 * Dialog that asks for a period, plus whether to show only alerts, and runs the door movement
 * report. "&OK" leaves the dialog open. If the period cannot be read, no report is shown.
 */
#include "fmrelmovport.h"
#include "ui_fmrelmovport.h"

#include "clock.h"
#include "fmrelmovportq.h"
#include "gerencial.h"
#include "titleband.h"

#include <QGuiApplication>
#include <QStyle>

TfmRelMovPort::TfmRelMovPort(const QSqlDatabase &db, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmRelMovPort>()), m_db(db)
{
    ui->setupUi(this);
    Gerencial::preparaDialogo(*this, ui->Panel1, ui->Label2, ui->buOK, ui->buCancelar);
    // The period fields are filled with a default that ends now.
    Gerencial::periodoAteAgora(ui->edinicio, ui->edfim, 30);
    connect(ui->buOK, &QPushButton::clicked, this, &TfmRelMovPort::ActOKExecute);
}

TfmRelMovPort::~TfmRelMovPort() = default;

void TfmRelMovPort::ActOKExecute()
{
    Gerencial::protege(m_db, [this] {
        const std::optional<std::pair<QDateTime, QDateTime>> p =
            Gerencial::lePeriodo(ui->edinicio->displayText(), ui->edfim->displayText());
        if (!p)
            return;
        TfmRelMovPortq form(m_db, Reports::HeaderData::fromDatabase(m_db));
        // The same two texts are joined with " a " to form the period caption printed on the
        // report.
        form.periodo(p->first, p->second, ui->edinicio->displayText() + QStringLiteral(" a ") + ui->edfim->displayText(),
                     ui->CheckBox1->isChecked());
        Reports::run(form.QuickRep1, this);
    });
}
