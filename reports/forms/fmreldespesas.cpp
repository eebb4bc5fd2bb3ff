/*
 * Dialog of filters for the expense report. The group list is filled on the first show. A group
 * change refills the subgroup list with that group's subgroups. filtro reads every control into a
 * FiltroDespesas, which actOKExecute hands to a new TfmRelDespesasQ before running it. The
 * subgroup box can only be ticked together with the group box.
 */
#include "fmreldespesas.h"
#include "ui_fmreldespesas.h"

#include "clock.h"
#include "database.h"
#include "gerencial.h"

using namespace Reports;

namespace {
// Each item's data is the query's first column; for the subgroups that is idsubgrupodespesa.
void preenche(QComboBox *combo, QSqlQuery q)
{
    combo->clear();
    while (q.next())
        combo->addItem(q.value(QStringLiteral("descricao")).toString(), q.value(0));
}
} // namespace

TfmRelDespesas::TfmRelDespesas(const QSqlDatabase &db, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmRelDespesas>()), m_db(db)
{
    ui->setupUi(this);
    Gerencial::preparaDialogo(*this, ui->Panel1, ui->Label2, ui->btOK, ui->btCancelar);
    for (const auto &o : TfmRelDespesasQ::ordens())
        ui->cbOrdem->addItem(o.first);
    // Ticking the subgroup box also ticks the group box; unticking it leaves the group box as it
    // is.
    connect(ui->CheckBox2, &QCheckBox::clicked, this, &TfmRelDespesas::CheckBox2Click);
    connect(ui->dbGrupo, &QComboBox::currentIndexChanged, this, &TfmRelDespesas::dbGrupoChange);
    connect(ui->btOK, &QPushButton::clicked, this, &TfmRelDespesas::actOKExecute);
    FormCreate();
}

TfmRelDespesas::~TfmRelDespesas() = default;

void TfmRelDespesas::FormCreate()
{
    const QDate hoje = Clock::get().now().date();
    ui->edInicio->setDate(hoje);
    ui->edFim->setDate(hoje);
    // Index 2 maps to the empty entry of filtro's list, so by default neither settled state nor
    // archive limits the rows.
    ui->cbQuitadas->setCurrentIndex(2);
    ui->cbTipo->setCurrentIndex(2);
    ui->cbOrdem->setCurrentIndex(0);
}

void TfmRelDespesas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The lists load once, on the first show; showing the dialog again keeps the user's selection.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TfmRelDespesas::FormShow()
{
    Gerencial::protege(m_db, [this] {
        // The blocker stops a subgroup query for every group added; the single explicit call below
        // replaces them.
        const QSignalBlocker bloqueio(ui->dbGrupo);
        preenche(ui->dbGrupo, Db::exec(m_db, QStringLiteral("select * from tbgrupodespesa order by descricao")));
    });
    dbGrupoChange();
}

void TfmRelDespesas::dbGrupoChange()
{
    Gerencial::protege(m_db, [this] {
        preenche(ui->dbSubGrupo,
                 Db::exec(m_db,
                          QStringLiteral("select idsubgrupodespesa, descricao from tbsubgrupodespesa "
                                         "where idgrupodespesa = :grupo order by descricao"),
                          {{"grupo", ui->dbGrupo->currentData().toInt()}}));
    });
}

void TfmRelDespesas::CheckBox2Click()
{
    if (ui->CheckBox2->isChecked())
        ui->CheckBox1->setChecked(true);
}

FiltroDespesas TfmRelDespesas::filtro() const
{
    FiltroDespesas f;
    f.inicio = ui->edInicio->date();
    f.fim = ui->edFim->date();
    static const QStringList simNao{QStringLiteral("S"), QStringLiteral("N"), QString()};
    // An index outside the list gives an empty string, which filtra treats as no condition.
    f.quitada = simNao.value(ui->cbQuitadas->currentIndex());
    f.arquivoMorto = simNao.value(ui->cbTipo->currentIndex());
    // A group without subgroups gives 0, the key of expenses saved without one.
    if (ui->CheckBox1->isChecked())
        f.grupo = ui->dbGrupo->currentData().toInt();
    if (ui->CheckBox2->isChecked())
        f.subgrupo = ui->dbSubGrupo->currentData().toInt();
    f.ordem = ui->cbOrdem->currentIndex();
    return f;
}

void TfmRelDespesas::actOKExecute()
{
    Gerencial::protege(m_db, [this] {
        TfmRelDespesasQ form(m_db, HeaderData::fromDatabase(m_db));
        // The period text is taken from the edits' displayed text, not rebuilt from the dates.
        form.filtra(filtro(), ui->edInicio->text() + QStringLiteral(" a ") + ui->edFim->text());
        run(form.QuickRep1, this);
    });
}
