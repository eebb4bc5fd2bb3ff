#include "fmdescricaopreco.h"
#include "ui_fmdescricaopreco.h"

#include "caixa.h"
#include "dialogs.h"

namespace operacao {

TfmDescricaoPreco::TfmDescricaoPreco(QWidget *parent)
    : DialogoValor(parent), ui(std::make_unique<Ui::TfmDescricaoPreco>())
{
    ui->setupUi(this);
    fixaDialogo(this);
    connect(ui->Button1, &QPushButton::clicked, this, &TfmDescricaoPreco::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TfmDescricaoPreco::Button2Click);
    FormCreate();
}

TfmDescricaoPreco::~TfmDescricaoPreco() = default;

void TfmDescricaoPreco::FormCreate()
{
    ui->Edit1->clear();
    ui->Edit2->clear();
    ui->Edit1->setMaxLength(Caixa::tamanhoDescricao);
}

QString TfmDescricaoPreco::descricao() const { return ui->Edit1->text().trimmed(); }

void TfmDescricaoPreco::Button1Click()
{
    if (descricao().isEmpty()) {
        Dialogs::warning(QStringLiteral("Digite a descrição"));
        return;
    }
    if (aceitaValor(ui->Edit2->text()))
        accept();
}

} // namespace operacao
