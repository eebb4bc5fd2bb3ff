/*
 * Builds the stock movement report: the stock log joined with the products over a period,
 * optionally for one product, in log order. Each booking takes two lines, with its note on the
 * second, and exits print in red. periodo has to be called before running. It stores the bounds
 * and product that the bind callback reads, and swaps in the product-filtered SQL when a product
 * is given. The constructor starts from the unfiltered query.
 */
#include "fmmovestq.h"
#include "database.h"
#include "formats.h"
#include "gerencial.h"

using namespace Reports;

namespace {
QString movimentos(bool produto)
{
    return QStringLiteral("select logestoque.contador, logestoque.codigoproduto, logestoque.tipoentradasaida, "
                          "logestoque.data, logestoque.notafiscal, logestoque.observacao, logestoque.quantidade, "
                          "cast(logestoque.custo as double) as custo, estoque.contador, estoque.descricao "
                          "from logestoque inner join estoque on logestoque.codigoproduto = estoque.contador "
                          "where logestoque.data between :dini and :dfim")
           + (produto ? QStringLiteral(" and logestoque.codigoproduto = :codig") : QString())
           + QStringLiteral(" order by logestoque.contador");
}

// A cost as typed: up to four decimals, no trailing zeros.
QString numeroSimples(const QVariant &v)
{
    if (v.isNull())
        return {};
    // Four fixed decimals, then trailing zeros go: 12.5 → "12.5000" → "12.5" → "12,5"; 3 →
    // "3.0000" → "3." → "3".
    QString s = QString::number(Formats::arredonda(v.toDouble(), 4), 'f', 4);
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.'))
        s.chop(1);
    // A comma is the decimal separator in the printed cost.
    return s.replace('.', ',');
}

void cabecalhoPeriodo(ReportForm &f)
{
    // rotuloPeriodo gets no filter text, and qrOpcoesFiltro is then emptied; the period text comes
    // later from periodo.
    Gerencial::rotuloPeriodo(f, {});
    f.qrOpcoesFiltro.text.clear();
}
} // namespace

TfmMovestq::TfmMovestq(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Movimentações de estoque"), QPageSize::A4, QPageLayout::Portrait, header)
    , qySQL(db, movimentos(false))
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qySQL, 2 * rowHeight + 0.4, false))
{
    cabecalhoPeriodo(*this);
    // The binds are built when the query runs, from the members, so they reflect the last periodo
    // call.
    qySQL.setBinds([this] {
        QVariantMap b{{"dini", m_inicio}, {"dfim", m_fim}};
        if (m_produto > 0)
            b.insert(QStringLiteral("codig"), m_produto);
        return b;
    });
    caption(QStringLiteral("lbDescricao"), QStringLiteral("Descrição"), 0, 80);
    caption(QStringLiteral("lbTipo"), QStringLiteral("Entrada/Saída"), 82, 24);
    caption(QStringLiteral("lbQuantidade"), QStringLiteral("Quantidade"), 108, 20, Qt::AlignRight);
    caption(QStringLiteral("lbCusto"), QStringLiteral("Custo"), 130, 22, Qt::AlignRight);
    caption(QStringLiteral("lbData"), QStringLiteral("Data"), 160, 25);
    // texto returns a field getter per column; c points at a string literal, which outlives the
    // lambda.
    auto texto = [this](const char *c) { return [this, c] { return fieldText(qySQL.value(QLatin1String(c))); }; };
    DetailBand1.field(QStringLiteral("qrDescricao"), texto("descricao"), QRectF(0, 0.4, 80, 3.8));
    DetailBand1.field(QStringLiteral("qrObservacao"), texto("observacao"), QRectF(0, 0.4 + rowHeight, 150, 3.8));
    DetailBand1.field(QStringLiteral("qrTipo"), texto("tipoentradasaida"), QRectF(82, 0.4, 24, 3.8));
    DetailBand1.field(QStringLiteral("qrQuantidade"), texto("quantidade"), QRectF(108, 0.4, 20, 3.8), arial(),
                      Qt::AlignRight);
    DetailBand1.field(QStringLiteral("qrCusto"), [this] { return numeroSimples(qySQL.value(QStringLiteral("custo"))); },
                      QRectF(130, 0.4, 22, 3.8), arial(), Qt::AlignRight);
    DetailBand1.field(QStringLiteral("qrData"), texto("data"), QRectF(160, 0.4, 25, 3.8));
    // Runs for each row: it alternates the background, then colours every element red when the
    // booking type is "S" and black otherwise. Each element is set each time, so a red row never
    // carries over to the next.
    DetailBand1.beforePrint = [this](Band &band, bool &) {
        alternateColor(band);
        const QColor cor = qySQL.value(QStringLiteral("tipoentradasaida")).toString() == QLatin1String("S")
                               ? QColor(Qt::red)
                               : QColor(Qt::black);
        for (const auto &e : band.elements())
            e->color = cor;
    };
}

void TfmMovestq::periodo(const QDateTime &inicio, const QDateTime &fim, const QString &texto, int produto)
{
    m_inicio = inicio;
    m_fim = fim;
    m_produto = produto;
    qrPeriodo.text = texto;
    // The product-filtered SQL is used only for produto > 0, matching the codig bind.
    qySQL.setSql(movimentos(produto > 0));
}
