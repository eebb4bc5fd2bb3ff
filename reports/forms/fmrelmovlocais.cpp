/*
 * Dialog that lists the access points from `locaisacesso` in `DBGrid2` and, for the chosen point
 * and period, the door passages from `logportas` in `DBGrid1`. "Previsualizar" loads the passages
 * and their count. "&OK" loads them again and prints them through `Tfmrelmovlocaisq`, reusing the
 * model's query. Changing the selected point clears any loaded passages, so the grid never shows
 * the passages of a point other than the selected one. Database work runs inside
 * `Gerencial::protege`.
 */
#include "fmrelmovlocais.h"
#include "ui_fmrelmovlocais.h"

#include "clock.h"
#include "database.h"
#include "fmrelmovlocaisq.h"
#include "gerencial.h"
#include "titleband.h"

#include <QGuiApplication>
#include <QSqlQueryModel>
#include <QStyle>

TfmRelMovLocais::TfmRelMovLocais(const QSqlDatabase &db, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfmRelMovLocais>())
    , m_db(db)
    , m_locais(new QSqlQueryModel(this))
    , m_passagens(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    Gerencial::preparaDialogo(*this, ui->Panel1, ui->Label2, ui->buOK, ui->buCancelar);
    Gerencial::periodoAteAgora(ui->edini, ui->edfim, 1);
    Gerencial::protege(m_db, [this] {
        m_locais->setQuery(Db::exec(m_db, QStringLiteral("select descricao, idacesso from locaisacesso order by idacesso")));
    });
    ui->DBGrid2->setModel(m_locais);
    // The hidden `idacesso` column is still read by `carrega` as the bound point.
    ui->DBGrid2->hideColumn(1);
    // With no points there is no current row, and `carrega` then returns false.
    if (m_locais->rowCount() > 0)
        ui->DBGrid2->selectRow(0);
    // This must follow `setModel`, because the view's selection model only exists once a model is
    // set.
    connect(ui->DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfmRelMovLocais::limpa);
    connect(ui->btPrevisualizar, &QPushButton::clicked, this, &TfmRelMovLocais::btPrevisualizarClick);
    connect(ui->buOK, &QPushButton::clicked, this, &TfmRelMovLocais::ActOKExecute);
}

TfmRelMovLocais::~TfmRelMovLocais() = default;

// Reports 0 while the grid is detached after `limpa`.
int TfmRelMovLocais::passagens() const { return ui->DBGrid1->model() ? m_passagens->rowCount() : 0; }

void TfmRelMovLocais::limpa()
{
    // The grid is detached before the model is cleared, so the grid never shows a model that is
    // half reset.
    ui->DBGrid1->setModel(nullptr);
    m_passagens->clear();
    ui->lbTotal->clear();
}

bool TfmRelMovLocais::carrega()
{
    limpa();
    // The row is -1 when no point is selected.
    const int linha = ui->DBGrid2->currentIndex().row();
    if (linha < 0)
        return false;
    const std::optional<std::pair<QDateTime, QDateTime>> p =
        Gerencial::lePeriodo(ui->edini->displayText(), ui->edfim->displayText());
    // On an unreadable period the function stops with the grid already cleared.
    if (!p)
        return false;
    m_passagens->setQuery(Db::exec(m_db,
                                   QStringLiteral("select aberturaporta, fechamentoporta from logportas "
                                                  "where LOCALACESSO = :local and aberturaporta between :ini and :fim "
                                                  "order by aberturaporta"),
                                   {{"local", m_locais->index(linha, 1).data()}, {"ini", p->first}, {"fim", p->second}}));
    // Fetches every row, so that `rowCount` gives the whole total and not only the first batch the
    // model loaded.
    while (m_passagens->canFetchMore())
        m_passagens->fetchMore();
    m_passagens->setHeaderData(0, Qt::Horizontal, QStringLiteral("Abertura"));
    m_passagens->setHeaderData(1, Qt::Horizontal, QStringLiteral("Fechamento"));
    ui->DBGrid1->setModel(m_passagens);
    ui->lbTotal->setText(QStringLiteral("Total de passagens: %1").arg(m_passagens->rowCount()));
    return true;
}

void TfmRelMovLocais::btPrevisualizarClick()
{
    Gerencial::protege(m_db, [this] { carrega(); });
}

void TfmRelMovLocais::ActOKExecute()
{
    Gerencial::protege(m_db, [this] {
        // The passages printed are always those of the point chosen now.
        if (!carrega())
            return;
        // The form reads rows from this copy of the model's query. Both the copy and the form live
        // only until `run` returns.
        QSqlQuery passagens = m_passagens->query();
        // The caption uses column 0 of the selected row, the point's `descricao`.
        Tfmrelmovlocaisq form(&passagens, m_locais->index(ui->DBGrid2->currentIndex().row(), 0).data().toString(),
                              ui->edini->displayText() + QStringLiteral(" a ") + ui->edfim->displayText(),
                              Reports::HeaderData::fromDatabase(m_db));
        Reports::run(form.QuickRep1, this);
    });
}
