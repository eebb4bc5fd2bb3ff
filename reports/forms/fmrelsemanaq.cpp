/*
 * Weekly report over `Gerencial::SomasemanaSource`: each record is a `Gerencial::Dia`, read
 * through `atual()`. Each row prints the weekday, the date, the user count and three money values.
 * `onRecord` adds each row into the week's totals, and the summary band prints those totals.
 * `periodo` sets the source's start and end before `run`.
 */
#include "fmrelsemanaq.h"

using namespace Reports;

TfmRelSemanaq::TfmRelSemanaq(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Semanal"), QPageSize::Letter, QPageLayout::Portrait, header)
    , qyRelatorio(db)
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyRelatorio))
    , SummaryBand1(QuickRep1.addBand(BandType::Summary, QStringLiteral("SummaryBand1"), 7))
{
    caption(QStringLiteral("lbDiaSemana"), QStringLiteral("Dia da Semana"), 0, 45);
    caption(QStringLiteral("lbUsuarios"), QStringLiteral("Usuários"), 50, 20, Qt::AlignRight);
    caption(QStringLiteral("lbHospe"), QStringLiteral("Uso + Consumo"), 75, 35, Qt::AlignRight);
    caption(QStringLiteral("lbSoConsumo"), QStringLiteral("Só Consumo"), 115, 30, Qt::AlignRight);
    caption(QStringLiteral("lbTotal"), QStringLiteral("Total"), 150, 35, Qt::AlignRight);

    // The lambdas hold a reference to the member source, which lives as long as the form does.
    const Gerencial::SomasemanaSource &q = qyRelatorio;
    // The weekday (width 20) and the date (at x 22) sit together under the one 45-wide "Dia da
    // Semana" caption.
    DetailBand1.field(QStringLiteral("qrDiaSemana"), [&q] { return q.atual().diaDaSemana; }, QRectF(0, 0.4, 20, 3.8));
    DetailBand1.field(QStringLiteral("qrDia"), [&q] { return Formats::data(q.atual().dia); }, QRectF(22, 0.4, 25, 3.8));
    DetailBand1.field(QStringLiteral("qrUsuarios"), [&q] { return QString::number(q.atual().qtdUsuario); },
                      QRectF(50, 0.4, 20, 3.8), arial(), Qt::AlignRight);
    // Rows format the amount through `reais()` with `currencyText`. The summary formats `Dinheiro`
    // with `Formats::reais`.
    DetailBand1.field(QStringLiteral("qrHospe"), [&q] { return currencyText(q.atual().valorHospe.reais()); },
                      QRectF(75, 0.4, 35, 3.8), arial(), Qt::AlignRight);
    DetailBand1.field(QStringLiteral("qrSoConsumo"), [&q] { return currencyText(q.atual().totalSoConsumo.reais()); },
                      QRectF(115, 0.4, 30, 3.8), arial(), Qt::AlignRight);
    DetailBand1.field(QStringLiteral("qrTotal"), [&q] { return currencyText(q.atual().totalDia.reais()); },
                      QRectF(150, 0.4, 35, 3.8), arial(), Qt::AlignRight);
    // Sums the `Dinheiro` values themselves, not the printed text.
    DetailBand1.onRecord = [this] {
        const Gerencial::Dia &d = qyRelatorio.atual();
        totalUsuarios += d.qtdUsuario;
        totalHospe += d.valorHospe;
        totalSoConsumo += d.totalSoConsumo;
        totalDia += d.totalDia;
    };
    // Clears the totals before each run, so they do not build up across runs.
    QuickRep1.beforePrint = [this] {
        totalUsuarios = 0;
        totalHospe = totalSoConsumo = totalDia = Dinheiro();
    };

    SummaryBand1.frameTop = true;
    SummaryBand1.label(QStringLiteral("lbTOTAL"), QStringLiteral("TOTAL"), QRectF(0, 1, 40, 4.5), arial(10, true));
    SummaryBand1.field(QStringLiteral("qrSomaUsuarios"), [this] { return QString::number(totalUsuarios); },
                       QRectF(50, 1.2, 20, 4), arial(8, true), Qt::AlignRight);
    SummaryBand1.field(QStringLiteral("qrSomaHospe"), [this] { return Formats::reais(totalHospe); },
                       QRectF(75, 1.2, 35, 4), arial(8, true), Qt::AlignRight);
    SummaryBand1.field(QStringLiteral("qrSomaSoConsumo"), [this] { return Formats::reais(totalSoConsumo); },
                       QRectF(115, 1.2, 30, 4), arial(8, true), Qt::AlignRight);
    SummaryBand1.field(QStringLiteral("qrSomaTotal"), [this] { return Formats::reais(totalDia); },
                       QRectF(150, 1.2, 35, 4), arial(8, true), Qt::AlignRight);
}

void TfmRelSemanaq::periodo(const QDate &dia)
{
    // The start is midnight of `dia` and the end is midnight seven days later. For example, from a
    // Monday at 00:00 to the following Monday at 00:00.
    qyRelatorio.dini = QDateTime(dia, QTime(0, 0));
    qyRelatorio.dfim = QDateTime(dia.addDays(7), QTime(0, 0));
}

void TfmRelSemanaq::executa(const QSqlDatabase &db, const HeaderData &header, const QDate &dia, QWidget *parent)
{
    TfmRelSemanaq form(db, header);
    form.periodo(dia);
    // The form exists only while `run` runs.
    run(form.QuickRep1, parent);
}
