/*
 * Maintains dishes in the base window's dataset and, under each stored dish, a grid of the
 * products it uses with their quantities. Every change to the dish row re-runs the grid query with
 * that dish's contador as its parameter. Items are added and removed directly through ItensPrato
 * and committed at once, then the grid is reread, apart from the dish's own save.
 */
#include "fmpratos.h"
#include "fmqtde.h"
#include "ui_fmpratos.h"
#include "ui_fpai.h"

#include "cadastros.h"
#include "dados.h"
#include "database.h"
#include "datasets.h"
#include "datasource.h"
#include "dialogs.h"
#include "formats.h"
#include "gridview.h"
#include "pesquisa.h"
#include "record.h"

namespace administracao {

TfmPratos::TfmPratos(QWidget *parent) : T_FPai(parent), form(std::make_unique<Ui::TfmPratos>())
{
    form->setupUi(corpo());
    ui->Label1->setText(QStringLiteral("Pratos"));
    tbPrato = Datasets::create(Datasets::tbPrato(), this);
    setDataset(tbPrato);
    DtsPadrao->bind(form->DBEdit1, "descricao");
    DtsPadrao->bind(form->DBEdit2, "valor");
    DtsPadrao->bind(form->DBCheckBox1, "imprimir", 0, -1);
    // Digits and comma only, at most ten characters.
    filtra(form->DBEdit2, "0-9,", 10);
    setPesquisa(Pesquisas::pratos, 1);

    tbItensPratos = new GridQuery(QStringLiteral("tbItensPratos"), this);
    tbItensPratos->setConnection(dmDados->ConexaoBD());
    // The LEFT JOIN keeps an item whose product is absent from estoque, with an empty description.
    tbItensPratos->setSql("SELECT itenspratos.prato, itenspratos.produto, " + Db::dinheiro("itenspratos.quantidade") +
                          ", estoque.descricao FROM itenspratos LEFT JOIN estoque ON estoque.contador = itenspratos.produto "
                          "WHERE itenspratos.prato = :prato ORDER BY estoque.descricao");
    tbItensPratos->setColumns({{"Quantidade", "quantidade"}, {"Descrição", "descricao"}});
    tbItensPratos->setKeyField("produto");
    ligaGrade(form->DBGrid1, tbItensPratos);
    connect(tbPrato, &Record::dataChanged, this, &TfmPratos::abreItens);
    connect(form->Button1, &QPushButton::clicked, this, &TfmPratos::Button1Click);
    connect(form->Button2, &QPushButton::clicked, this, &TfmPratos::Button2Click);
    resize(660, 420);
}

TfmPratos::~TfmPratos() = default;

// Null while the dish is being inserted or edited, or when there is no row, so items can only be
// attached to a dish already stored.
QVariant TfmPratos::pratoGravado() const
{
    if (!tbPrato->isBrowsing() || tbPrato->isEmpty())
        return {};
    return tbPrato->value("contador");
}

void TfmPratos::abreItens()
{
    const QVariant prato = pratoGravado();
    // With no stored dish the query runs with prato set to 0 rather than a null parameter.
    tbItensPratos->setParam("prato", prato.isValid() ? prato : QVariant(0));
    executaUnidade([&] { tbItensPratos->open(); });
}

void TfmPratos::ActIncluirExecute()
{
    T_FPai::ActIncluirExecute();
    // New dishes start with imprimir set to 0.
    if (tbPrato->state() == Record::Insert)
        tbPrato->setValue("imprimir", 0);
}

void TfmPratos::Button1Click()
{
    const QVariant prato = pratoGravado();
    if (!prato.isValid()) {
        Dialogs::warning(QStringLiteral("Salve o registro antes de cadastrar os itens!"));
        return;
    }
    const std::optional<ValoresPesquisa> r = AbrePesquisa(Pesquisas::produtos, {}, this);
    // An empty first field counts as no choice; field 3 of the result is stored as the product.
    if (!r || (*r)[0].toString().isEmpty())
        return;
    int quantidade = 0;
    {
        TfmQtde prompt(this);
        if (prompt.exec() != QDialog::Accepted)
            return;
        // The quantity is copied out while the prompt is still in scope.
        quantidade = prompt.quantidade();
    }
    executaUnidade([&] {
        ItensPrato::grava(dmDados->ConexaoBD(), prato, (*r)[3], quantidade);
        dmDados->Commit();
    });
    // The grid is reread after the commit so the new item appears.
    executaLeitura([&] { tbItensPratos->refresh(); });
}

void TfmPratos::Button2Click()
{
    // Nothing happens with an empty grid; the item removed is the grid's current row, identified
    // by its prato and produto.
    if (tbItensPratos->isEmpty() || !Dialogs::yesNo(QStringLiteral("Deseja excluir esse item?")))
        return;
    executaUnidade([&] {
        ItensPrato::exclui(dmDados->ConexaoBD(), tbItensPratos->value("prato"), tbItensPratos->value("produto"));
        dmDados->Commit();
    });
    executaLeitura([&] { tbItensPratos->refresh(); });
}

} // namespace administracao
