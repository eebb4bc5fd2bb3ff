/*
 * Builds the analytic report of a period. Each room stay (type A) prints as one detail block, and
 * so does each counter sale (type B) when no room is given. Each block is followed by its products
 * as sub-detail rows, and a summary of counts and sums closes the report. periodo sets the bounds
 * and the room and picks the SQL, and the bind callbacks read those members when the queries run.
 * The sub-detail query is bound from the current row's numero and datahora_e. Totals build up in
 * onRecord and are reset in the report's beforePrint. executa chains construction, periodo and run
 * for one report.
 */
#include "fmrelanaliticoq.h"
#include "database.h"
#include "gerencial.h"

using namespace Reports;

namespace {

QString selecaoEstadias(const QString &condicaoQuarto)
{
    // The fourteen columns must line up one by one with the sales select in semQuarto; tipo 'A'
    // marks a stay.
    return QStringLiteral("select 'A' as tipo, m.datahora_s, m.datahora_e, m.numero, m.qtd_horas, h.nome, %1, "
                          "m.perc_desc, %2, %3, %4, %5, m.cortesia, m.motivodesconto "
                          "from movaptos m left join hospedes h on h.idhospede = m.idhospede "
                          "where m.datahora_s between :ini1 and :fim1")
               .arg(Db::dinheiro("m.v_hospedagem"), Db::dinheiro("m.v_desconto"), Db::dinheiro("m.v_consumo"),
                    Db::dinheiro("m.v_fiado"), Db::dinheiro("m.total_conta"))
           + condicaoQuarto;
}

QString semQuarto()
{
    // Two tables: every row counts, none is merged with an equal one.
    return selecaoEstadias({})
           + QStringLiteral(" union all "
                            "select 'B', null, s.datahora_e, '0', null, h.nome, 0, null, %1, %2, null, %3, '', '' "
                            "from movsocon s left join hospedes h on h.idhospede = s.idhospede "
                            "where s.datahora_e between :ini2 and :fim2 "
                            "order by tipo, datahora_s, datahora_e")
                 .arg(Db::dinheiro("s.v_desconto"), Db::dinheiro("s.v_consumo"), Db::dinheiro("s.total_conta"));
}

// Columns: left edge, width.
constexpr double xApto = 0, xDatas = 14, xHoras = 46, xUso = 58, xPerc = 84, xDesc = 96, xCons = 122, xTotal = 148;

} // namespace

TfmRelAnaliticoQ::TfmRelAnaliticoQ(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Analítico"), QPageSize::A4, QPageLayout::Portrait, header)
    , qyRelatorio(db, semQuarto())
    , qySubDetail(db, QStringLiteral("select quantidade, descricao, %1, %2 from movest "
                                     "where numero = :numero and datahora_e = :datahora_e")
                          .arg(Db::dinheiro("unitario"), Db::dinheiro("valortot")))
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyRelatorio, px(60)))
    , SubDetailBand1(QuickRep1.addSubDetail(QStringLiteral("SubDetailBand1"), rowHeight, DetailBand1, qySubDetail))
    , SummaryBand1(QuickRep1.addBand(BandType::Summary, QStringLiteral("SummaryBand1"), 6))
{
    Gerencial::rotuloPeriodo(*this, {});
    qyRelatorio.setBinds([this] {
        // The union binds the same bounds twice, as ini1/fim1 and ini2/fim2. With a room there is
        // no union, so the map is rebuilt with ini1, fim1 and pnumero only.
        QVariantMap b{{"ini1", m_inicio}, {"fim1", m_fim}, {"ini2", m_inicio}, {"fim2", m_fim}};
        if (!m_numero.isEmpty())
            b = {{"ini1", m_inicio}, {"fim1", m_fim}, {"pnumero", m_numero}};
        return b;
    });
    qySubDetail.setBinds([this] {
        // Reads the current detail row each time the sub-detail query runs, so it must run after
        // qyRelatorio is positioned.
        return QVariantMap{{"numero", qyRelatorio.value("numero")}, {"datahora_e", qyRelatorio.value("datahora_e")}};
    });

    montaEstadias();
    montaProdutos();
    montaResumo();
    QuickRep1.defaultSaveFormat = SaveFormat::Pdf;
}

