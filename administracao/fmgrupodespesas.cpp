/*
 * Edits an expense group's description and lists below it the subgroups of the group shown,
 * reloading that list each time the group record's data changes. Subgroups are added through a
 * description prompt and deleted from the grid, each write committed in its own unit and followed
 * by a refresh of the list. A deletion, of group or subgroup, counts the rows of tbdespesa that
 * name it and refuses when there are any. The count is taken again inside the deleting step,
 * because an expense may name the item between the first check and the delete.
 */
#include "fmgrupodespesas.h"
#include "fdescricao.h"
#include "ui_fmgrupodespesas.h"
#include "ui_fpai.h"

#include "dados.h"
#include "database.h"
#include "datasets.h"
#include "datasource.h"
#include "dialogs.h"
#include "gridview.h"
#include "record.h"

namespace administracao {

namespace {
// The column name is spliced into the statement while the key goes as a bound parameter, so only
// the fixed literals of this file are passed as coluna.
int despesas(const char *coluna, const QVariant &id)
{
    return Db::scalar(dmDados->ConexaoBD(),
                      QStringLiteral("SELECT COUNT(*) FROM tbdespesa WHERE %1 = :id").arg(QLatin1String(coluna)),
                      {{"id", id}}).toInt();
}
} // namespace

TfmGrupoDespesas::TfmGrupoDespesas(QWidget *parent) : T_FPai(parent), form(std::make_unique<Ui::TfmGrupoDespesas>())
{
    form->setupUi(corpo());
    ui->Label1->setText(QStringLiteral("Grupos de Despesas"));
    tbGrupoDespesa = Datasets::create(Datasets::tbGrupoDespesa(), this);
    setDataset(tbGrupoDespesa);
    DtsPadrao->bind(form->DBEdit1, "descricao");
    setPesquisa(Pesquisas::gruposDespesas, 1);

    qySubgrupos = new GridQuery(QStringLiteral("qySubgrupos"), this);
    qySubgrupos->setConnection(dmDados->ConexaoBD());
    qySubgrupos->setSql("SELECT * FROM tbsubgrupodespesa WHERE idgrupodespesa = :idgrupodespesa ORDER BY descricao");
    qySubgrupos->setColumns({{"Descrição", "descricao"}});
    qySubgrupos->setKeyField("idsubgrupodespesa");
    ligaGrade(form->DBGrid1, qySubgrupos);
    connect(tbGrupoDespesa, &Record::dataChanged, this, &TfmGrupoDespesas::abreSubgrupos);
    connect(form->Button1, &QPushButton::clicked, this, &TfmGrupoDespesas::Button1Click);
    connect(form->Button2, &QPushButton::clicked, this, &TfmGrupoDespesas::Button2Click);
    resize(660, 400);
}

TfmGrupoDespesas::~TfmGrupoDespesas() = default;

QString TfmGrupoDespesas::recusaGrupo()
{
    return QStringLiteral("Não é possível excluir, pois existem despesas lançadas neste grupo!");
}

QString TfmGrupoDespesas::recusaSubgrupo()
{
    return QStringLiteral("Não é possível excluir, pois existem despesas lançadas neste subgrupo!");
}

QVariant TfmGrupoDespesas::grupoGravado() const
{
    // A group being inserted or edited, or an empty table, gives no key: subgroups are listed and
    // added only for a saved group.
    if (!tbGrupoDespesa->isBrowsing() || tbGrupoDespesa->isEmpty())
        return {};
    return tbGrupoDespesa->value("idgrupodespesa");
}

void TfmGrupoDespesas::abreSubgrupos()
{
    const QVariant grupo = grupoGravado();
    // Without a saved group the statement still gets a value to bind, 0, in place of an invalid
    // QVariant.
    qySubgrupos->setParam("idgrupodespesa", grupo.isValid() ? grupo : QVariant(0));
    executaUnidade([&] { qySubgrupos->open(); });
}

void TfmGrupoDespesas::ActIncluirExecute()
{
    T_FPai::ActIncluirExecute();
    if (tbGrupoDespesa->state() == Record::Insert)
        form->DBEdit1->setFocus();
}

void TfmGrupoDespesas::Button1Click()
{
    const QVariant grupo = grupoGravado();
    // A new group has no key yet for the subgroup's idgrupodespesa, so the operator is sent to
    // save first.
    if (!grupo.isValid()) {
        Dialogs::warning(QStringLiteral("Salve o registro antes de cadastrar os subgrupos!"));
        return;
    }
    QString descricao;
    {
        TfDescricao prompt(this);
        if (prompt.exec() != QDialog::Accepted)
            return;
        descricao = prompt.texto();
    }
    executaUnidade(
        [&] {
            // Inserted and committed straight away, independent of the group form's own save, with
            // the description cut to 50 characters.
            Db::exec(dmDados->ConexaoBD(), "INSERT INTO tbsubgrupodespesa (idgrupodespesa, descricao) VALUES (:g, :d)",
                     {{"g", grupo}, {"d", cortaTexto(descricao, 50)}});
            dmDados->Commit();
        },
        QStringLiteral("Falha ao cadastrar! \nMensagem: "));
    // The grid is refreshed whether or not the insert went through.
    executaLeitura([&] { qySubgrupos->refresh(); });
}

void TfmGrupoDespesas::Button2Click()
{
    if (qySubgrupos->isEmpty())
        return;
    const QVariant id = qySubgrupos->value("idsubgrupodespesa");
    int usos = 0;
    // When the count cannot be read, the slot stops before asking anything.
    if (!executaUnidade([&] { usos = despesas("idsubgrupodespesa", id); }))
        return;
    if (usos > 0) {
        Dialogs::warning(recusaSubgrupo());
        return;
    }
    if (!Dialogs::yesNo(QStringLiteral("Deseja excluir esse item?")))
        return;
    executaUnidade([&] {
        // An expense may have taken it while the question was open.
        if (despesas("idsubgrupodespesa", id) > 0)
            throw RecordError(recusaSubgrupo());
        Db::exec(dmDados->ConexaoBD(), "DELETE FROM tbsubgrupodespesa WHERE idsubgrupodespesa = :id", {{"id", id}});
        dmDados->Commit();
    });
    // Refreshed even after a refusal, so the grid shows the rows as they now stand.
    executaLeitura([&] { qySubgrupos->refresh(); });
}

std::optional<Recusa> TfmGrupoDespesas::confereExclusao()
{
    // Checked before the deletion is asked for, so an expense that names the group yields a
    // warning rather than an error.
    if (despesas("idgrupodespesa", tbGrupoDespesa->value("idgrupodespesa")) > 0)
        return Recusa{Recusa::Aviso, recusaGrupo()};
    return std::nullopt;
}

void TfmGrupoDespesas::excluiComplementos()
{
    // Counted again during the deletion itself, and RecordError thrown when expenses now name the
    // group, for the same reason as in Button2Click.
    if (despesas("idgrupodespesa", tbGrupoDespesa->value("idgrupodespesa")) > 0)
        throw RecordError(recusaGrupo());
}

} // namespace administracao
