/*
 * Prints every row of the feriados table in day order, one line each with its date and
 * description, on a Letter page.
 */
#include "fmrelferiadoq.h"

using namespace Reports;

TfmRelFeriadoQ::TfmRelFeriadoQ(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Feriados"), QPageSize::Letter, QPageLayout::Portrait, header)
    , qyRelatorio(db, QStringLiteral("select * from feriados order by dia"))
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyRelatorio))
{
    caption(QStringLiteral("lbData"), QStringLiteral("Data"), 0, 25);
    caption(QStringLiteral("lbDescricao"), QStringLiteral("Descrição"), 30, 120);
    DetailBand1.field(
        QStringLiteral("qrDia"),
        [this] {
            // A null or unreadable day gives an invalid QDate, which prints as an empty cell.
            const QDate d = qyRelatorio.value(QStringLiteral("dia")).toDate();
            return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        },
        QRectF(0, 0.4, 25, 3.8));
    DetailBand1.field(
        QStringLiteral("qrDescricao"), [this] { return qyRelatorio.value(QStringLiteral("descricao")).toString(); },
        QRectF(30, 0.4, 150, 3.8));
}

void TfmRelFeriadoQ::executa(const QSqlDatabase &db, const HeaderData &header, QWidget *parent)
{
    TfmRelFeriadoQ form(db, header);
    run(form.QuickRep1, parent);
}