// The captions and the stay's lines.
void TfmRelAnaliticoQ::montaEstadias()
{
    caption("lbApto", "Apto", xApto, 12);
    caption("lbDatas", "Entrada/Saída", xDatas, 30);
    caption("lbHoras", "Qtd H", xHoras, 10, Qt::AlignRight);
    caption("lbUso", "Uso", xUso, 24, Qt::AlignRight);
    caption("lbPerc", "% ", xPerc, 10, Qt::AlignRight);
    caption("lbDesconto", "Desconto", xDesc, 24, Qt::AlignRight);
    caption("lbConsumo", "Consumo", xCons, 24, Qt::AlignRight);
    caption("lbTotal", "Total", xTotal, 24, Qt::AlignRight);

    auto &q = qyRelatorio;
    // moeda returns a getter for a money column; q refers to the member query, which lives as long
    // as the form.
    auto moeda = [&q](const char *campo) { return [&q, campo] { return currencyText(q.value(campo)); }; };
    DetailBand1.field("qrNumero", [&q] { return q.value("numero").toString(); }, QRectF(xApto, 0.4, 13, 3.8),
                      arial(8, true));
    DetailBand1.field("qrEntrada", [&q] { return fieldText(q.value("datahora_e")); }, QRectF(xDatas, 0.4, 32, 3.8));
    // The exit time prints under the entry time, 4 below it.
    DetailBand1.field("qrSaida", [&q] { return fieldText(q.value("datahora_s")); }, QRectF(xDatas, 4.4, 32, 3.8));
    DetailBand1.field("qrHoras", [&q] { return fieldText(q.value("qtd_horas")); }, QRectF(xHoras, 0.4, 10, 3.8),
                      arial(), Qt::AlignRight);
    DetailBand1.field("qrUso", moeda("v_hospedagem"), QRectF(xUso, 0.4, 24, 3.8), arial(), Qt::AlignRight);
    DetailBand1.field("qrPerc", [&q] { return fieldText(q.value("perc_desc")); }, QRectF(xPerc, 0.4, 10, 3.8),
                      arial(), Qt::AlignRight);
    DetailBand1.field("qrDesconto", moeda("v_desconto"), QRectF(xDesc, 0.4, 24, 3.8), arial(), Qt::AlignRight);
    DetailBand1.field("qrConsumo", moeda("v_consumo"), QRectF(xCons, 0.4, 24, 3.8), arial(), Qt::AlignRight);
    DetailBand1.field("qrTotal", moeda("total_conta"), QRectF(xTotal, 0.4, 24, 3.8), arial(), Qt::AlignRight);
    // A cortesia of "S" prints "Cortesia" beside the total; any other value prints nothing.
    DetailBand1.field(
        "qrCortesia", [&q] { return q.value("cortesia").toString() == QLatin1String("S") ? QStringLiteral("Cortesia") : QString(); },
        QRectF(xTotal + 26, 0.4, 16, 3.8));
    DetailBand1.field("qrNome", [&q] { return q.value("nome").toString(); }, QRectF(xUso, 4.4, 100, 3.8));
    // The motive spans from the dates column to the usable width and wraps, under the guest's name
    // at 8.4.
    Element &motivo = DetailBand1.field("qrMotivo", [&q] { return q.value("motivodesconto").toString(); },
                                        QRectF(xDatas, 8.4, QuickRep1.usableWidth() - xDatas, 12));
    motivo.wordWrap = true;
    motivo.color = Qt::red;

    // Only stays count towards estadias, hours and lodging; discount, consumption and total add up
    // for both types. A stay of 3 hours adds 1 and 3, while a sale adds neither.
    DetailBand1.onRecord = [this] {
        if (qyRelatorio.value("tipo").toString() == QLatin1String("A")) {
            ++estadias;
            horas += qyRelatorio.value("qtd_horas").toInt();
            hospedagem += Gerencial::dinheiro(qyRelatorio.value("v_hospedagem"));
        }
        desconto += Gerencial::dinheiro(qyRelatorio.value("v_desconto"));
        consumo += Gerencial::dinheiro(qyRelatorio.value("v_consumo"));
        total += Gerencial::dinheiro(qyRelatorio.value("total_conta"));
    };
    DetailBand1.beforePrint = [this](Band &band, bool &) {
        alternateColor(band);
        // Each row switches between px(60) and px(118) depending on whether it has a discount
        // motive, which gives the wrapped red motive room to print.
        band.height = qyRelatorio.value("motivodesconto").toString().isEmpty() ? px(60) : px(118);
    };
}

