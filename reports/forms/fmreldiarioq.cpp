/*
 * Prints the daily close for the 24 hours starting at the closing hour. One query joins stays, by
 * departure time, with counter sales, by entry time, marking each counter sale with room "0". The
 * sub-detail lists products recorded under room "0" at the row's exact time. onRecord counts and
 * sums the rows apart by that room number for the summary. periodo must be called before the
 * report runs, because the bind lambda reads m_inicio and m_fim.
 */
#include "fmreldiarioq.h"
#include "database.h"
#include "gerencial.h"

using namespace Reports;

namespace {

// The same money columns are taken from both tables, so the two halves of the union line up column
// by column.
const char *const colunas[] = {"dinheiro", "cheque", "fiado", "cartao", "troco", "total_conta"};

QString selecao()
{
    QStringList estadia, venda;
    for (const char *c : colunas) {
        estadia << Db::dinheiro(QString::fromLatin1(c));
        venda << Db::dinheiro(QString::fromLatin1(c));
    }
    // Two tables: every row counts, none is merged with an equal one.
    return QStringLiteral("select numero, datahora_s as datahora, %1, problemaporta, cortesia, motivodesconto, %2 "
                          "from movaptos where datahora_s >= :ini1 and datahora_s < :fim1 "
                          "union all "
                          "select '0', datahora_e, %3, -1, '', '', %4 "
                          "from movsocon where datahora_e >= :ini2 and datahora_e < :fim2 "
                          "order by datahora")
        .arg(estadia.join(QStringLiteral(", ")), Db::dinheiro(QStringLiteral("v_consumo")),
             venda.join(QStringLiteral(", ")), Db::dinheiro(QStringLiteral("total_conta"), QStringLiteral("v_consumo")));
}

} // namespace

TfmRelDiarioQ::TfmRelDiarioQ(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Fechamento Diário"), QPageSize::A4, QPageLayout::Portrait, header,
                 QStringLiteral("Title"))
    , qyRelatorio(db, selecao())
    , qyProdutosSoConsumo(db,
                          QStringLiteral("select quantidade, descricao, %1, %2 from movest "
                                         "where numero = '0' and datahora_e = :datahora")
                              .arg(Db::dinheiro(QStringLiteral("unitario")), Db::dinheiro(QStringLiteral("valortot"))))
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyRelatorio, px(17)))
    , SubDetailBand1(QuickRep1.addSubDetail(QStringLiteral("SubDetailBand1"), rowHeight, DetailBand1,
                                            qyProdutosSoConsumo))
    , SummaryBand1(QuickRep1.addBand(BandType::Summary, QStringLiteral("SummaryBand1"), 22))
{
    qyRelatorio.setBinds([this] {
        // The half-open range, start included and end excluded, keeps a movement exactly at the
        // closing hour out of one of two days.
        return QVariantMap{{"ini1", m_inicio}, {"fim1", m_fim}, {"ini2", m_inicio}, {"fim2", m_fim}};
    });
    // Products are found by equal time, so each counter sale lists only the items saved with its
    // own timestamp.
    qyProdutosSoConsumo.setBinds([this] { return QVariantMap{{"datahora", qyRelatorio.value("datahora")}}; });
    montaContas();
    montaProdutos();
    montaResumo();
}

// The captions and one line per stay or counter sale, red where the door alerted.
void TfmRelDiarioQ::montaContas()
{
    caption(QStringLiteral("lbApto"), QStringLiteral("Apto"), 0, 12);
    const QList<std::pair<QString, QString>> dinheiros{{"Consumo", "v_consumo"}, {"Dinheiro", "dinheiro"},
                                                      {"Cheque", "cheque"},     {"Cartão", "cartao"},
                                                      {"Troco", "troco"},       {"Total", "total_conta"}};
    DetailBand1.field(QStringLiteral("qrNumero"), [this] { return qyRelatorio.value("numero").toString(); },
                      QRectF(0, 0.4, 12, 3.8));
    // With a step of 25, the six amounts start at 13, 38, 63, 88, 113 and 138; the flags then sit
    // at 164 and 182.
    double x = 13;
    // Each amount is one text, "R$ 1.234,50", right-aligned under its caption.
    for (const auto &[titulo, campo] : dinheiros) {
        caption(QStringLiteral("lb") + campo, titulo, x, 24, Qt::AlignRight);
        const QString c = campo;
        DetailBand1.field(
            QStringLiteral("qr") + campo,
            [this, c] { return currencyText(Gerencial::dinheiro(qyRelatorio.value(c)).reais()); },
            QRectF(x, 0.4, 24, 3.8), arial(), Qt::AlignRight);
        x += 25;
    }
    DetailBand1.field(
        QStringLiteral("qrSoConsumo"),
        [this] { return qyRelatorio.value("numero").toString() == QLatin1String("0") ? QStringLiteral("Só Consumo") : QString(); },
        QRectF(x + 1, 0.4, 18, 3.8));
    DetailBand1.field(
        QStringLiteral("qrCortesia"),
        [this] { return qyRelatorio.value("cortesia").toString() == QLatin1String("S") ? QStringLiteral("Cortesia") : QString(); },
        QRectF(x + 19, 0.4, 14, 3.8));
    // The discount reason prints on a second line spanning from x = 13 to the right margin.
    DetailBand1.field(QStringLiteral("qrMotivo"), [this] { return qyRelatorio.value("motivodesconto").toString(); },
                      QRectF(13, 4.6, QuickRep1.usableWidth() - 13, 10))
        .wordWrap = true;
    DetailBand1["qrMotivo"].color = Qt::red;

    DetailBand1.onRecord = [this] {
        const Dinheiro total = Gerencial::dinheiro(qyRelatorio.value("total_conta"));
        // Room "0" is a counter sale; every other row counts as a stay.
        if (qyRelatorio.value("numero").toString() == QLatin1String("0")) {
            ++qtdSoConsumo;
            somaSoConsumo += total;
        } else {
            ++qtdUsuarios;
            somaUsuarios += total;
        }
    };
    DetailBand1.beforePrint = [this](Band &band, bool &) {
        alternateColor(band);
        const bool temMotivo = !qyRelatorio.value("motivodesconto").toString().isEmpty();
        // A row with a reason grows to 60 pixels to hold the wrapped text; other rows stay at 17.
        band.height = temMotivo ? px(60) : px(17);
        // Only a door flag of "0" turns the row red; every element but the "Só Consumo" mark takes
        // that colour.
        const QColor cor = qyRelatorio.value("problemaporta").toString() == QLatin1String("0") ? Qt::red : Qt::black;
        for (const auto &e : band.elements())
            if (e->name != QLatin1String("qrSoConsumo"))
                e->color = cor;
    };

}

