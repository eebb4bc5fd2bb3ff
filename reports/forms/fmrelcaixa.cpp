/*
 * Prints a cash book from any BandSource of rows holding datahora, descricao, entrada, saida and
 * saldo. executa prints the caller's source as it is. executaOperacao first copies the rows of a
 * GridQuery into a RowsSource. Each detail row is coloured by the start of its description.
 * onRecord keeps the last row's balance for the summary, and the report's beforePrint clears it so
 * every pass starts without a balance.
 */
#include "fmrelcaixa.h"
#include "gerencial.h"
#include "gridquery.h"

#include <QSqlField>

using namespace Reports;

namespace {
// An amount in or out of 0 (to the centavo) prints as nothing.
QString valorOuNada(const QVariant &v)
{
    // The amount is compared as Dinheiro, so a value that rounds to zero centavos is blank too,
    // not "R$ 0,00".
    if (v.isNull() || Gerencial::dinheiro(v) == Dinheiro())
        return {};
    return currencyText(v);
}

// The caption font, bold for the header row.
QFont verdana(bool bold = false) { return reportFont(QStringLiteral("Verdana"), 8, bold); }
} // namespace

TfmRelCaixa::TfmRelCaixa(const HeaderData &header, BandSource &qyCaixa)
    : ReportForm(QStringLiteral("Caixa"), QPageSize::A4, QPageLayout::Portrait, header)
    , qyCaixa(qyCaixa)
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyCaixa))
    , SummaryBand1(QuickRep1.addBand(BandType::Summary, QStringLiteral("SummaryBand1"), 9))
    , qrHoraImpressao(cabecalho.dateTime(QStringLiteral("qrHoraImpressao"), {}, QRectF(110, 0, 80, 4)))
    , qrPaginaTopo(cabecalho.pageNumber(QStringLiteral("qrPaginaTopo"), QStringLiteral("Página "),
                                        QRectF(110, 4.5, 80, 4)))
{
    // QRShape1 is made 4 units high behind the captions.
    QRShape1.geometry.setHeight(px(4));
    const auto direita = Qt::AlignRight;
    // The captions are created and made bold in one pass; the last three are right-aligned over
    // their amounts.
    for (Element *e : {&caption(QStringLiteral("lbDataHora"), QStringLiteral("Data/Hora"), 0, 32),
                       &caption(QStringLiteral("lbDescricao"), QStringLiteral("Descrição"), 34, 88),
                       &caption(QStringLiteral("lbEntrada"), QStringLiteral("Entrada"), 123, 21, direita),
                       &caption(QStringLiteral("lbSaida"), QStringLiteral("Saída"), 146, 21, direita),
                       &caption(QStringLiteral("lbSaldo"), QStringLiteral("Saldo"), 169, 21, direita)})
        e->font = verdana(true);

    Element &data = DetailBand1.field(
        QStringLiteral("qrDataHora"), [this] { return fieldText(this->qyCaixa.value(QStringLiteral("datahora"))); },
        QRectF(0, 0.4, 32, 3.8));
    Element &descricao = DetailBand1.field(
        QStringLiteral("qrDescricao"), [this] { return this->qyCaixa.value(QStringLiteral("descricao")).toString(); },
        QRectF(34, 0.4, 88, 3.8));
    // Up to 100 characters: a long entry goes on under itself, never over "Entrada".
    descricao.stretch = true;
    DetailBand1.field(
        QStringLiteral("qrEntrada"), [this] { return valorOuNada(this->qyCaixa.value(QStringLiteral("entrada"))); },
        QRectF(123, 0.4, 21, 3.8), arial(), direita);
    DetailBand1.field(
        QStringLiteral("qrSaida"), [this] { return valorOuNada(this->qyCaixa.value(QStringLiteral("saida"))); },
        QRectF(146, 0.4, 21, 3.8), arial(), direita);
    // The balance always prints, even when it is zero.
    DetailBand1.field(
        QStringLiteral("qrSaldo"), [this] { return currencyText(this->qyCaixa.value(QStringLiteral("saldo"))); },
        QRectF(169, 0.4, 21, 3.8), arial(), direita);
    DetailBand1.beforePrint = [this, &data, &descricao](Band &band, bool &) {
        alternateColor(band);
        // The comparison is exact: "sangria:" in lower case stays black.
        const QString inicio = this->qyCaixa.value(QStringLiteral("descricao")).toString().left(8);
        const QColor cor = inicio == QLatin1String("Sangria:")       ? QColor(Qt::red)
                           : inicio == QStringLiteral("Reforço:")    ? QColor(Qt::blue)
                                                                     : QColor(Qt::black);
        data.color = cor;
        descricao.color = cor;
    };
    // The rows come in key order, so the last one holds the final balance.
    QuickRep1.beforePrint = [this] { m_temSaldo = false; };
    DetailBand1.onRecord = [this] {
        const QVariant saldo = this->qyCaixa.value(QStringLiteral("saldo"));
        // A null balance on the last row leaves the summary amount blank.
        m_temSaldo = !saldo.isNull();
        m_saldoFinal = Gerencial::dinheiro(saldo);
    };

    SummaryBand1.frameTop = true;
    SummaryBand1.label(QStringLiteral("lbSaldoFinal"), QStringLiteral("Saldo final"), QRectF(110, 2, 35, 5),
                       arial(10));
    SummaryBand1.field(
        QStringLiteral("qrSaldoFinal"),
        [this] { return m_temSaldo ? currencyText(m_saldoFinal.reais()) : QString(); }, QRectF(145, 1.5, 45, 6),
        arial(12, true), direita);
}

void TfmRelCaixa::modoOperacao()
{
    // With the handler cleared, the page field no longer runs the code that adds the total.
    qrPagina.onPrint = nullptr;
    QuickRep1.previewMaximized = true;
    QuickRep1.previewZoom = 1.0;
}

void TfmRelCaixa::executa(const HeaderData &header, BandSource &qyCaixa, QWidget *parent)
{
    TfmRelCaixa form(header, qyCaixa);
    run(form.QuickRep1, parent);
}

void TfmRelCaixa::executaOperacao(const HeaderData &header, const GridQuery &qyCaixa, QWidget *parent)
{
    QStringList campos;
    QList<QVariantList> linhas;
    // An empty grid gives no field names and no rows, so the book prints with no detail rows and a
    // blank final balance.
    for (int r = 0; r < qyCaixa.count(); ++r) {
        const QSqlRecord registro = qyCaixa.record(r);
        // The field names are taken from the first record only; every later record is assumed to
        // have the same columns in the same order.
        if (campos.isEmpty())
            for (int i = 0; i < registro.count(); ++i)
                campos << registro.fieldName(i);
        QVariantList valores;
        for (int i = 0; i < registro.count(); ++i)
            valores << registro.value(i);
        linhas << valores;
    }
    // livro is declared before form, so it outlives the report that reads it.
    RowsSource livro(campos, linhas);
    TfmRelCaixa form(header, livro);
    form.modoOperacao();
    run(form.QuickRep1, parent);
}
