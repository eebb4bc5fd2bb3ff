#include "fmlocaisacesso.h"
#include "ui_fmlocaisacesso.h"
#include "ui_fpai.h"

#include "cadastros.h"
#include "dados.h"
#include "datasets.h"
#include "datasource.h"
#include "dialogs.h"
#include "pesquisa.h"
#include "record.h"

namespace administracao {

TfmLocaisAcesso::TfmLocaisAcesso(QWidget *parent) : T_FPai(parent), form(new Ui::TfmLocaisAcesso)
{
    form->setupUi(corpo());
    ui->Label1->setText(QStringLiteral("Locais de acesso"));
    tbLocaisAcesso = Datasets::create(Datasets::tbLocaisAcesso(), this);
    tbLocaisAcesso->setUpdateColumns({"descricao", "numerosensor"});
    setDataset(tbLocaisAcesso);
    DtsPadrao->bind(form->DBEdit1, "descricao");
    DtsPadrao->bind(form->DBEdit2, "numerosensor");
    filtra(form->DBEdit2, "0-9", 2);
    setPesquisa(Pesquisas::locaisAcesso, 2);
}

TfmLocaisAcesso::~TfmLocaisAcesso() { delete form; }

void TfmLocaisAcesso::ActIncluirExecute()
{
    T_FPai::ActIncluirExecute();
    if (tbLocaisAcesso->state() == Record::Insert)
        form->DBEdit1->setFocus();
}

bool TfmLocaisAcesso::ActGravarExecute()
{
    if (!tbLocaisAcesso->isEditing())
        return false;
    std::unique_ptr<TravaCadastro> trava;
    QString recusa;
    if (!protegido([&] {
            DtsPadrao->flush();
            const QVariant sensor = tbLocaisAcesso->value("numerosensor");
            if (sensor.isNull()) {
                recusa = QStringLiteral("Informe um valor no campo Nº do Sensor");
                return;
            }
            const QSqlDatabase db = dmDados->ConexaoBD();
            trava = std::make_unique<TravaCadastro>(db, QStringLiteral("locaisacesso.numerosensor"));
            if (contaOutros(db, "locaisacesso", "numerosensor", sensor, "idacesso", tbLocaisAcesso->value("idacesso")) > 0)
                recusa = QStringLiteral("Não é possível salvar, pois já existe outro registro com o mesmo número de sensor!");
        }))
        return false;
    if (!recusa.isEmpty()) {
        trava.reset();
        Dialogs::warning(recusa);
        return false;
    }
    return T_FPai::ActGravarExecute();
}

} // namespace administracao
