/*
 * Guest prompt for two reports chosen by Modo: 1 runs the VIP listing, and 2, set by visitas, the
 * visits per guest. OK reads the header from the database and runs the chosen report for IdHospede
 * inside Gerencial::protege, leaving the dialog open.
 */
#include "fmhospederel.h"
#include "ui_fmhospederel.h"

#include "fmrellistagemvip.h"
#include "fmrelvisitashospede.h"
#include "gerencial.h"

using namespace Reports;

TFmHospedeRel::TFmHospedeRel(const QSqlDatabase &db, QWidget *parent)
    : EscolhaHospede(db, parent), ui(std::make_unique<Ui::TFmHospedeRel>())
{
    ui->setupUi(this);
    // liga needs the widgets that setupUi creates, so it must come after it.
    liga(ui->Panel1, ui->Label2, ui->Edit1, ui->Button1, ui->btOK, ui->btCancelar);
}

TFmHospedeRel::~TFmHospedeRel() = default;

void TFmHospedeRel::visitas()
{
    ui->Label2->setText(QStringLiteral("Visitas por cliente"));
    Modo = 2;
}

void TFmHospedeRel::actOKExecute()
{
    Gerencial::protege(m_db, [this] {
        const HeaderData header = HeaderData::fromDatabase(m_db);
        // Any Modo other than 1 or 2 runs no report.
        if (Modo == 1)
            TFmRelListagemVIP::executa(m_db, header, IdHospede, this);
        else if (Modo == 2)
            TFmRelVisitasHospede::executa(m_db, header, IdHospede, this);
    });
}