// The products of each counter sale.
void TfmRelDiarioQ::montaProdutos()
{
    SubDetailBand1.field(QStringLiteral("qrQuantidade"),
                         [this] { return qyProdutosSoConsumo.value("quantidade").toString(); },
                         QRectF(13, 0.2, 10, 3.8), arial(), Qt::AlignRight);
    SubDetailBand1.field(QStringLiteral("qrDescricao"),
                         [this] { return qyProdutosSoConsumo.value("descricao").toString(); }, QRectF(26, 0.2, 80, 3.8));
    SubDetailBand1.field(
        QStringLiteral("qrUnitario"),
        [this] { return currencyText(qyProdutosSoConsumo.value("unitario")); },
        QRectF(108, 0.2, 20, 3.8), arial(), Qt::AlignRight);
    SubDetailBand1.field(
        QStringLiteral("qrValortot"),
        [this] { return currencyText(qyProdutosSoConsumo.value("valortot")); },
        QRectF(130, 0.2, 20, 3.8), arial(), Qt::AlignRight);

}

// The day's counts and sums, reset as every pass starts.
void TfmRelDiarioQ::montaResumo()
{
    // Reset per pass, so a print after a preview does not double the counts.
    QuickRep1.beforePrint = [this] {
        qtdUsuarios = qtdSoConsumo = 0;
        somaUsuarios = somaSoConsumo = Dinheiro();
    };
    SummaryBand1.frameTop = true;
    SummaryBand1.field(QStringLiteral("qrTotalUsuarios"),
                       [this] { return QStringLiteral("Total Usuários: %1").arg(qtdUsuarios); },
                       QRectF(0, 1, 120, 4), arial(9, true));
    SummaryBand1.field(QStringLiteral("qrMedia"),
                       [this] {
                           // With no stays the sum is zero, and dividing by 1 prints zero instead
                           // of dividing by zero.
                           const int n = qtdUsuarios == 0 ? 1 : qtdUsuarios;
                           return QStringLiteral("Média de usuários: ")
                                  + Formats::reais(somaUsuarios.divididoPor(n));
                       },
                       QRectF(0, 6, 120, 4), arial(9, true));
    SummaryBand1.field(QStringLiteral("qrFaturamento"),
                       [this] { return QStringLiteral("Faturamento: ") + Formats::reais(faturamento()); },
                       QRectF(0, 11, 120, 4), arial(9, true));
    SummaryBand1.field(QStringLiteral("qrSoConsumoTotal"),
                       [this] {
                           // Example: three counter sales totalling 45 reais print their count,
                           // then the sum formatted as money.
                           return QStringLiteral("Só Consumo: %1  -  %2").arg(qtdSoConsumo).arg(Formats::reais(somaSoConsumo));
                       },
                       QRectF(0, 16, 120, 4), arial(9, true));
}

void TfmRelDiarioQ::periodo(const QDate &dia, int horaEncerra)
{
    // A closing hour of 6 runs from 06:00 of the chosen day to 06:00 of the next.
    m_inicio = QDateTime(dia, QTime(0, 0)).addSecs(qint64(horaEncerra) * 3600);
    m_fim = m_inicio.addDays(1);
    qrTitulo.text = QStringLiteral("Fechamento Diário - ") + Formats::data(dia);
    // The header shows both bounds with date and time in the given pattern.
    qrOpcoesFiltro.text = Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn"), m_inicio) + QStringLiteral(" a ")
                          + Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn"), m_fim);
}

void TfmRelDiarioQ::executa(const QSqlDatabase &db, const HeaderData &header, const QDate &dia, int horaEncerra,
                            QWidget *parent)
{
    TfmRelDiarioQ form(db, header);
    // The period is set before the run, so the first query already binds its bounds.
    form.periodo(dia, horaEncerra);
    run(form.QuickRep1, parent);
}
