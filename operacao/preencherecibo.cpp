/*
 * Copies the bill on screen into the graphic receipt's labels and consumption rows.
 */
#include "preencherecibo.h"

#include "conta.h"
#include "fmrecibo.h"
#include "formats.h"
#include "recibo.h"

namespace operacao {

void preencheRecibo(TfmRecibo &f, Conta &conta, const QSqlDatabase &db)
{
    const bool quarto = deQuarto(conta);
    // The receipt number, room and stay times are filled only for a room bill. Otherwise
    // escondeQuarto hides them, and the discount labels are left untouched.
    if (quarto) {
        const Quarto &q = *conta.quarto;
        f.QRLabel1.text = QStringLiteral("Nº: ") + idRecibo(db, q);
        f.QRLabel3.text = QStringLiteral("UH: ") + q.numero;
        f.qrEntrada.text = QStringLiteral("Entrada:   ") + Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn"), q.datahora_e);
        f.qrSaida.text = QStringLiteral("Saída:   ") + Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn"), conta.saida);
    } else {
        f.escondeQuarto();
    }
    f.QRLabel5.text = conta.painel.edHorasGastas;
    f.QRLabel6.text = Formats::numero(conta.ValorHospedagem);
    f.QRLabel22.text = conta.painel.edAdiantamento.texto;
    if (quarto) {
        f.QRLabel8.text = conta.painel.edPercDesc;
        f.QRLabel9.text = Formats::numero(conta.ValorDesconto);
    }
    // This runs after QRLabel22 copied the text, so the receipt shows what was typed while the
    // panel is reset to "0".
    if (!Formats::paraNumero(conta.painel.edAdiantamento.texto))
        conta.painel.edAdiantamento.limpa(QStringLiteral("0"));
    // Example: 100 of lodging less 10 of discount gives 90.
    f.QRLabel11.text = Formats::numero(conta.ValorHospedagem - conta.ValorDesconto);
    f.QRLabel18.text = conta.painel.edConsumo.texto;
    f.QRLabel20.text = Formats::numero(conta.ValorTotal);
    QList<QVariantList> linhas;
    for (const LinhaConsumo &l : conta.consumo)
        linhas.append({l.descricao, l.quantidade, l.valor.reais()});
    f.qyConsumo.setRows(linhas);
}

} // namespace operacao
