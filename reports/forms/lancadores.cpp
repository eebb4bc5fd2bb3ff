/*
 * Holds the menu's report launchers. Date and period reports go through porData or porPeriodo,
 * which show a prompt and run the report each time it is confirmed. Each run is under protege and
 * has the prompt as the report's parent, so a failed run leaves the prompt open for another try.
 * The other launchers open their own modal dialog and return when it closes. The analytic reports
 * add a room choice to the period prompt, and the 24-hour one fixes its period.
 */
#include "lancadores.h"
#include "ui_fmdata.h"
#include "ui_fmperiodo.h"

#include "clock.h"
#include "fmperiodo.h"
#include "fmrelanaliticoq.h"
#include "fmrelanormal.h"
#include "fmrelhistmovportas.h"
#include "frelselecionacaixa.h"
#include "fmrelmovaptos.h"
#include "fmrelmovlocais.h"
#include "fmrelmovport.h"
#include "fmrelestatisticaquarto.h"
#include "fmrelocupacoesq.h"

#include "fmdata.h"
#include "fmfatur.h"
#include "fmreldiarioq.h"
#include "fmrelmensal.h"
#include "fmrelsemanaq.h"
#include "gerencial.h"

using namespace Reports;

namespace Lancadores {

namespace {
// A report per date of the one-date prompt, until it is cancelled.
void porData(const QSqlDatabase &db, QWidget *parent, const QString &nome,
             const std::function<void(const QDate &, QWidget *)> &relatorio)
{
    TfmData dialog(parent);
    dialog.ui->Label2->setText(nome);
    // The date is read on each confirm, and the prompt is passed as parent so the report shows
    // over it.
    promptLoop(dialog, [&] { Gerencial::protege(db, [&] { relatorio(dialog.date(), &dialog); }); });
}

// A report per period of the period prompt, until it is cancelled.
using PorPeriodo = std::function<void(TfmPeriodo &, const QString &texto)>;
void porPeriodo(const QSqlDatabase &db, TfmPeriodo &dialog, const QString &nome, const PorPeriodo &relatorio)
{
    dialog.ui->Label2->setText(nome);
    promptLoop(dialog, [&] {
        // The two edits joined by " a " exactly as shown, so the report heading matches what the
        // user saw.
        const QString texto = dialog.ui->edInicio->displayText() + QStringLiteral(" a ") + dialog.ui->edFim->displayText();
        Gerencial::protege(db, [&] { relatorio(dialog, texto); });
    });
}

void analitico(const QSqlDatabase &db, QWidget *parent, const QString &nome, bool ultimas24h)
{
    TfmPeriodo dialog(parent);
    // Adds the room choice whose value reaches the report as NumeroQuarto.
    dialog.showRoom();
    if (ultimas24h) {
        // The last 24 hours are taken once, when the prompt opens, and the edits are locked, so
        // every run from this prompt covers the same period.
        const QDateTime agora = Clock::get().now();
        const QString padrao = QStringLiteral("dd/mm/yyyy hh:nn");
        dialog.ui->edInicio->setText(Formats::formataData(padrao, agora.addDays(-1)));
        dialog.ui->edFim->setText(Formats::formataData(padrao, agora));
        dialog.ui->edInicio->setEnabled(false);
        dialog.ui->edFim->setEnabled(false);
    }
    porPeriodo(db, dialog, nome, [&db](TfmPeriodo &d, const QString &texto) {
        TfmRelAnaliticoQ::executa(db, HeaderData::fromDatabase(db), d.periodStart(), d.periodEnd(), texto,
                                  d.NumeroQuarto, &d);
    });
}

} // namespace

void Dirio1Click(const QSqlDatabase &db, QWidget *parent)
{
    porData(db, parent, QStringLiteral("Relatório Diário"), [&db](const QDate &dia, QWidget *w) {
        // The closing hour is read again on each run; when it is not a whole number the error box
        // has already been shown and no report runs.
        if (const std::optional<int> hora = Gerencial::horaEncerraDia(db))
            TfmRelDiarioQ::executa(db, HeaderData::fromDatabase(db), dia, *hora, w);
    });
}

void Semanal1Click(const QSqlDatabase &db, QWidget *parent)
{
    porData(db, parent, QStringLiteral("Relatório Semanal"), [&db](const QDate &dia, QWidget *w) {
        TfmRelSemanaq::executa(db, HeaderData::fromDatabase(db), dia, w);
    });
}

void Mensal1Click(const QSqlDatabase &db, QWidget *parent)
{
    // The monthly, billing, ocorrências and movement filter launchers hand over to their own modal
    // dialogs, which run their reports from there.
    TfmRelMensal dialog(db, parent);
    dialog.exec();
}

void Faturamento1Click(const QSqlDatabase &db, QWidget *parent)
{
    TfmFatur dialog(db, parent);
    dialog.exec();
}

void Analtico1Click(const QSqlDatabase &db, QWidget *parent)
{
    analitico(db, parent, QStringLiteral("Relatório Analítico"), false);
}

void Analtico24horas1Click(const QSqlDatabase &db, QWidget *parent)
{
    analitico(db, parent, QStringLiteral("Relatório Analítico 24h"), true);
}

void Ocupaesnosquartos1Click(const QSqlDatabase &db, QWidget *parent)
{
    TfmPeriodo dialog(parent);
    // This prompt is titled "Faturamento", although it launches the room occupations report.
    porPeriodo(db, dialog, QStringLiteral("Faturamento"), [&db](TfmPeriodo &d, const QString &texto) {
        TfmRelOcupacoesQ::executa(db, HeaderData::fromDatabase(db), d.periodStart(), d.periodEnd(), texto, &d);
    });
}

void Visitasporquarto1Click(const QSqlDatabase &db, QWidget *parent)
{
    TfmPeriodo dialog(parent);
    // The period text is not used by this report; it takes only the start and end.
    porPeriodo(db, dialog, QStringLiteral("Estatísticas de visitas"), [&db](TfmPeriodo &d, const QString &) {
        TFmRelEstatisticaQuarto::executa(db, HeaderData::fromDatabase(db), d.periodStart(), d.periodEnd(), &d);
    });
}

void ocorrencias1Click(const QSqlDatabase &db, QWidget *parent)
{
    TfmRelAnormal dialog(db, parent);
    dialog.exec();
}

void FiltrodeMovimentaes1Click(const QSqlDatabase &db, QWidget *parent)
{
    TfmRelmovaptos window(db, parent);
    window.exec();
}

void Movimentaesnasportas2Click(const QSqlDatabase &db, QWidget *parent)
{
    TfmRelMovPort dialog(db, parent);
    dialog.exec();
}

void Movimentaesdoslocaisdeacesso1Click(const QSqlDatabase &db, QWidget *parent)
{
    TfmRelMovLocais dialog(db, parent);
    dialog.exec();
}

void Consistnciademovimentaes1Click(const QSqlDatabase &db, QWidget *parent)
{
    TfmPeriodo dialog(parent);
    porPeriodo(db, dialog, QStringLiteral("Consistência de movimentação"), [&db](TfmPeriodo &d, const QString &texto) {
        TfmRelhistmovportas::executa(db, HeaderData::fromDatabase(db), d.periodStart(), d.periodEnd(), texto, &d);
    });
}

void Caixa1Click(const QSqlDatabase &db, QWidget *parent)
{
    // The cash history lists the closed books and opens each one from there.
    TfRelSelecionaCaixa lista(db, parent);
    lista.exec();
}

} // namespace Lancadores
