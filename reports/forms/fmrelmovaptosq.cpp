/*
 * Lays out one card per row of the stay query given by the caller: room number and guest, entry
 * and exit times at the right edge, two rows of captioned fields, then operator, bill total and
 * change. Each field gets a getter that reads the current row only when the band prints, so the
 * layout is built once and filled per record. Columns listed in `moedas` and the total and change
 * go through `reais`, which formats the FLOAT as money. Every other column is printed as its plain
 * field text.
 */
#include "fmrelmovaptosq.h"
#include "formats.h"

#include <QSet>

using namespace Reports;

TfmRelmovaptosq::TfmRelmovaptosq(const QSqlDatabase &db, const QString &sql, const QVariantMap &binds,
                                 const HeaderData &header)
    : ReportForm(QStringLiteral("Movimentações"), QPageSize::Letter, QPageLayout::Portrait, header)
    , qyRelatorio(db, sql, [binds] { return binds; })
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyRelatorio, 30))
{
    const QFont negrito = arial(8, true);
    // Returns a getter rather than a value: `campo` is read from whatever row is current when the
    // field prints.
    auto valor = [this](const char *campo) { return [this, campo] { return fieldText(qyRelatorio.value(campo)); }; };
    // Money kept in FLOAT, to the centavo: "12.345,67" under a caption that names the "R$".
    auto reais = [this](const char *campo) {
        return [this, campo] {
            const QVariant v = qyRelatorio.value(campo);
            // A null column prints as an empty cell, not as a zero amount.
            return v.isNull() ? QString() : Formats::milhar(Dinheiro::fromReais(v.toDouble()));
        };
    };
    // These are the money columns among the two captioned rows. `qtd_horas`, `perc_desc` and the
    // others are not money, so they fall to `valor`.
    const QSet<QString> moedas{"cartao", "fiado", "v_hospedagem", "v_consumo", "v_desconto", "v_fiado",
                               "cheque", "dinheiro"};
    // The returned closure holds only `this` and `campo`, not the locals captured here, so it
    // stays valid after the constructor ends.
    auto coluna = [&](const char *campo) -> std::function<QString()> {
        if (moedas.contains(QLatin1String(campo)))
            return reais(campo);
        return valor(campo);
    };
    Band &b = DetailBand1;
    // The right block is 60 wide and ends at the usable width: a 16-wide caption, a gap of 1, then
    // a 43-wide field (16 + 1 + 43 = 60).
    const double direita = QuickRep1.usableWidth() - 60;
    b.label("lbNumero", "Número", QRectF(0, 1, 14, 4), negrito);
    b.field("qrNumero", valor("numero"), QRectF(15, 1, 20, 4), negrito);
    b.label("lbHospede", "Hóspede", QRectF(0, 5.5, 14, 4), negrito);
    b.field("qrHospede", valor("hospede"), QRectF(15, 5.5, 90, 4));
    b.label("lbEntrada", "Entrada:", QRectF(direita, 1, 16, 4), negrito);
    b.field("qrEntrada", valor("datahora_e"), QRectF(direita + 17, 1, 43, 4));
    b.label("lbSaida", "Saída:", QRectF(direita, 5.5, 16, 4), negrito);
    b.field("qrSaida", valor("datahora_s"), QRectF(direita + 17, 5.5, 43, 4));

    const QList<std::pair<const char *, const char *>> linha1{
        {"Qtd Horas", "qtd_horas"}, {"Classificação", "classificacao"}, {"Cartão", "cartao"},
        {"Fiado R$", "fiado"},      {"Tipo UH", "tipouh"}};
    const QList<std::pair<const char *, const char *>> linha2{
        {"Hospedagem R$", "v_hospedagem"}, {"Consumo R$", "v_consumo"}, {"Perc. Desconto", "perc_desc"},
        {"Desconto R$", "v_desconto"},     {"Valor Fiado R$", "v_fiado"}, {"Cheque R$", "cheque"},
        {"Dinheiro R$", "dinheiro"}};
    // Each column is 26 wide and placed 27 apart, which leaves a gap of 1. The five columns of
    // `linha1` end at 4 × 27 + 26 = 134, and the seven of `linha2` end at 188.
    double x = 0;
    for (const auto &[titulo, campo] : linha1) {
        // Element names are built from the column name, for example `lb_cartao` and `qr_cartao`.
        b.label(QStringLiteral("lb_") + campo, titulo, QRectF(x, 10.5, 26, 4), negrito);
        b.field(QStringLiteral("qr_") + campo, coluna(campo), QRectF(x, 14.5, 26, 4));
        x += 27;
    }
    x = 0;
    for (const auto &[titulo, campo] : linha2) {
        b.label(QStringLiteral("lb_") + campo, titulo, QRectF(x, 19, 26, 4), negrito);
        b.field(QStringLiteral("qr_") + campo, coluna(campo), QRectF(x, 23, 26, 4));
        x += 27;
    }
    // 25.5 + 0.5 gives 26, the same top as the other elements on the last line.
    b.label("lbOperador", "Operador:", QRectF(0, 25.5 + 0.5, 16, 4), negrito);
    b.field("qrOperador", valor("operador"), QRectF(17, 26, 40, 4));
    b.label("lbTotal", "Total da Conta R$", QRectF(60, 26, 28, 4), negrito);
    // `total_conta` and `troco` are not in `moedas`, so they call `reais` directly to get money
    // formatting.
    b.field("qrTotal", reais("total_conta"), QRectF(89, 26, 25, 4), negrito);
    b.label("lbTroco", "Troco R$", QRectF(118, 26, 16, 4), negrito);
    b.field("qrTroco", reais("troco"), QRectF(135, 26, 25, 4), negrito);
    // The bottom frame separates one card from the next.
    b.frameBottom = true;
}
