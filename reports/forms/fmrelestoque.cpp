/*
 * Prints every product of estoque in description order with its quantity, cost, sale price and
 * margin, one row each on a Letter page. The colunas table drives both the header captions and the
 * detail fields, so a column is added or moved in one place.
 */
#include "fmrelestoque.h"
#include "database.h"
#include "formats.h"

using namespace Reports;

TfmRelEstoque::TfmRelEstoque(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Estoque"), QPageSize::Letter, QPageLayout::Portrait, header)
    , qyRelatorio(db, QStringLiteral("select descricao, quantidade, %1, %2, %3 from estoque  order by descricao")
                          .arg(Db::dinheiro(QStringLiteral("custo")), Db::dinheiro(QStringLiteral("venda")),
                               Db::dinheiro(QStringLiteral("perc_lucro"))))
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyRelatorio))
{
    struct Coluna {
        const char *titulo, *nome, *campo;
        double x, largura;
        bool moeda;
    };
    // The margin as the product window shows it: two decimals at most.
    const Coluna colunas[] = {{"Descrição", "qrDescricao", "descricao", 0, 80, false},
                              {"Quantidade", "qrQuantidade", "quantidade", 82, 22, false},
                              {"Custo", "qrCusto", "custo", 106, 28, true},
                              {"Venda", "qrVenda", "venda", 136, 28, true},
                              {"Lucro", "qrLucro", "perc_lucro", 166, 22, false}};
    for (const Coluna &c : colunas) {
        // Only the first column, at x 0, is left-aligned; every other column is right-aligned.
        const Qt::Alignment a = c.x > 0 ? Qt::AlignRight : Qt::AlignLeft;
        // c.nome + 2 skips the qr prefix, so qrCusto gets the caption lbCusto.
        caption(QStringLiteral("lb") + QLatin1String(c.nome + 2), QString::fromUtf8(c.titulo), c.x, c.largura, a);
        // The lambda keeps its own copy of the column name, since colunas is local to the
        // constructor and the field is read later, at print time.
        const QString campo = QLatin1String(c.campo);
        const bool moeda = c.moeda;
        DetailBand1.field(
            QLatin1String(c.nome),
            [this, campo, moeda] {
                const QVariant v = qyRelatorio.value(campo);
                if (moeda)
                    return currencyText(v);
                // For non-money columns, a double such as the margin prints with two decimals
                // through numeroFloat, and any other type through fieldText.
                return v.typeId() == QMetaType::Double ? Formats::numeroFloat(v.toDouble(), 2) : fieldText(v);
            },
            QRectF(c.x, 0.4, c.largura, 3.8), arial(), a);
    }
}

void TfmRelEstoque::executa(const QSqlDatabase &db, const HeaderData &header, QWidget *parent)
{
    TfmRelEstoque form(db, header);
    run(form.QuickRep1, parent);
}
