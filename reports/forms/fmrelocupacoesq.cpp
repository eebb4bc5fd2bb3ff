/*
 * Occupancy report: per room number, the number of stays whose exit falls in the period, and four
 * money sums made by `somaDinheiro` under the aliases that the bands read. Each detail row adds
 * its sums into the `Dinheiro` members, `beforePrint` sets them back to zero, and the summary band
 * prints them under the matching columns. `executa` builds the form, sets the period and runs it.
 */
#include "fmrelocupacoesq.h"
#include "gerencial.h"

using namespace Reports;
using Gerencial::somaDinheiro;

TfmRelOcupacoesQ::TfmRelOcupacoesQ(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Ocupações por período"), QPageSize::A4, QPageLayout::Portrait, header)
    , qyRelatorio(db, QStringLiteral("select numero, count(*) as ocupacoes, %1, %2, %3, %4 from movaptos "
                                     "where datahora_s between :inicio and :fim group by numero order by numero")
                          .arg(somaDinheiro("v_hospedagem", "valorhospedagem"), somaDinheiro("v_desconto", "valordesconto"),
                               somaDinheiro("v_consumo", "valorconsumo"), somaDinheiro("total_conta", "valortotal")))
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyRelatorio))
    , SummaryBand1(QuickRep1.addBand(BandType::Summary, QStringLiteral("SummaryBand1"), 6))
{
    // The period caption is created empty; `periodo` sets its text later.
    Gerencial::rotuloPeriodo(*this, {});
    qyRelatorio.setBinds([this] { return QVariantMap{{"inicio", m_inicio}, {"fim", m_fim}}; });
    // Each entry gives the caption, the element name, the column, x and width.
    const QList<std::tuple<const char *, const char *, const char *, double, double>> colunas{
        {"UH", "qrNumero", "numero", 0, 20},
        {"Ocupações", "qrOcupacoes", "ocupacoes", 22, 22},
        {"Valor", "qrValor", "valorhospedagem", 50, 30},
        {"Consumo", "qrConsumo", "valorconsumo", 82, 30},
        {"Desconto", "qrDesconto", "valordesconto", 114, 30},
        {"Receita do período", "qrReceita", "valortotal", 146, 40}};
    for (const auto &[titulo, nome, campo, x, w] : colunas) {
        // Only the first two columns (x 0 and 22) are under 40. They are centred and printed as
        // plain text. The money columns, from x 50 on, are right-aligned currency.
        const bool centro = x < 40;
        caption(QStringLiteral("lb") + nome, titulo, x, w, centro ? Qt::AlignHCenter : Qt::AlignRight);
        // A structured binding cannot be captured by a lambda before C++20, so `campo` is copied
        // first.
        const char *c = campo;
        DetailBand1.field(
            nome, [this, c, centro] { return centro ? fieldText(qyRelatorio.value(c)) : currencyText(qyRelatorio.value(c)); },
            QRectF(x, 0.4, w, 3.8), arial(), centro ? Qt::AlignHCenter : Qt::AlignRight);
    }
    // Sums the row's values as `Dinheiro` read from the columns, not from the printed text.
    DetailBand1.onRecord = [this] {
        hospedagem += Gerencial::dinheiro(qyRelatorio.value("valorhospedagem"));
        consumo += Gerencial::dinheiro(qyRelatorio.value("valorconsumo"));
        desconto += Gerencial::dinheiro(qyRelatorio.value("valordesconto"));
        total += Gerencial::dinheiro(qyRelatorio.value("valortotal"));
    };
    // Resets the totals, so each run of the report starts from zero.
    QuickRep1.beforePrint = [this] { hospedagem = consumo = desconto = total = Dinheiro(); };
    SummaryBand1.frameTop = true;
    // The summary fields use the same x and width as the money columns they total.
    SummaryBand1.field("qrSomaValor", [this] { return Formats::reais(hospedagem); }, QRectF(50, 1, 30, 4),
                       arial(8, true), Qt::AlignRight);
    SummaryBand1.field("qrSomaConsumo", [this] { return Formats::reais(consumo); }, QRectF(82, 1, 30, 4),
                       arial(8, true), Qt::AlignRight);
    SummaryBand1.field("qrSomaDesconto", [this] { return Formats::reais(desconto); }, QRectF(114, 1, 30, 4),
                       arial(8, true), Qt::AlignRight);
    SummaryBand1.field("qrSomaReceita", [this] { return Formats::reais(total); }, QRectF(146, 1, 40, 4),
                       arial(8, true), Qt::AlignRight);
    QuickRep1.defaultSaveFormat = SaveFormat::Pdf;
}

void TfmRelOcupacoesQ::periodo(const QDateTime &inicio, const QDateTime &fim, const QString &textoPeriodo)
{
    m_inicio = inicio;
    m_fim = fim;
    qrPeriodo.text = textoPeriodo;
}

void TfmRelOcupacoesQ::executa(const QSqlDatabase &db, const HeaderData &header, const QDateTime &inicio,
                               const QDateTime &fim, const QString &textoPeriodo, QWidget *parent)
{
    TfmRelOcupacoesQ form(db, header);
    form.periodo(inicio, fim, textoPeriodo);
    // The form lives on the stack only while `run` runs.
    run(form.QuickRep1, parent);
}
