/*
 * Builds the "Compras" report, a letter-size portrait form listing products whose stock is at or
 * below their minimum. It has a right-aligned heading, five captioned columns and one detail row
 * per query record. One column table drives both the captions and the detail fields: the last two
 * columns print as money and the rest as quantities. executa builds the form and runs it.
 */
#include "fmminimo.h"
#include "database.h"
#include "formats.h"

using namespace Reports;

namespace {
// Money; what is not a number (an empty value) prints as it is.
QString reaisOuTexto(const QVariant &v)
{
    if (v.isNull())
        return {};
    bool ok = false;
    // The converted number is discarded; only ok decides between currency text and the raw string.
    v.toDouble(&ok);
    return ok ? currencyText(v) : v.toString();
}

// A quantity of a FLOAT column (the minimum) to two decimals at most.
QString quantidade(const QVariant &v)
{
    return v.typeId() == QMetaType::Double ? Formats::numeroFloat(v.toDouble(), 2) : fieldText(v);
}
} // namespace

TfmMinimo::TfmMinimo(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Compras"), QPageSize::Letter, QPageLayout::Portrait, header)
    , qyRelatorio(db, consulta())
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyRelatorio))
{
    cabecalho.label(QStringLiteral("lbLista"), QStringLiteral("Lista de produtos que estão com saldo abaixo do mínimo"),
                    QRectF(QuickRep1.usableWidth() - 110, 0, 110, 4.5), arial(8, true), Qt::AlignRight);
    struct Coluna {
        const char *titulo, *nome, *campo;
        double x, largura;
    };
    const Coluna colunas[] = {{"DESCRIÇÃO", "qrDescricao", "descricao", 0, 80},
                              {"ESTOQUE", "qrQuantidade", "quantidade", 82, 22},
                              {"MÍNIMO", "qrMinimo", "minimo", 106, 22},
                              {"CUSTO", "qrCusto", "custo", 130, 28},
                              {"VENDA", "qrVenda", "venda", 160, 28}};
    for (const Coluna &c : colunas) {
        // Only the description, at x 0, is left-aligned; every other column lines up on the right.
        const Qt::Alignment a = c.x > 0 ? Qt::AlignRight : Qt::AlignLeft;
        // c.nome + 2 skips the two-letter prefix, so "qrDescricao" names its caption
        // "lbDescricao".
        caption(QStringLiteral("lb") + QLatin1String(c.nome + 2), QString::fromUtf8(c.titulo), c.x, c.largura, a);
        const QString campo = QLatin1String(c.campo);
        // Money columns are those starting at 130 or more, CUSTO and VENDA. MÍNIMO, at 106, goes
        // through quantidade even though the query wraps it in Db::dinheiro.
        const bool moeda = c.x >= 130;
        DetailBand1.field(
            QLatin1String(c.nome),
            [this, campo, moeda] {
                const QVariant v = qyRelatorio.value(campo);
                return moeda ? reaisOuTexto(v) : quantidade(v);
            },
            QRectF(c.x, 0.4, c.largura, 3.8), arial(), a);
    }
}

QString TfmMinimo::consulta()
{
    return QStringLiteral("Select contador, codigo, descricao, quantidade, %1, %2, %3 from estoque "
                          "where quantidade <=minimo order by descricao")
        .arg(Db::dinheiro(QStringLiteral("minimo")), Db::dinheiro(QStringLiteral("custo")),
             Db::dinheiro(QStringLiteral("venda")));
}

void TfmMinimo::executa(const QSqlDatabase &db, const HeaderData &header, QWidget *parent)
{
    // The form is a local, so run must be done with QuickRep1 before executa returns.
    TfmMinimo form(db, header);
    run(form.QuickRep1, parent);
}
