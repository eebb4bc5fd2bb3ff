/*
 * Lists, per room, the stays that entered or left in a period, with their count and the sums of
 * lodging, consumption, discount and total. temDados runs qyConsulta once and copies its rows, in
 * the column order of campos, into qyLinhas, which is what the detail band reads. So temDados must
 * run after PdataIni and PdataFim are set and before the report prints, the order executa follows.
 * The detail band adds each row to the counters the summary band prints, and beforePrint resets
 * them for each pass.
 */
#include "fmrelestatisticaquarto.h"
#include "database.h"
#include "gerencial.h"

using namespace Reports;
using Gerencial::somaDinheiro;

// visitas counts the stays found for each room, and the four money columns are summed over the
// same stays through somaDinheiro, grouped by the room's codigo.
TFmRelEstatisticaQuarto::TFmRelEstatisticaQuarto(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Listagem de visitas por quarto"), QPageSize::A4, QPageLayout::Portrait, header)
    // Each half of the period condition reads its own index; the union keeps a
    // stay that entered and left in the period once.
    , qyConsulta(db, QStringLiteral("select a.numero, a.descricao, count(m.contador) as visitas, %1, %2, %3, %4 "
                                    "from (select contador, numero, v_hospedagem, v_consumo, v_desconto, total_conta "
                                    "from movaptos where datahora_e between :ini1 and :fim1 "
                                    "union select contador, numero, v_hospedagem, v_consumo, v_desconto, total_conta "
                                    "from movaptos where datahora_s between :ini2 and :fim2) m "
                                    "join aptos a on a.numero = m.numero "
                                    "group by a.codigo order by a.numero")
                         .arg(somaDinheiro("m.v_hospedagem", "Hospedagem"), somaDinheiro("m.v_consumo", "Consumo"),
                              somaDinheiro("m.v_desconto", "Desconto"), somaDinheiro("m.total_conta", "Total")))
    , qyLinhas(campos, {})
    , ColumnHeaderBand1(QuickRep1.addBand(BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 5.5))
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyLinhas))
    , SummaryBand1(QuickRep1.addBand(BandType::Summary, QStringLiteral("SummaryBand1"), 6))
{
    Gerencial::rotuloPeriodo(*this, {});
    // Both halves of the union get the same period, ini1/fim1 bounding the entry time and
    // ini2/fim2 the exit time. The union compares whole rows, contador included, so only a stay
    // found by both halves is folded, while two stays with equal sums stay apart.
    qyConsulta.setBinds([this] {
        return QVariantMap{{"ini1", PdataIni}, {"fim1", PdataFim}, {"ini2", PdataIni}, {"fim2", PdataFim}};
    });
    // The label is filled just before the header prints, so it shows the PdataIni and PdataFim set
    // after construction, in the form dd/MM/yyyy a dd/MM/yyyy.
    cabecalho.beforePrint = [this](Band &, bool &) {
        qrPeriodo.text = PdataIni.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ")
                         + PdataFim.toString(QStringLiteral("dd/MM/yyyy"));
    };
    const QFont tahoma = reportFont(QStringLiteral("Tahoma"), 8);
    const QFont tahomaBold = reportFont(QStringLiteral("Tahoma"), 8, true);
    // Each tuple holds the caption, the field name, the qyLinhas column, x, width and right
    // alignment; the pointers are string literals, so the lambdas below can keep them after this
    // list is gone.
    const QList<std::tuple<const char *, const char *, const char *, double, double, bool>> colunas{
        {"Codigo", "qrNumero", "numero", 0, 16, false},
        {"Quarto", "qrDescricao", "descricao", 18, 50, false},
        {"Visitas", "qrVisitas", "visitas", 70, 16, true},
        {"Hospedagem", "qrHospedagem", "Hospedagem", 88, 24, true},
        {"Consumo", "qrConsumo", "Consumo", 114, 24, true},
        {"Desconto", "qrDesconto", "Desconto", 140, 24, true},
        {"Total", "qrTotal", "Total", 166, 24, true}};
    for (const auto &[titulo, nome, campo, x, w, direita] : colunas) {
        const Qt::Alignment a = direita ? Qt::AlignRight : Qt::AlignLeft;
        ColumnHeaderBand1.label(QStringLiteral("lb") + nome, titulo, QRectF(x, 0.5, w, 4), tahomaBold, a);
        const char *c = campo;
        // Columns from x 88 on (Hospedagem, Consumo, Desconto, Total) are money and print through
        // currencyText; numero, descricao and visitas, at x 0, 18 and 70, print as plain text.
        const bool moeda = x > 80;
        DetailBand1.field(
            nome,
            [this, c, moeda] {
                return moeda ? currencyText(qyLinhas.value(c)) : qyLinhas.value(c).toString();
            },
            QRectF(x, 0.4, w, 3.8), tahoma, a);
    }
    ColumnHeaderBand1.frameBottom = true;
    DetailBand1.onRecord = [this] {
        ++registros;
        visitas += qyLinhas.value("visitas").toInt();
        total += Gerencial::dinheiro(qyLinhas.value("Total"));
    };
    QuickRep1.beforePrint = [this] {
        // Reset as each pass starts, so a second pass does not add to the first one's counts.
        registros = visitas = 0;
        total = Dinheiro();
    };
    SummaryBand1.field("qrRegistros", [this] { return QStringLiteral("Registros: %1").arg(registros); },
                       QRectF(0, 1, 60, 4), tahomaBold);
    SummaryBand1.field("qrSomaVisitas", [this] { return QString::number(visitas); }, QRectF(70, 1, 16, 4), tahomaBold,
                       Qt::AlignRight);
    SummaryBand1.field("qrSomaTotal", [this] { return Formats::reais(total); }, QRectF(166, 1, 24, 4), tahomaBold,
                       Qt::AlignRight);
}

bool TFmRelEstatisticaQuarto::temDados()
{
    QList<QVariantList> linhas;
    qyConsulta.open();
    while (qyConsulta.next()) {
        QVariantList l;
        // Values are copied in campos order, so every column name read from qyLinhas has to be
        // listed in campos.
        for (const QString &c : campos)
            l << qyConsulta.value(c);
        linhas << l;
    }
    qyLinhas.setRows(std::move(linhas));
    return Gerencial::temDados(qyLinhas);
}

void TFmRelEstatisticaQuarto::executa(const QSqlDatabase &db, const HeaderData &header, const QDateTime &inicio,
                                      const QDateTime &fim, QWidget *parent)
{
    TFmRelEstatisticaQuarto form(db, header);
    form.PdataIni = inicio;
    form.PdataFim = fim;
    // With no rows the report is not run at all.
    if (form.temDados())
        run(form.QuickRep1, parent);
}
