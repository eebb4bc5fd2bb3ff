/*
 * Lists the log table's events for a period, ordered by time, each with its time, operator and
 * wrapped description. The dialog's condition is appended to the query's fixed period clause. Its
 * binds are returned unchanged each time the query runs. Before each row prints, alturas sizes the
 * description field and the band to the text's length.
 */
#include "fmrelanormalq.h"
#include "gerencial.h"

using namespace Reports;

// Example: 160 characters pass the loop twice (160, then 80), giving 40 and 44; 76 characters pass
// once and leave -4, giving 25 and 28; an empty text stays at 10 and 12.
std::pair<int, int> TfmRelAnormalq::alturas(const QString &descricao)
{
    int campo = 10, banda = 12;
    qsizetype resta = descricao.size();
    while (resta > 75) {
        campo += 15;
        banda += 16;
        resta -= 80;
    }
    // Whatever the loop leaves above 0 still needs one more line.
    if (resta > 0) {
        campo += 15;
        banda += 16;
    }
    return {campo, banda};
}

TfmRelAnormalq::TfmRelAnormalq(const QSqlDatabase &db, const QString &condicao, const QVariantMap &binds,
                               const QString &periodo, const QString &operador, const HeaderData &header)
    : ReportForm(QStringLiteral("Ocorrências"), QPageSize::Letter, QPageLayout::Portrait, header)
    , qyRelatorio(db,
                  QStringLiteral("select datahora, operador, descricao from anormal "
                                 "where datahora between :inicio and :fim%1 order by datahora")
                      .arg(condicao.isEmpty() ? QString() : QStringLiteral(" and ") + condicao),
                  [binds] { return binds; })
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyRelatorio, px(12)))
{
    // The header's period label is prepared empty and then given the dialog's period text.
    Gerencial::rotuloPeriodo(*this, {});
    qrPeriodo.text = periodo;
    caption(QStringLiteral("lbDataHora"), QStringLiteral("DATA / HORA"), 0, 32);
    Element &lbOperador = caption(QStringLiteral("lbOperador"), QStringLiteral("OPERADOR"), 34, 30);
    caption(QStringLiteral("lbDescricao"), QStringLiteral("DESCRIÇÃO"), 66, 120);
    DetailBand1.field(QStringLiteral("qrDataHora"), [this] { return fieldText(qyRelatorio.value("datahora")); },
                      QRectF(0, 0.4, 32, 3.8));
    Element &qrOperador = DetailBand1.field(QStringLiteral("qrOperador"),
                                            [this] { return qyRelatorio.value("operador").toString(); },
                                            QRectF(34, 0.4, 30, 3.8));
    Element &qrDescricao = DetailBand1.field(QStringLiteral("qrDescricao"),
                                             [this] { return qyRelatorio.value("descricao").toString().trimmed(); },
                                             QRectF(66, 0.4, QuickRep1.usableWidth() - 66, px(10)));
    qrDescricao.wordWrap = true;
    // Someone logged in: the operator is left out.
    if (!operador.isEmpty())
        lbOperador.visible = qrOperador.visible = false;
    // The height is set per row from the row's own description, so a band grows only for long
    // texts.
    DetailBand1.beforePrint = [this](Band &band, bool &) {
        alternateColor(band);
        const auto [campo, banda] = alturas(qyRelatorio.value("descricao").toString().trimmed());
        band["qrDescricao"].geometry.setHeight(px(campo));
        band.height = px(banda);
    };
}
