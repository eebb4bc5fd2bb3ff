/*
 * Door movement report over `logportas`. The SQL is empty until `periodo` sets it, and the binds
 * are read from `m_inicio` and `m_fim` when the query runs, so `periodo` must be called before
 * `run`. Each record prints on two lines: the bill's opening time beside the door's closing time
 * and their difference, then the bill's closing time beside the door's opening time and their
 * difference. Before each record prints, each line turns red when its alert column is 0.
 */
#include "fmrelmovportq.h"
#include "gerencial.h"

using namespace Reports;


TfmRelMovPortq::TfmRelMovPortq(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Movimentações nas portas"), QPageSize::A4, QPageLayout::Portrait, header)
    , qyRelatorio(db, {})
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyRelatorio, 9.5))
{
    // The lambda reads the members each time the query runs, so it sees the values that `periodo`
    // stores later.
    qyRelatorio.setBinds([this] { return QVariantMap{{"inicio", m_inicio}, {"fim", m_fim}}; });
    caption("lbComputador", "Computador", 22, 40);
    caption("lbPorta", "Porta", 64, 40);
    caption("lbDiferenca", "Diferença", 106, 24);
    caption("lbUsuario", "Usuário", 132, 40);
    auto v = [this](const char *c) { return [this, c] { return fieldText(qyRelatorio.value(c)); }; };
    Band &b = DetailBand1;
    b.field("qrQuarto", v("quarto"), QRectF(0, 0.4, 20, 3.8), arial(8, true));
    b.field("qrAbreConta", v("abreconta"), QRectF(22, 0.4, 40, 3.8));
    b.field("qrFechamentoPorta", v("fechamentoporta"), QRectF(64, 0.4, 40, 3.8));
    b.field("qrDiferencaAbre", v("diferencaabre"), QRectF(106, 0.4, 24, 3.8));
    b.field("qrUsuario", v("usuario"), QRectF(132, 0.4, 40, 3.8));
    b.field("qrFechaConta", v("fechaconta"), QRectF(22, 4.6, 40, 3.8));
    b.field("qrAberturaPorta", v("aberturaporta"), QRectF(64, 4.6, 40, 3.8));
    b.field("qrDiferencaFecha", v("diferencafecha"), QRectF(106, 4.6, 24, 3.8));
    b.frameBottom = true;
    // A null alert column converts to 0 and so also prints in red.
    b.beforePrint = [this](Band &band, bool &) {
        alternateColor(band);
        const QColor abre = qyRelatorio.value("alertaabre").toInt() == 0 ? Qt::red : Qt::black;
        const QColor fecha = qyRelatorio.value("alertafecha").toInt() == 0 ? Qt::red : Qt::black;
        for (const char *e : {"qrAbreConta", "qrFechamentoPorta", "qrDiferencaAbre"})
            band[e].color = abre;
        for (const char *e : {"qrFechaConta", "qrAberturaPorta", "qrDiferencaFecha"})
            band[e].color = fecha;
    };
}

void TfmRelMovPortq::periodo(const QDateTime &inicio, const QDateTime &fim, const QString &textoPeriodo,
                             bool soOcorrencias)
{
    m_inicio = inicio;
    m_fim = fim;
    Gerencial::rotuloPeriodo(*this, textoPeriodo);
    // `%1` adds the alert filter inside the `where`. With `soOcorrencias` set, the text becomes
    // "... between :inicio and :fim and (alertaabre = 0 or alertafecha = 0) order by ...". Rows
    // sort by bill opening time, then by `contador`.
    qyRelatorio.setSql(QStringLiteral("select * from logportas where abreconta between :inicio and :fim%1 "
                                      "order by abreconta, contador")
                           .arg(soOcorrencias ? QStringLiteral(" and (alertaabre = 0 or alertafecha = 0)") : QString()));
}
