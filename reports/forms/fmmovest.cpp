/*
 * A dialog takes a period from two date-and-time edits, preset to the last thirty days, and
 * optionally one product picked through a search. It then prints the stock movement report or,
 * after vendas(), the product sales report. ModoVendas picks the report and ContadorProduto
 * carries the product, and double-clicking the product edit clears both. Each OK reads the period
 * again, and the dialog is not closed, so it can run another report.
 */
#include "fmmovest.h"
#include "apptitle.h"
#include "ui_fmmovest.h"

#include "clock.h"
#include "dialogs.h"
#include "fmmovestq.h"
#include "fmperiodo.h"
#include "fmrelest.h"
#include "gerencial.h"
#include "pesquisa.h"
#include "titleband.h"

#include <QCoreApplication>
#include <QEvent>

using namespace Reports;

TfmMovest::TfmMovest(const QSqlDatabase &db, QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfmMovest>()), m_db(db)
{
    ui->setupUi(this);
    TitleBand::apply(ui->Panel1, ui->Label3);
    // The event filter is how a double-click on the line edit reaches Edit1DblClick, since
    // QLineEdit has no signal for it.
    ui->Edit1->installEventFilter(this);
    connect(ui->Button1, &QPushButton::clicked, this, &TfmMovest::Button1Click);
    connect(ui->btOK, &QPushButton::clicked, this, &TfmMovest::actOKExecute);
    connect(ui->btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

TfmMovest::~TfmMovest() = default;

void TfmMovest::FormCreate()
{
    setWindowTitle(AppTitle::get());
    const QDateTime agora = Clock::get().now();
    ui->edini->setText(Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn"), agora.addDays(-30)));
    ui->edfim->setText(Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn"), agora));
    // Both reset here, so a new dialog starts in movement mode for all products until vendas() or
    // a search changes them.
    ModoVendas = 0;
    ContadorProduto = 0;
}

void TfmMovest::vendas()
{
    ui->Label3->setText(QStringLiteral("Vendas de produtos"));
    ModoVendas = 1;
}

bool TfmMovest::eventFilter(QObject *o, QEvent *e)
{
    if (o == ui->Edit1 && e->type() == QEvent::MouseButtonDblClick)
        Edit1DblClick();
    return QDialog::eventFilter(o, e);
}

void TfmMovest::Button1Click()
{
    const auto r = AbrePesquisa(Pesquisas::produtos, {}, this);
    // A cancelled search or an empty first column leaves the product unchanged. Otherwise column 3
    // is the product counter and column 1 the text shown.
    if (!r || r->at(0).toString().isEmpty())
        return;
    ContadorProduto = r->at(3).toInt();
    ui->Edit1->setText(r->at(1).toString());
}

void TfmMovest::Edit1DblClick()
{
    ui->Edit1->clear();
    ContadorProduto = 0;
}

bool TfmMovest::lePeriodo()
{
    // Edits are checked in order; the first invalid one shows its own text in the error and stops
    // the loop.
    for (QLineEdit *e : {ui->edini, ui->edfim}) {
        const QDateTime t = TfmPeriodo::readDateTime(e->displayText());
        if (!t.isValid()) {
            Dialogs::error(QStringLiteral("'%1' não é uma data e hora válida").arg(e->displayText()));
            return false;
        }
        (e == ui->edini ? m_inicio : m_fim) = t;
    }
    return true;
}

void TfmMovest::actOKExecute()
{
    // Sales mode skips the movement report entirely; ImprimeVendas reads the period itself.
    if (ModoVendas == 1) {
        ImprimeVendas();
        return;
    }
    if (!lePeriodo())
        return;
    Gerencial::protege(m_db, [this] {
        TfmMovestq form(m_db, HeaderData::fromDatabase(m_db));
        form.periodo(m_inicio, m_fim, ui->edini->displayText() + QStringLiteral(" a ") + ui->edfim->displayText(),
                     ui->Edit1->text().isEmpty() ? 0 : ContadorProduto);
        run(form.QuickRep1, this);
    });
}

void TfmMovest::ImprimeVendas()
{
    if (!lePeriodo())
        return;
    Gerencial::protege(m_db, [this] {
        TfmRelEst form(m_db, HeaderData::fromDatabase(m_db));
        form.periodo(m_inicio, m_fim, ui->edini->displayText() + QStringLiteral(" a ") + ui->edfim->displayText(),
                     ContadorProduto);
        run(form.QuickRep1, this);
    });
}
