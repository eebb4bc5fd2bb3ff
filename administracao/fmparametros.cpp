/*
 * Edits the single parameter row through the base window's dataset and its Save and Cancel
 * actions, with two radio groups standing in for values the edits can't hold. The charging mode
 * lives in column tabprecos but is shown as a button group: mostraTabela paints the group from the
 * row on every data or state change, and ActGravarExecute copies the checked button back just
 * before the base save. The free-room order is not in the database; it comes from the station's
 * ini file in the constructor and is written there only after a save succeeds. FormShow makes sure
 * a row exists by inserting and committing one when the table is empty.
 */
#include "fmparametros.h"
#include "ui_fmparametros.h"
#include "ui_fpai.h"

#include "cadastros.h"
#include "dados.h"
#include "datasets.h"
#include "datasource.h"
#include "fmconfigfotos.h"
#include "formats.h"
#include "record.h"
#include "stationsettings.h"

#include <QButtonGroup>

namespace administracao {

namespace Parametros {

bool horaValida(const QVariant &horaencerradia)
{
    // Only text that parses as an integer counts, so "7h" is refused; "0" and "23" pass, "24" does
    // not.
    const std::optional<int> h = Formats::paraInteiro(horaencerradia.toString());
    return h && *h >= 0 && *h <= 23;
}

QString recusaHora() { return QStringLiteral("A hora de vencimento da diária deve estar entre 0 e 23!"); }

} // namespace Parametros

TfmParametros::TfmParametros(QWidget *parent) : T_FPai(parent), form(std::make_unique<Ui::TfmParametros>())
{
    form->setupUi(corpo());
    ui->Label1->setText(QStringLiteral("Parametros"));
    // The Update slots at the end of the file keep these three disabled as well.
    for (QAction *a : {ui->ActIncluir, ui->ActExcluir, ui->ActLocalizar})
        a->setVisible(false);
    ui->edPesquisa->hide();

    Record::Definition def = Datasets::tbParametro();
    // The empty row that opening creates is not the operator's.
    def.beforePost = [](const Record &r) -> std::optional<Recusa> {
        // Rows in Insert state pass unchecked, so the blank row FormShow inserts and posts is not
        // refused for its empty hour; every later post must carry 0 to 23.
        if (r.state() == Record::Insert || Parametros::horaValida(r.value("horaencerradia")))
            return std::nullopt;
        return Recusa{Recusa::Aviso, Parametros::recusaHora()};
    };
    tbParametro = Datasets::create(def, this);
    // Only these columns are written back, so the other columns of the row keep their stored
    // values.
    tbParametro->setUpdateColumns(Parametros::colunas);
    setDataset(tbParametro);
    // Each listed column except tabprecos is bound to the edit named "ed" plus the column, e.g.
    // "edCIDADE"; tabprecos goes through the radio group instead.
    for (const QString &c : Parametros::colunas)
        if (c != QLatin1String("tabprecos"))
            DtsPadrao->bind(corpo()->findChild<QLineEdit *>(QStringLiteral("ed") + c), c);
    for (QLineEdit *e : {form->edtmpcancela, form->edtmptolera, form->edtmpfechamento, form->edhoraencerradia,
                         form->edmargemesqrec, form->edtmparrumando})
        filtra(e, QStringLiteral("0-9"), 2);
    filtra(form->edatualizaconta, QStringLiteral("0-9"), 9);
    filtra(form->edtimer_atualiza1, QStringLiteral("0-9"), 9);
    form->edCIDADE->setMaxLength(50);

    rgTabPrecos = new QButtonGroup(this);
    const QList<QRadioButton *> tabelas = {form->rbTab01, form->rbTab02, form->rbTab03,
                                           form->rbTab04, form->rbTab06, form->rbTab07};
    // Button ids are indexes into Parametros::tabelas, so id 4 stands for "06", as there is no
    // "05".
    for (int i = 0; i < tabelas.size(); ++i)
        rgTabPrecos->addButton(tabelas[i], i);
    // dataChanged repaints the group for a new or reloaded row; stateChanged turns the group on
    // and off when editing starts and ends.
    connect(tbParametro, &Record::dataChanged, this, &TfmParametros::mostraTabela);
    connect(tbParametro, &Record::stateChanged, this, &TfmParametros::mostraTabela);

    rgOrdem = new QButtonGroup(this);
    rgOrdem->addButton(form->rbRotatividade, 0);
    // Id 1 is by number and id 0 by rotation; any stored value other than 1 selects rotation.
    rgOrdem->addButton(form->rbNumero, 1);
    (StationKeys::ORDEM.number(*dmDados->ArquivoIni) == 1 ? form->rbNumero : form->rbRotatividade)->setChecked(true);

    connect(form->btCaminhoFotos, &QPushButton::clicked, this, &TfmParametros::btCaminhoFotosClick);
    resize(720, 560);
}

TfmParametros::~TfmParametros() = default;

void TfmParametros::mostraTabela()
{
    // indexOf gives -1 for a value not in the list, e.g. "05" or empty, and then no button is
    // checked.
    const int i = Parametros::tabelas.indexOf(tbParametro->value("tabprecos").toString());
    // An exclusive group won't let every button be unchecked, so exclusivity is off while the
    // states are set and comes back on after.
    rgTabPrecos->setExclusive(false);
    for (QAbstractButton *b : rgTabPrecos->buttons())
        b->setChecked(rgTabPrecos->id(b) == i);
    rgTabPrecos->setExclusive(true);
    form->rgTabPrecos->setEnabled(tbParametro->isEditing());
}

void TfmParametros::FormShow()
{
    T_FPai::FormShow();
    // There is always one row to edit.
    if (tbParametro->isActive() && tbParametro->isEmpty())
        executaUnidade([this] {
            tbParametro->insert();
            tbParametro->post();
            dmDados->Commit();
        });
}

bool TfmParametros::FormClose()
{
    // Pending changes are cancelled, not saved, when the window closes.
    if (tbParametro->isEditing())
        ActCancelarExecute();
    return T_FPai::FormClose();
}

void TfmParametros::gravaComplementos(bool)
{
    gravaEventoCadastro(QStringLiteral("Alteração dos dados da tabela ") + tbParametro->name());
}

bool TfmParametros::ActGravarExecute()
{
    if (!tbParametro->isEditing())
        return false;
    // checkedId is -1 when nothing is checked, and then tabprecos keeps its stored value; the
    // column is set only when it differs.
    const int i = rgTabPrecos->checkedId();
    if (i >= 0 && tbParametro->value("tabprecos").toString() != Parametros::tabelas[i])
        tbParametro->setValue("tabprecos", Parametros::tabelas[i]);
    if (!T_FPai::ActGravarExecute())
        return false;
    // Written only after the row saved, so a failed save leaves the station order as it was.
    StationKeys::ORDEM.write(*dmDados->ArquivoIni, QString::number(rgOrdem->checkedId()));
    return true;
}

// A singleton row: nothing is added, deleted or searched.
void TfmParametros::ActIncluirUpdate() { ui->ActIncluir->setEnabled(false); }
void TfmParametros::ActExcluirUpdate() { ui->ActExcluir->setEnabled(false); }
void TfmParametros::ActLocalizarUpdate() { ui->ActLocalizar->setEnabled(false); }

void TfmParametros::btCaminhoFotosClick()
{
    // The photo settings dialog works on the station ini file, not on the parameter row.
    TfmConfigFotos fmConfigFotos(*dmDados->ArquivoIni, this);
    fmConfigFotos.exec();
}

} // namespace administracao
