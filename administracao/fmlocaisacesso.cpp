/*
 * Edits the access points: a description and a digits-only sensor number, with updates writing
 * just those two columns. Saving first settles an earlier save whose outcome is uncertain. It
 * then, in one unit, flushes the edits into the record, refuses an empty sensor, and has
 * gravaUnico take the duplicate check and the base save under a name for the sensor column. Any
 * refusal is shown after the unit has ended.
 */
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

TfmLocaisAcesso::TfmLocaisAcesso(QWidget *parent) : T_FPai(parent), form(std::make_unique<Ui::TfmLocaisAcesso>())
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

TfmLocaisAcesso::~TfmLocaisAcesso() = default;

void TfmLocaisAcesso::ActIncluirExecute()
{
    T_FPai::ActIncluirExecute();
    if (tbLocaisAcesso->state() == Record::Insert)
        form->DBEdit1->setFocus();
}

bool TfmLocaisAcesso::ActGravarExecute()
{
    // Outside editing there is nothing to save, and false reports that no save happened.
    if (!tbLocaisAcesso->isEditing())
        return false;
    // Before the sensor's check, which would find the lost save's own sensor.
    if (bool feita = false; !confereGravacaoIncerta(feita))
        return feita;
    std::optional<Recusa> recusa;
    bool gravou = false;
    if (!executaUnidade([&] {
            // Flushed first so the sensor read below is the one typed, not the record's earlier
            // value.
            DtsPadrao->flush();
            const QVariant sensor = tbLocaisAcesso->value("numerosensor");
            if (sensor.isNull()) {
                recusa = Recusa{Recusa::Aviso, QStringLiteral("Informe um valor no campo Nº do Sensor")};
                return;
            }
            const QSqlDatabase db = dmDados->ConexaoBD();
            recusa = gravaUnico(
                db, QStringLiteral("locaisacesso.numerosensor"),
                [&] {
                    // The row's own idacesso is passed, so a record being corrected is not
                    // compared with itself.
                    return recusaRepetido(db, "locaisacesso", "numerosensor", sensor, "idacesso",
                                          tbLocaisAcesso->value("idacesso"),
                                          QStringLiteral("Não é possível salvar, pois já existe outro registro com o "
                                                         "mesmo número de sensor!"));
                },
                [&] { gravou = T_FPai::ActGravarExecute(); });
        }))
        return false;
    // The refusal dialog opens only after the unit's work is over.
    if (recusa)
        recusa->mostra(Dialogs::get());
    return gravou;
}

} // namespace administracao
