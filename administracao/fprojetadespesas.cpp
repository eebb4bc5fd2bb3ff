/*
 * Turns the form into a PlanoProjecao, lets ProjecaoDespesas refuse it or write its instalments,
 * and commits the write in one unit together with any group or subgroup typed in the category
 * lists. CategoriasDespesa holds those lists and a pendente flag: a successful projection clears
 * the flag, a failed one makes the lists undo, and done() commits whatever is still pending
 * however the dialog closes.
 */
#include "fprojetadespesas.h"
#include "apptitle.h"
#include "ui_fprojetadespesas.h"

#include "cadastros.h"
#include "clock.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "fmdespesas.h"
#include "formats.h"
#include "recusa.h"
#include "titleband.h"

#include <QApplication>

namespace administracao {

TfProjetaDespesas::TfProjetaDespesas(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfProjetaDespesas>())
{
    ui->setupUi(this);
    setWindowTitle(AppTitle::get());
    TitleBand::apply(ui->Panel1, ui->Label1);
    filtra(ui->Edit2, QStringLiteral("0-9"), 0);
    filtra(ui->Edit3, QStringLiteral("0-9"), 0);
    filtra(ui->Edit4, QStringLiteral("0-9"), 3);
    filtra(ui->JvCalcEdit1, QStringLiteral("0-9,"), 12);
    ui->Edit1->setMaxLength(100);
    // Both ends of the period start on today's date as Clock reports it.
    const QDate hoje = Clock::get().now().date();
    ui->JvDatePickerEdit1->setDate(hoje);
    ui->JvDatePickerEdit2->setDate(hoje);
    categorias = new CategoriasDespesa(ui->dbGrupo, ui->dbSubGrupo, false, this);
    connect(ui->Edit4, &QLineEdit::editingFinished, this, &TfProjetaDespesas::Edit4Exit);
    connect(ui->actProjetar, &QPushButton::clicked, this, &TfProjetaDespesas::actProjetarExecute);
    connect(ui->actCancelar, &QPushButton::clicked, this, &TfProjetaDespesas::actCancelarExecute);
    executaUnidade([this] { categorias->abre(); });
}

TfProjetaDespesas::~TfProjetaDespesas() = default;

ProjecaoDespesas::PlanoProjecao TfProjetaDespesas::parametros() const
{
    ProjecaoDespesas::PlanoProjecao p;
    p.grupo = categorias->grupo();
    p.subgrupo = categorias->subgrupo();
    p.memorando = ui->Edit1->text();
    // Empty or unreadable numbers become 0 here rather than failing; refusing such a plan is left
    // to ProjecaoDespesas::recusa.
    p.valor = Dinheiro::fromReais(Formats::paraNumero(ui->JvCalcEdit1->text()).value_or(0));
    p.inicial = ui->JvDatePickerEdit1->date();
    p.final = ui->JvDatePickerEdit2->date();
    p.parcelas = Formats::paraInteiro(ui->Edit4->text()).value_or(0);
    p.mensal = ui->RadioButton1->isChecked();
    // dia and intervalo are both read whatever RadioButton1 holds.
    p.dia = Formats::paraInteiro(ui->Edit2->text()).value_or(0);
    p.intervalo = Formats::paraInteiro(ui->Edit3->text()).value_or(0);
    return p;
}

void TfProjetaDespesas::Edit4Exit()
{
    if (!Formats::paraInteiro(ui->Edit4->text()))
        ui->Edit4->setText(QStringLiteral("0"));
}

void TfProjetaDespesas::actProjetarExecute()
{
    // Lists still holding what a failed unit took back are read again first.
    if (!categorias->prontas())
        return;
    // Not const, because group and subgroup are replaced inside the unit below.
    ProjecaoDespesas::PlanoProjecao p = parametros();
    if (const std::optional<Recusa> r = ProjecaoDespesas::recusa(p)) {
        r->mostra(Dialogs::get());
        return;
    }
    const QSqlDatabase db = dmDados->ConexaoBD();
    QVariant ultima;
    // All or nothing: the instalments written before a failure go too, and so do a
    // group and subgroup typed here; their names stay, and a retry creates them again.
    const bool ok = executaUnidade(
        [&] {
            categorias->confirmaDigitados();
            // Read again after confirmaDigitados, so the plan carries what confirmation leaves in
            // the lists and not what parametros() saw before.
            p.grupo = categorias->grupo();
            p.subgrupo = categorias->subgrupo();
            ultima = ProjecaoDespesas::projeta(db, p, Clock::get().now().date());
            Db::commit(db);
        },
        QStringLiteral("Não foi possível gravar. Mensagem: \n"));
    if (!ok) {
        categorias->desfeita();
        return;
    }
    categorias->pendente = false;
    // An invalid key from projeta leaves the previous ultimaDespesa in place.
    if (ultima.isValid())
        ultimaDespesa = ultima;
    Dialogs::information(QStringLiteral("Lançamentos efetuados!"));
}

void TfProjetaDespesas::actCancelarExecute() { reject(); }

void TfProjetaDespesas::done(int r)
{
    // A group or subgroup typed here and not yet committed by a projection.
    if (categorias->pendente) {
        // Runs on reject as well as on accept, so a group or subgroup typed while choosing is kept
        // even when nothing was projected.
        executaUnidade([] { Db::commit(dmDados->ConexaoBD()); });
        categorias->pendente = false;
    }
    QDialog::done(r);
}

} // namespace administracao
