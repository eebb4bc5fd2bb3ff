/*
 * Edits the suppliers: twelve fields bound to their edits, the state edit taking letters only and
 * the CEP edit digits only, with a fixed search and window size. Including moves the focus to the
 * name, and saving lowers the e-mail text before handing over to the base save.
 */
#include "fmfornecedor.h"
#include "ui_fmfornecedor.h"
#include "ui_fpai.h"

#include "cadastros.h"
#include "datasets.h"
#include "datasource.h"
#include "record.h"

namespace administracao {

TfmFornecedor::TfmFornecedor(QWidget *parent) : T_FPai(parent), form(std::make_unique<Ui::TfmFornecedor>())
{
    form->setupUi(corpo());
    ui->Label1->setText(QStringLiteral("Fornecedores"));
    tbFornecedor = Datasets::create(Datasets::tbFornecedor(), this);
    setDataset(tbFornecedor);
    const struct {
        QLineEdit *edit;
        const char *coluna;
    } campos[] = {
        {form->DBEdit1, "razao"}, {form->DBEdit2, "documento"}, {form->DBEdit3, "endereco"},
        {form->DBEdit4, "bairro"}, {form->DBEdit5, "cidade"}, {form->DBEdit6, "uf"}, {form->DBEdit7, "cep"},
        {form->DBEdit8, "fone"}, {form->DBEdit9, "fax"}, {form->DBEdit10, "email"}, {form->DBEdit11, "vendedor"},
        {form->DBEdit12, "datacadastro"},
    };
    for (const auto &c : campos)
        DtsPadrao->bind(c.edit, QString::fromLatin1(c.coluna));
    filtra(form->DBEdit6, "A-Za-z", 2, true);
    filtra(form->DBEdit7, "0-9", 8);
    setPesquisa(Pesquisas::fornecedores, 4);
    resize(660, 380);
}

TfmFornecedor::~TfmFornecedor() = default;

void TfmFornecedor::ActIncluirExecute()
{
    T_FPai::ActIncluirExecute();
    // Focus moves only when the base action actually began an insert.
    if (tbFornecedor->state() == Record::Insert)
        form->DBEdit1->setFocus();
}

bool TfmFornecedor::ActGravarExecute()
{
    // The address is kept in lower case.
    form->DBEdit10->setText(form->DBEdit10->text().toLower());
    return T_FPai::ActGravarExecute();
}

} // namespace administracao
