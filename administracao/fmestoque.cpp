/*
 * Binds each product field to its line edit, letting the numeric ones take only digits (and a
 * comma for money and margin), and keeps cost, margin and sale price in step as the operator
 * leaves them. Leaving cost or margin recomputes the sale price from both. Leaving the sale price
 * recomputes the margin from it and the cost. Each recomputation runs only while the record is
 * being edited and writes both the record and the edit that shows the derived value. Locating a
 * product reopens the record on the key chosen in the product search.
 */
#include "fmestoque.h"
#include "ui_fmestoque.h"
#include "ui_fpai.h"

#include "cadastros.h"
#include "dados.h"
#include "datasets.h"
#include "datasource.h"
#include "formats.h"
#include "fpesquisaprodutos.h"
#include "gridquery.h"
#include "record.h"

namespace administracao {

void LocalizaProduto(Record *tbEstoque, const QVariant &contador)
{
    tbEstoque->close();
    tbEstoque->open(contador);
}

TfmEstoque::TfmEstoque(QWidget *parent) : T_FPai(parent), form(std::make_unique<Ui::TfmEstoque>())
{
    form->setupUi(corpo());
    ui->Label1->setText(QStringLiteral("Produtos"));
    tbEstoque = Datasets::create(Datasets::tbEstoque(), this);
    setDataset(tbEstoque);
    const struct {
        QLineEdit *edit;
        const char *coluna;
        const char *permitidos;
    } campos[] = {
        {form->DBEdit1, "codigo", ""}, {form->DBEdit2, "descricao", ""}, {form->DBEdit3, "unidade", ""},
        {form->DBEdit4, "quantidade", "0-9"}, {form->DBEdit5, "custo", "0-9,"}, {form->DBEdit6, "perc_lucro", "0-9,"},
        {form->DBEdit7, "venda", "0-9,"}, {form->DBEdit8, "frac_maxima", "0-9"}, {form->DBEdit9, "minimo", "0-9"},
        {form->DBEdit10, "cont_frac", "0-9"},
    };
    for (const auto &c : campos) {
        DtsPadrao->bind(c.edit, QString::fromLatin1(c.coluna));
        // An empty string marks a free text field, so code, description and unit get no character
        // filter.
        if (*c.permitidos)
            filtra(c.edit, QString::fromLatin1(c.permitidos), 0);
    }
    DtsPadrao->bind(form->DBCheckBox1, "imprimir", 0, -1);
    setPesquisa(Pesquisas::produtos, 3);
    // Connected after the bindings, so the typed value has reached the record.
    connect(form->DBEdit5, &QLineEdit::editingFinished, this, &TfmEstoque::DBEdit5Exit);
    // Cost and margin share one handler, since either change gives a new sale price.
    connect(form->DBEdit6, &QLineEdit::editingFinished, this, &TfmEstoque::DBEdit5Exit);
    connect(form->DBEdit7, &QLineEdit::editingFinished, this, &TfmEstoque::DBEdit7Exit);
}

TfmEstoque::~TfmEstoque() = default;

void TfmEstoque::ActIncluirExecute()
{
    T_FPai::ActIncluirExecute();
    // When the base action did not put the record into insert, no default or focus is set.
    if (tbEstoque->state() != Record::Insert)
        return;
    tbEstoque->setValue("imprimir", 0);
    form->DBEdit1->setFocus();
}

void TfmEstoque::ActLocalizarExecute()
{
    TfPesquisaProdutos pesquisa(this);
    if (pesquisa.exec() != QDialog::Accepted)
        return;
    // The search row's key is copied out before the dialog is destroyed at the end of the slot;
    // the reopen then runs as a unit through executaUnidade.
    const QVariant contador = pesquisa.QyPesquisa->value("contador");
    executaUnidade([&] { LocalizaProduto(tbEstoque, contador); });
}

void TfmEstoque::DBEdit5Exit()
{
    if (!tbEstoque->isEditing())
        return;
    // Reads the edits' texts through ConverteValor rather than the record, so what was just typed
    // counts; when venda yields no value, the sale price is left as it was.
    const std::optional<Dinheiro> v =
        Precificacao::venda(Dinheiro::fromReais(Precificacao::ConverteValor(form->DBEdit5->text())),
                            Precificacao::ConverteValor(form->DBEdit6->text()));
    if (!v)
        return;
    tbEstoque->setValue("venda", v->reais());
    // The edit is rewritten too, so the new price shows at once.
    form->DBEdit7->setText(Formats::numero(*v));
}

void TfmEstoque::DBEdit7Exit()
{
    if (!tbEstoque->isEditing())
        return;
    const std::optional<double> m =
        Precificacao::margem(Dinheiro::fromReais(Precificacao::ConverteValor(form->DBEdit7->text())),
                             Dinheiro::fromReais(Precificacao::ConverteValor(form->DBEdit5->text())));
    if (!m)
        return;
    tbEstoque->setValue("perc_lucro", *m);
    form->DBEdit6->setText(Formats::numero(*m));
}

} // namespace administracao
