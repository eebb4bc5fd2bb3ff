/*
 * Dialog built on EscolhaHospede that hands its widgets to liga in the constructor and, on OK,
 * prints the guest data report for the chosen IdHospede.
 */
#include "fmrelhospede.h"
#include "ui_fmrelhospede.h"

#include "fmrelhosp.h"
#include "gerencial.h"

using namespace Reports;

TfmRelHospede::TfmRelHospede(const QSqlDatabase &db, QWidget *parent)
    : EscolhaHospede(db, parent), ui(std::make_unique<Ui::TfmRelHospede>())
{
    ui->setupUi(this);
    liga(ui->Panel1, ui->Label2, ui->edHospede, ui->Button1, ui->btOK, ui->btCancelar);
}

TfmRelHospede::~TfmRelHospede() = default;

void TfmRelHospede::actOKExecute()
{
    // Errors go through Gerencial::protege, and the report window is parented to this dialog.
    Gerencial::protege(m_db, [this] { TfmRelHosp::executa(m_db, HeaderData::fromDatabase(m_db), IdHospede, this); });
}
