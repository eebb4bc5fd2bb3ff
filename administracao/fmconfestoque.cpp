/*
 * Dialog for confirming a stock entry's cost, margin and suggested sale price. preenche shows the
 * current values and prefills the edits. Edits to the cost or the margin recompute the price.
 * recusa checks all three edits, and valores returns them as an Atualizacao, or throws Recusada.
 * Meanwhile a timer blinks Label1.
 */
#include "fmconfestoque.h"
#include "apptitle.h"
#include "ui_fmconfestoque.h"

#include "cadastros.h"
#include "dialogs.h"
#include "recusa.h"
#include "titleband.h"

#include <QApplication>
#include <QTimer>

namespace administracao {

namespace {
// Any text that Formats::paraNumero does not accept gives nullopt.
std::optional<double> numero(const QString &texto) { return Formats::paraNumero(texto); }
} // namespace

TfmConfEstoque::TfmConfEstoque(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfmConfEstoque>())
{
    ui->setupUi(this);
    setWindowTitle(AppTitle::get());
    TitleBand::apply(ui->Panel1, ui->Label10);
    // Digits and commas only, with no length limit.
    for (QLineEdit *e : {ui->Edit1, ui->Edit2, ui->Edit3})
        filtra(e, QStringLiteral("0-9,"), 0);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Each 300 ms tick toggles the visibility of Label1, which makes it blink.
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TfmConfEstoque::Timer1Timer);
    // Only the cost and the margin are connected, so typing a price by hand does not trigger a
    // recompute.
    connect(ui->Edit1, &QLineEdit::textChanged, this, &TfmConfEstoque::Edit2Change);
    connect(ui->Edit2, &QLineEdit::textChanged, this, &TfmConfEstoque::Edit2Change);
    connect(ui->actAtualizar, &QPushButton::clicked, this, &TfmConfEstoque::actAtualizarExecute);
    connect(ui->actCancelar, &QPushButton::clicked, this, &TfmConfEstoque::actCancelarExecute);
    Timer1->start();
}

TfmConfEstoque::~TfmConfEstoque() = default;

void TfmConfEstoque::preenche(double custo, double margem, Dinheiro venda)
{
    ui->Label4->setText(Formats::reais(custo));
    // The margin is shown with up to 15 significant digits and a comma as the decimal mark: 12.5
    // becomes "12,5%".
    ui->Label6->setText(QString::number(margem, 'g', 15).replace('.', ',') + '%');
    ui->Label8->setText(Formats::reais(venda));
    ui->Edit1->setText(Formats::numero(custo, 2));
    ui->Edit2->setText(Formats::numero(margem, 2));
    ui->Edit3->setText(Formats::numero(LancamentoEstoque::propostaVenda(custo, margem)));
}

std::optional<Recusa> TfmConfEstoque::recusa() const
{
    // In the order the values are taken: price, cost, margin.
    for (const QLineEdit *e : {ui->Edit3, ui->Edit1, ui->Edit2}) {
        const std::optional<double> v = numero(e->text());
        if (!v)
            return Recusa{Recusa::Erro, QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(e->text())};
        // A cost or a price: within the largest amount.
        if (e != ui->Edit2 && !Dinheiro::limitado(*v))
            return Recusa{Recusa::Erro, Formats::valorAcimaDoLimite()};
    }
    return std::nullopt;
}

LancamentoEstoque::Atualizacao TfmConfEstoque::valores() const
{
    // The check is run again, so a call made without actAtualizarExecute still cannot return
    // invalid values.
    if (const std::optional<Recusa> r = recusa())
        throw Recusada(*r);
    // The dereferences hold only because recusa has just passed every edit. The values are taken
    // in the order price, cost, margin.
    return {*Dinheiro::limitado(*numero(ui->Edit3->text())), *Dinheiro::limitado(*numero(ui->Edit1->text())),
            *numero(ui->Edit2->text())};
}

void TfmConfEstoque::Timer1Timer() { ui->Label1->setHidden(!ui->Label1->isHidden()); }

void TfmConfEstoque::Edit2Change()
{
    // While a field does not parse, it counts as 0, so the suggested price still updates as the
    // operator types.
    const double custo = numero(ui->Edit1->text()).value_or(0);
    const double margem = numero(ui->Edit2->text()).value_or(0);
    ui->Edit3->setText(Formats::numero(LancamentoEstoque::propostaVenda(custo, margem)));
}

void TfmConfEstoque::actAtualizarExecute()
{
    // Accepts only when all three values pass. Otherwise the box is shown and the dialog stays
    // open.
    if (const std::optional<Recusa> r = recusa()) {
        r->mostra(Dialogs::get());
        return;
    }
    accept();
}

void TfmConfEstoque::actCancelarExecute() { reject(); }

} // namespace administracao
