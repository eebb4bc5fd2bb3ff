/*
 * Lists, per product, the quantity sold in a period with its average unit price and its total,
 * read from movest lines joined to estoque. vendas builds the query, adding a product filter when
 * one is asked for. periodo stores the period and product and rebuilds the query, and the bind
 * lambda supplies the matching parameters from those members. The detail band prints each row and
 * adds it to the counters the summary band shows, and beforePrint zeroes those counters as each
 * pass starts.
 */
#include "fmrelest.h"
#include "database.h"
#include "formats.h"
#include "gerencial.h"

using namespace Reports;

namespace {
QString vendas(bool produto)
{
    // Dish lines (prato = 'S') are left out, and a null prato counts as not a dish. Grouping by
    // idproduto inside a subquery lets the outer where drop products whose summed quantity is zero
    // or below, which also keeps the average's divisor above zero.
    return QStringLiteral("select * from (select estoque.descricao, sum(movest.quantidade) as quantidade, %1, "
                          "movest.idproduto from estoque inner join movest on movest.idproduto = estoque.contador "
                          "where movest.datahora_e between :dini and :dfim and coalesce(movest.prato, 'N') <> 'S'")
               .arg(Gerencial::somaDinheiro(QStringLiteral("movest.valortot"), QStringLiteral("total")))
           + (produto ? QStringLiteral(" and estoque.contador = :pcontador") : QString())
           + QStringLiteral(" group by movest.idproduto) vendas where quantidade > 0 order by descricao");
}

} // namespace

TfmRelEst::TfmRelEst(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Movimentações de estoque"), QPageSize::A4, QPageLayout::Portrait, header)
    , qyRelatorio(db, vendas(false))
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyRelatorio))
    , SummaryBand1(QuickRep1.addBand(BandType::Summary, QStringLiteral("SummaryBand1"), 6))
{
    Gerencial::rotuloPeriodo(*this, {});
    qrOpcoesFiltro.text.clear();
    QuickRep1.defaultSaveFormat = SaveFormat::Pdf;
    // The bind map follows the SQL text: pcontador is added only when m_produto > 0, the same test
    // periodo passes to vendas, so the placeholder and its value come and go together. The
    // constructor's vendas(false) matches the default m_produto of 0.
    qyRelatorio.setBinds([this] {
        QVariantMap b{{"dini", m_inicio}, {"dfim", m_fim}};
        if (m_produto > 0)
            b.insert(QStringLiteral("pcontador"), m_produto);
        return b;
    });
    caption(QStringLiteral("lbDescricao"), QStringLiteral("Descrição"), 0, 90);
    caption(QStringLiteral("lbQuantidade"), QStringLiteral("Quantidade"), 92, 24, Qt::AlignRight);
    caption(QStringLiteral("lbMedia"), QStringLiteral("Média"), 120, 30, Qt::AlignRight);
    caption(QStringLiteral("lbTotal"), QStringLiteral("Total"), 155, 32, Qt::AlignRight);
    auto &q = qyRelatorio;
    DetailBand1.field(QStringLiteral("qrDescricao"), [&q] { return q.value(QStringLiteral("descricao")).toString(); },
                      QRectF(0, 0.4, 90, 3.8));
    DetailBand1.field(QStringLiteral("qrQuantidade"), [&q] { return q.value(QStringLiteral("quantidade")).toString(); },
                      QRectF(92, 0.4, 24, 3.8), arial(), Qt::AlignRight);
    DetailBand1.field(
        QStringLiteral("qrMedia"),
        [&q] {
            // Average unit price is the row's total divided by its quantity, e.g. a total of 30,00
            // over 4 units prints 7,50; n is above zero because the query keeps only quantidade >
            // 0.
            const qint64 n = q.value(QStringLiteral("quantidade")).toLongLong();
            return moneyText(Gerencial::dinheiro(q.value(QStringLiteral("total"))).divididoPor(n));
        },
        QRectF(120, 0.4, 30, 3.8), arial(), Qt::AlignRight);
    DetailBand1.field(QStringLiteral("qrTotal"), [&q] { return currencyText(q.value(QStringLiteral("total"))); },
                      QRectF(155, 0.4, 32, 3.8), arial(), Qt::AlignRight);
    DetailBand1.onRecord = [this] {
        ++registros;
        quantidade += qyRelatorio.value(QStringLiteral("quantidade")).toLongLong();
        total += Gerencial::dinheiro(qyRelatorio.value(QStringLiteral("total")));
    };
    // Zeroing here makes a second pass over the rows start from zero instead of adding to the
    // first pass's totals.
    QuickRep1.beforePrint = [this] {
        registros = 0;
        quantidade = 0;
        total = Dinheiro();
    };
    SummaryBand1.frameTop = true;
    SummaryBand1.field(QStringLiteral("qrRegistros"), [this] { return QStringLiteral("Registros: %1").arg(registros); },
                       QRectF(0, 1, 60, 4), arial(8, true));
    SummaryBand1.field(QStringLiteral("qrSomaQuantidade"), [this] { return QString::number(quantidade); },
                       QRectF(92, 1, 24, 4), arial(8, true), Qt::AlignRight);
    SummaryBand1.field(QStringLiteral("qrSomaTotal"), [this] { return Formats::reais(total); }, QRectF(155, 1, 32, 4),
                       arial(8, true), Qt::AlignRight);
}

void TfmRelEst::periodo(const QDateTime &inicio, const QDateTime &fim, const QString &texto, int produto)
{
    // These members are read by the bind lambda, so periodo has to be called before the report
    // runs.
    m_inicio = inicio;
    m_fim = fim;
    m_produto = produto;
    qrPeriodo.text = texto;
    qrTitulo.text = QStringLiteral("Vendas de produtos");
    qyRelatorio.setSql(vendas(produto > 0));
}
