/*
 * Lays out the billing report: a column-header band of six titled boxes over a detail band whose
 * six fields read the current row of the spSomasemana source. executa builds the form, sets the
 * month through periodo and runs it. The field lambdas read qyRelatorio only while the report
 * prints, through a reference to the form's own member.
 */
#include "fmfaturq.h"

using namespace Reports;

namespace {
// Left edges and widths of the grid's columns, in millimetres.
const double colunas[][2] = {{0, 28}, {28, 30}, {58, 32}, {90, 32}, {122, 36}, {158, 38}};
} // namespace

TfmFaturq::TfmFaturq(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Faturamento"), QPageSize::Letter, QPageLayout::Portrait, header)
    , qyRelatorio(db)
    , ColumnHeaderBand1(QuickRep1.addBand(BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 9))
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyRelatorio, 5, false))
{
    // Titles, value getters and field names are parallel lists indexed by column, so each must
    // keep six entries in the same order as colunas.
    const QStringList titulos{"Data", "Dia Semana", "Nº de Casais no dia", "Nº de Casais\nacumulado", "Valor no dia",
                              "Valor acumulado"};
    const Gerencial::SomasemanaSource &q = qyRelatorio;
    // Capturing q by reference binds the lambdas to the member qyRelatorio, which lives as long as
    // the form.
    const QList<std::function<QString()>> valores{
        [&q] { return Formats::data(q.atual().dia); },
        [&q] { return q.atual().diaDaSemana; },
        [&q] { return QString::number(q.atual().qtdUsuario); },
        [&q] { return QString::number(q.atual().totalAcumulado); },
        [&q] { return currencyText(q.atual().totalDia.reais()); },
        [&q] { return currencyText(q.atual().totalAcumulado1.reais()); }};
    const QStringList campos{"qrDia", "qrDiaSemana", "qrUsuarios", "qrAcumulado", "qrTotalDia", "qrTotalAcumulado"};
    for (int i = 0; i < 6; ++i) {
        const double x = colunas[i][0], w = colunas[i][1];
        ColumnHeaderBand1.shape(QStringLiteral("QRShapeTitulo%1").arg(i), QRectF(x, 0, w, 9));
        Element &t = ColumnHeaderBand1.label(QStringLiteral("lbTitulo%1").arg(i), titulos[i],
                                             QRectF(x + 1, 0.5, w - 2, 8), arial(8, true), Qt::AlignCenter);
        t.wordWrap = true;
        DetailBand1.shape(QStringLiteral("QRShape%1").arg(i), QRectF(x, 0, w, 5));
        // Columns 0 and 1 (date and weekday) align left, 2 and 3 (counts) centre, and 4 and 5
        // (money) right.
        const Qt::Alignment a = i < 2 ? Qt::AlignLeft : i < 4 ? Qt::AlignHCenter : Qt::AlignRight;
        DetailBand1.field(campos[i], valores[i], QRectF(x + 1, 0.6, w - 2, 3.8), arial(), a);
    }
}

QString TfmFaturq::abreviatura(int mes)
{
    static const char *const nomes[] = {"Jan/", "Fev/", "Mar/", "Abr/", "Mai/", "Jun/",
                                        "Jul/", "Ago/", "Set/", "Out/", "Nov/", "Dez/"};
    // mes must be 1 to 12, since it indexes nomes from zero: 3 gives "Mar/".
    return QString::fromLatin1(nomes[mes - 1]);
}

void TfmFaturq::periodo(int mes, int ano)
{
    const QDate primeiro(ano, mes, 1);
    qyRelatorio.dini = QDateTime(primeiro, QTime(0, 0));
    // addMonths rolls over the year, so month 12 ends at day 1 of month 1 of the following year.
    qyRelatorio.dfim = QDateTime(primeiro.addMonths(1), QTime(0, 0));
    qrPeriodo.text = abreviatura(mes) + QString::number(ano);
}

void TfmFaturq::executa(const QSqlDatabase &db, const HeaderData &header, int mes, int ano, QWidget *parent)
{
    TfmFaturq form(db, header);
    form.periodo(mes, ano);
    run(form.QuickRep1, parent);
}
