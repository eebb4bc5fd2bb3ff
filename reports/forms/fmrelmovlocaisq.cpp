/*
 * Prints the passages of one access point from a query that the caller has already run. The header
 * shows the period, the point's name and two column captions, and each row shows the opening and
 * closing times.
 */
#include "fmrelmovlocaisq.h"
#include "gerencial.h"

using namespace Reports;

Tfmrelmovlocaisq::Tfmrelmovlocaisq(QSqlQuery *passagens, const QString &local, const QString &textoPeriodo,
                                   const HeaderData &header)
    : ReportForm(QStringLiteral("Movimentação nos locais de acesso"), QPageSize::A4, QPageLayout::Portrait, header)
    , qyRelatorio(passagens)
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyRelatorio))
{
    // The header grows to fit the added `Local:` line and the row of column captions below
    // `captionTop`.
    cabecalho.height += 6;
    Gerencial::rotuloPeriodo(*this, textoPeriodo);
    cabecalho.label("lbLocal", "Local:", QRectF(0, captionTop, 14, 5), arial(10, true));
    cabecalho.label("qrLocal", local, QRectF(15, captionTop, 120, 5), arial(10, true));
    cabecalho.label("lbAbertura", "Abertura", QRectF(0, captionTop + 5.5, 45, 5), arial(10, true));
    cabecalho.label("lbFechamento", "Fechamento", QRectF(50, captionTop + 5.5, 45, 5), arial(10, true));
    // The value is read from the current row of the caller's query each time the row prints.
    DetailBand1.field("qrAbertura", [this] { return fieldText(qyRelatorio.value("aberturaporta")); },
                      QRectF(0, 0.4, 45, 3.8));
    DetailBand1.field("qrFechamento", [this] { return fieldText(qyRelatorio.value("fechamentoporta")); },
                      QRectF(50, 0.4, 45, 3.8));
}