// The products of each stay or sale.
void TfmRelAnaliticoQ::montaProdutos()
{
    // The products take their stay's colour.
    SubDetailBand1.beforePrint = [this](Band &band, bool &) { band.color = DetailBand1.color; };
    SubDetailBand1.field("qrQuantidade", [this] { return qySubDetail.value("quantidade").toString(); },
                         QRectF(xDatas, 0.2, 10, 3.8), arial(), Qt::AlignRight);
    SubDetailBand1.field("qrDescricao", [this] { return qySubDetail.value("descricao").toString(); },
                         QRectF(xDatas + 12, 0.2, 70, 3.8));
    SubDetailBand1.field("qrUnitario", [this] { return currencyText(qySubDetail.value("unitario")); },
                         QRectF(xDesc, 0.2, 24, 3.8), arial(), Qt::AlignRight);
    SubDetailBand1.field("qrValortot", [this] { return currencyText(qySubDetail.value("valortot")); },
                         QRectF(xCons, 0.2, 24, 3.8), arial(), Qt::AlignRight);

}

// The period's totals, reset as every pass starts.
void TfmRelAnaliticoQ::montaResumo()
{
    QuickRep1.beforePrint = [this] {
        // Counters and sums go back to zero before each pass, so running the report again does not
        // add onto the last totals.
        estadias = horas = 0;
        hospedagem = desconto = consumo = total = Dinheiro();
    };
    // A line above the summary separates the totals from the last block.
    SummaryBand1.frameTop = true;
    SummaryBand1.field("qrEstadias", [this] { return QString::number(estadias); }, QRectF(xApto, 1, 12, 4),
                       arial(8, true));
    SummaryBand1.field("qrSomaHoras", [this] { return QString::number(horas); }, QRectF(xHoras, 1, 10, 4),
                       arial(8, true), Qt::AlignRight);
    // The Dinheiro sums print with Formats::reais, like the detail money columns.
    SummaryBand1.field("qrSomaUso", [this] { return Formats::reais(hospedagem); }, QRectF(xUso, 1, 24, 4),
                       arial(8, true), Qt::AlignRight);
    SummaryBand1.field("qrSomaDesconto", [this] { return Formats::reais(desconto); }, QRectF(xDesc, 1, 24, 4),
                       arial(8, true), Qt::AlignRight);
    SummaryBand1.field("qrSomaConsumo", [this] { return Formats::reais(consumo); }, QRectF(xCons, 1, 24, 4),
                       arial(8, true), Qt::AlignRight);
    SummaryBand1.field("qrSomaTotal", [this] { return Formats::reais(total); }, QRectF(xTotal, 1, 24, 4),
                       arial(8, true), Qt::AlignRight);
}

void TfmRelAnaliticoQ::periodo(const QDateTime &inicio, const QDateTime &fim, const QString &textoPeriodo,
                               const QString &numeroQuarto)
{
    m_inicio = inicio;
    m_fim = fim;
    m_numero = numeroQuarto;
    qrPeriodo.text = textoPeriodo;
    // With a room, only its stays are selected, ordered by exit time; without one, the
    // stays-and-sales union is used.
    qyRelatorio.setSql(numeroQuarto.isEmpty()
                           ? semQuarto()
                           : selecaoEstadias(QStringLiteral(" and m.numero = :pnumero")) + QStringLiteral(" order by m.datahora_s"));
}

void TfmRelAnaliticoQ::executa(const QSqlDatabase &db, const HeaderData &header, const QDateTime &inicio,
                               const QDateTime &fim, const QString &textoPeriodo, const QString &numeroQuarto,
                               QWidget *parent)
{
    // The form is a local, so run has to finish with QuickRep1 before executa returns.
    TfmRelAnaliticoQ form(db, header);
    form.periodo(inicio, fim, textoPeriodo, numeroQuarto);
    run(form.QuickRep1, parent);
}
