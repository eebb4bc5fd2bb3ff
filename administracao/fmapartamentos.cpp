/*
 * Room registration form built on T_FPai. The record is bound to the edits and the checkboxes,
 * while the state combo is kept in step by hand. Saving checks that the room number is unique as
 * an integer inside a gravaUnico unit and then runs the base save. Deleting is refused while the
 * state is 1 or 2, checked once on the loaded value and again on the locked row.
 */
#include "fmapartamentos.h"
#include "ui_fmapartamentos.h"
#include "ui_fpai.h"

#include "cadastros.h"
#include "dados.h"
#include "database.h"
#include "datasets.h"
#include "datasource.h"
#include "dialogs.h"
#include "formats.h"
#include "pesquisa.h"
#include "record.h"

namespace administracao {

namespace {
// Only these columns are written when a room is saved, so columns kept by other parts of the
// program are left as they are.
const QStringList colunasCadastro = {"numero", "descricao", "acessorios", "classificacao", "situacao", "tipouh",
                                     "porta", "usarporta", "descricaoparaportas", "cortesia"};
}

TfmApartamentos::TfmApartamentos(QWidget *parent) : T_FPai(parent), form(std::make_unique<Ui::TfmApartamentos>())
{
    form->setupUi(corpo());
    ui->Label1->setText(QStringLiteral("Apartamentos"));
    Record::Definition def = Datasets::tbApto();
    // Overrides the width of the acessorios column taken from the shared tbApto definition.
    def.widths.insert("acessorios", 200);
    tbApto = Datasets::create(def, this);
    tbApto->setUpdateColumns(colunasCadastro);
    setDataset(tbApto);
    DtsPadrao->bind(form->DBEdit1, "numero");
    DtsPadrao->bind(form->DBEdit2, "descricao");
    DtsPadrao->bind(form->DBEdit3, "nomeclassificacao");
    DtsPadrao->bind(form->DBEdit4, "tipouh");
    DtsPadrao->bind(form->DBMemo1, "acessorios");
    DtsPadrao->bind(form->ckUsarPorta, "usarporta", 0, -1);
    DtsPadrao->bind(form->DBEdit5, "porta");
    DtsPadrao->bind(form->DBEdit6, "descricaoparaportas");
    DtsPadrao->bind(form->ckCortesia, "cortesia", "S", "N");
    setPesquisa(Pesquisas::apartamentos, 3);
    // The combo is refreshed both when the data changes and when the record moves between browsing
    // and editing, because both its index and its enabled state depend on these.
    connect(tbApto, &Record::dataChanged, this, &TfmApartamentos::mostraSituacao);
    connect(tbApto, &Record::stateChanged, this, &TfmApartamentos::mostraSituacao);
    // Only a choice of the operator changes the state.
    connect(form->cbSituacao, &QComboBox::activated, this, [this](int i) {
        // The state is stored as the combo index in text, "0" to "3". A choice made while not
        // editing, or an index of -1, is ignored.
        if (tbApto->isEditing() && i >= 0)
            tbApto->setValue("situacao", QString::number(i));
    });
    connect(form->Button1, &QPushButton::clicked, this, &TfmApartamentos::Button1Click);
    resize(660, 420);
}

TfmApartamentos::~TfmApartamentos() = default;

QString TfmApartamentos::recusaExclusao()
{
    return QStringLiteral("Não é possível excluir, pois o apartamento está ocupado ou em arrumação!");
}

void TfmApartamentos::mostraSituacao()
{
    const QString s = tbApto->isActive() ? tbApto->value("situacao").toString().trimmed() : QString();
    const std::optional<int> i = Formats::paraInteiro(s);
    // Example: "2" selects entry 2. An empty text, a non-number or "5" leaves no entry selected.
    form->cbSituacao->setCurrentIndex(i && *i >= 0 && *i <= 3 ? *i : -1);
    form->cbSituacao->setEnabled(tbApto->isEditing());
}

void TfmApartamentos::ActIncluirExecute()
{
    T_FPai::ActIncluirExecute();
    // The base may not have entered insert mode, for example when it refused. In that case no
    // defaults are set.
    if (tbApto->state() != Record::Insert)
        return;
    tbApto->setValue("usarporta", -1);
    form->DBEdit1->setFocus();
}

void TfmApartamentos::Button1Click()
{
    // The class search only makes sense while editing, since its result is written into the
    // record.
    if (!tbApto->isEditing())
        return;
    const std::optional<ValoresPesquisa> r = AbrePesquisa(Pesquisas::classificacoes, {}, this);
    // A cancelled search, or one with an empty name in field 0, leaves the class unchanged.
    if (!r || (*r)[0].toString().isEmpty())
        return;
    // Field 3 of the search result is stored as the code and field 0 is shown as the name.
    tbApto->setValue("classificacao", (*r)[3]);
    form->DBEdit3->setText((*r)[0].toString());
}

bool TfmApartamentos::ActGravarExecute()
{
    if (!tbApto->isEditing())
        return false;
    // Before the number's check, which would find the lost save's own room.
    if (bool feita = false; !confereGravacaoIncerta(feita)) {
        // feita tells whether the earlier save turned out to be done. The form then shows the
        // state that was reloaded with it.
        if (feita)
            mostraSituacao();
        return feita;
    }
    std::optional<Recusa> recusa;
    bool gravou = false;
    if (!executaUnidade([&] {
            // Pushes what is in the controls into the record before the number is read.
            DtsPadrao->flush();
            const QString numero = tbApto->value("numero").toString().trimmed();
            // An empty number is a refusal rather than an exception: the unit ends normally and
            // the box is shown after it.
            if (numero.isEmpty()) {
                recusa = Recusa{Recusa::Aviso, QStringLiteral("Favor informar o número do apartamento!")};
                return;
            }
            const std::optional<int> n = Formats::paraInteiro(numero);
            // A number that is not an integer is thrown, which ends the unit as a failure.
            if (!n)
                throw RecordError(QStringLiteral("'%1' não é um valor inteiro válido").arg(numero));
            const QSqlDatabase db = dmDados->ConexaoBD();
            // Numbers compare as integers: 7 and 07 are the same room.
            recusa = gravaUnico(
                db, QStringLiteral("aptos.numero"),
                [&] {
                    // Looks for another row whose number equals n, leaving out the room being
                    // saved by its codigo.
                    return recusaRepetido(
                        db, "aptos", "numero", *n, "codigo", tbApto->value("codigo"),
                        QStringLiteral("Não é possível salvar, pois já existe outro registro com o mesmo número!"));
                },
                [&] { gravou = T_FPai::ActGravarExecute(); });
        }))
        return false;
    // Shown only after the unit has finished. A refusal leaves gravou false.
    if (recusa)
        recusa->mostra(Dialogs::get());
    if (!gravou)
        return false;
    mostraSituacao();
    return true;
}

void TfmApartamentos::gravaComplementos(bool)
{
    // Records an audit event for each save of this form.
    gravaEventoCadastro(QStringLiteral("Alteração dos dados da tabela tbApto"));
}

std::optional<Recusa> TfmApartamentos::confereExclusao()
{
    const QString s = tbApto->value("situacao").toString().trimmed();
    // Only states "1" and "2" block deletion. Any other value, including an empty one, allows it.
    if (s != QLatin1String("1") && s != QLatin1String("2"))
        return std::nullopt;
    return Recusa{Recusa::Aviso, recusaExclusao()};
}

void TfmApartamentos::excluiComplementos()
{
    // The front desk may have checked the room in since it was loaded.
    const QString s = Db::scalar(dmDados->ConexaoBD(), "SELECT situacao FROM aptos WHERE codigo = :c FOR UPDATE",
                                 {{"c", tbApto->value("codigo")}}).toString().trimmed();
    // FOR UPDATE locks the row until the transaction ends, so its state cannot change between this
    // check and the delete.
    if (s == QLatin1String("1") || s == QLatin1String("2"))
        throw RecordError(recusaExclusao());
}

} // namespace administracao
