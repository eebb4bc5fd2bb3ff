/*
 * Prints guest records, either all of hospedes or one guest, each in a two-line band of labelled
 * fields: name and document on the first line, discount and card on the second. hospede switches
 * the query, and the bind lambda must agree with it.
 */
#include "fmrelhosp.h"

using namespace Reports;

namespace {
QString consulta(bool umHospede)
{
    // The :hospede placeholder appears only for a guest id above zero, the same test the bind
    // lambda uses.
    return umHospede ? QStringLiteral("select * from hospedes where idhospede =:hospede")
                     : QStringLiteral("select * from hospedes");
}
} // namespace

TfmRelHosp::TfmRelHosp(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Analítico"), QPageSize::Letter, QPageLayout::Portrait, header)
    , qySQL(db, consulta(false))
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qySQL, 2 * rowHeight + 0.4))
{
    // With no guest chosen the map is empty, matching the query that has no :hospede.
    qySQL.setBinds([this] { return m_hospede > 0 ? QVariantMap{{"hospede", m_hospede}} : QVariantMap{}; });
    // The right-hand pair of each line starts 10 past the middle of the usable width.
    const double direita = QuickRep1.usableWidth() / 2 + 10;
    // linha places a label and, 1 after the label's end, its field; e.g. the name label spans 0 to
    // 10 and its field starts at 11 with width direita - 13, ending 2 before the right-hand pair.
    auto linha = [this](double top, double x, const QString &rotulo, double largura, const QString &nome,
                        const char *campo, double larguraCampo) {
        DetailBand1.label(QStringLiteral("lb") + nome.mid(2), rotulo, QRectF(x, top, largura, 3.8));
        DetailBand1.field(
            nome, [this, campo] { return fieldText(qySQL.value(QLatin1String(campo))); },
            QRectF(x + largura + 1, top, larguraCampo, 3.8));
    };
    linha(0.4, 0, QStringLiteral("Nome :"), 10, QStringLiteral("qrNome"), "nome", direita - 13);
    // The document field starts at direita + 29 with width usableWidth - direita - 29, so it ends
    // at the right edge of the usable width.
    linha(0.4, direita, QStringLiteral("Documento ou placa :"), 28, QStringLiteral("qrDocumento"), "documento",
          QuickRep1.usableWidth() - direita - 29);
    linha(0.4 + rowHeight, 0, QStringLiteral("Desconto :"), 15, QStringLiteral("qrDesconto"), "desconto", 30);
    linha(0.4 + rowHeight, direita, QStringLiteral("Cartão :"), 12, QStringLiteral("qrCartao"), "cartao", 40);
}

void TfmRelHosp::hospede(int idHospede)
{
    m_hospede = idHospede;
    // An id of zero or below selects every guest.
    qySQL.setSql(consulta(idHospede > 0));
}

void TfmRelHosp::executa(const QSqlDatabase &db, const HeaderData &header, int idHospede, QWidget *parent)
{
    TfmRelHosp form(db, header);
    form.hospede(idHospede);
    run(form.QuickRep1, parent);
}
