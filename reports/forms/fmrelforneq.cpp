/*
 * Lists every supplier ordered by company name, each in a two-line detail band: company name over
 * city on the left half of the page, e-mail over telephone on the right half.
 */
#include "fmrelforneq.h"

using namespace Reports;

TfmRelForneq::TfmRelForneq(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Fornecedores"), QPageSize::Letter, QPageLayout::Portrait, header)
    , qyRelatorio(db, QStringLiteral("select * from fornecedores order by razao"))
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyRelatorio, 2 * rowHeight + 0.4))
{
    // The left fields take meio - 2, leaving a gap of 2 before the right column that starts at
    // meio.
    const double meio = QuickRep1.usableWidth() / 2;
    caption(QStringLiteral("lbRazao"), QStringLiteral("Razão Social/Cidade"), 0, meio - 2);
    caption(QStringLiteral("lbEmail"), QStringLiteral("Email/Fone"), meio, meio);
    // campo turns a column name into a field lambda; the name is a string literal, so keeping its
    // pointer is enough.
    auto campo = [this](const char *nome) { return [this, nome] { return qyRelatorio.value(QLatin1String(nome)).toString(); }; };
    DetailBand1.field(QStringLiteral("qrRazao"), campo("razao"), QRectF(0, 0.4, meio - 2, 3.8));
    DetailBand1.field(QStringLiteral("qrCidade"), campo("cidade"), QRectF(0, 0.4 + rowHeight, meio - 2, 3.8));
    DetailBand1.field(QStringLiteral("qrEmail"), campo("email"), QRectF(meio, 0.4, meio, 3.8));
    DetailBand1.field(QStringLiteral("qrFone"), campo("fone"), QRectF(meio, 0.4 + rowHeight, meio, 3.8));
}

void TfmRelForneq::executa(const QSqlDatabase &db, const HeaderData &header, QWidget *parent)
{
    TfmRelForneq form(db, header);
    run(form.QuickRep1, parent);
}
