/*
 * Books one stock movement for one product, chosen through the product search. Button1Click stores
 * the product's counter in ContadorProduto and shows its cost, description and stock. A double
 * click on the description clears all three again. "Lançar" turns the form's texts into a
 * Lancamento and writes it inside executaUnidade. For an entry, the product's margin and sale
 * price are first offered in TfmConfEstoque. The booking and any accepted sale data are then
 * committed together.
 */
#include "fmlogestoque.h"
#include "ui_fmlogestoque.h"

#include "cadastros.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "fmconfestoque.h"
#include "fpesquisaprodutos.h"
#include "gridquery.h"
#include "record.h"
#include "stockmovement.h"
#include "titleband.h"

#include <QApplication>
#include <QEvent>
#include <QSqlQuery>

namespace administracao {

// The edits get their accepted characters and lengths before FormCreate fills them, and the
// defaults "1" and "0,00" use only those characters.
TfmLogEstoque::TfmLogEstoque(const QDateTime &dataAtual, QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfmLogEstoque>())
{
    ui->setupUi(this);
    TitleBand::apply(ui->Panel1, ui->Label1);
    filtra(ui->Edit2, QStringLiteral("0-9"), 20);
    filtra(ui->Edit4, QStringLiteral("0-9"), 5);
    filtra(ui->Edit5, QStringLiteral("0-9,"), 10);
    ui->Edit3->setMaxLength(200);
    // The filter lets a double click on the description clear the chosen product (see
    // eventFilter).
    ui->Edit1->installEventFilter(this);
    connect(ui->Button1, &QPushButton::clicked, this, &TfmLogEstoque::Button1Click);
    connect(ui->actLancar, &QAction::triggered, this, &TfmLogEstoque::actLancarExecute);
    connect(ui->ActSair, &QAction::triggered, this, &TfmLogEstoque::ActSairExecute);
    FormCreate(dataAtual);
}

TfmLogEstoque::~TfmLogEstoque() = default;

void TfmLogEstoque::FormCreate(const QDateTime &dataAtual)
{
    ui->Edit1->clear();
    ui->Label7->clear();
    ui->Edit2->clear();
    ui->Edit3->clear();
    // The booking date starts as the main window's date in dd/MM/yyyy; an invalid dataAtual leaves
    // the text empty.
    ui->eddata->setText(dataAtual.date().toString(QStringLiteral("dd/MM/yyyy")));
    ui->Edit4->setText(QStringLiteral("1"));
    ui->Edit5->setText(QStringLiteral("0,00"));
}

bool TfmLogEstoque::eventFilter(QObject *o, QEvent *e)
{
    // Returning true consumes the double click, so the edit does not also handle it.
    if (o == ui->Edit1 && e->type() == QEvent::MouseButtonDblClick) {
        Edit1DblClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfmLogEstoque::Button1Click()
{
    TfPesquisaProdutos pesquisa(this);
    if (pesquisa.exec() != QDialog::Accepted)
        return;
    // The search dialog has closed, but its query still sits on the row the operator picked.
    const GridQuery *q = pesquisa.QyPesquisa;
    ui->Edit5->setText(Formats::numero(Record::singleValue(q->value("custo").toDouble()), 2));
    // The quantity is cleared, so it must be typed again for each product picked.
    ui->Edit4->clear();
    ContadorProduto = q->value("contador").toInt();
    ui->Edit1->setText(q->value("descricao").toString().trimmed());
    ui->Label7->setText(QStringLiteral("Quantidade no estoque:  ") + q->value("quantidade").toString());
}

void TfmLogEstoque::Edit1DblClick()
{
    ui->Edit1->clear();
    // The counter and the description are cleared together, and lanca tests only the description.
    ContadorProduto = 0;
    ui->Label7->clear();
}

// lanca reports failures by throwing (RecordError), so it runs inside executaUnidade as one unit.
void TfmLogEstoque::actLancarExecute() { executaUnidade([this] { lanca(); }); }

void TfmLogEstoque::lanca()
{
    if (ui->Edit1->text().isEmpty()) {
        Dialogs::information(QStringLiteral("Selecione o produto!"));
        return;
    }
    using namespace LancamentoEstoque;
    const QSqlDatabase db = dmDados->ConexaoBD();
    // converte receives the raw texts of date, edits and amounts; a checked rbSaida makes the
    // booking an exit.
    const Lancamento l = converte(ContadorProduto, ui->rbSaida->isChecked(), ui->eddata->text(), ui->Edit2->text(),
                                  ui->Edit3->text(), ui->Edit4->text(), ui->Edit5->text());
    // The proposal is asked before anything is written: the booking and the new
    // sale data go in one unit of work.
    std::optional<Atualizacao> atualizacao;
    // Only entries propose new sale data. If the proposal is cancelled, atualizacao stays empty
    // and the booking is still written without it.
    if (!l.saida) {
        const auto p = leProduto(db, l.produto);
        if (!p)
            throw RecordError(QStringLiteral("Produto não encontrado!"));
        TfmConfEstoque conf(this);
        conf.preenche(l.custo, p->margem, p->venda);
        if (conf.exec() == QDialog::Accepted)
            atualizacao = conf.valores();
    }
    // If grava throws, the commit below is skipped.
    grava(db, l, atualizacao);
    Db::commit(db);
    // Only exits get a message here; an entry has already shown the confirmation dialog.
    if (l.saida)
        Dialogs::information(QStringLiteral("Produto lançado!"));
}

void TfmLogEstoque::ActSairExecute() { close(); }

} // namespace administracao
