/*
 * Lays out a bill's receipt on its own paper size as a report with three bands. A title band
 * prints on the first page only, a detail band prints one row per consumption line in qyConsumo,
 * and a summary band follows. The caller fills the public labels and the rows. The company name
 * and the three receipt messages come from the parametr table, which the report's beforePrint
 * reads again at each print. escondeQuarto turns the layout into a counter-sale receipt by hiding
 * the room block, shrinking the title band and printing the unit price without the currency sign.
 * imprime lays the report out and sends it straight to a printer.
 */
#include "fmrecibo.h"

#include "database.h"
#include "formats.h"
#include "reportform.h"

#include <QPrinter>
#include <QSqlQuery>

using namespace Reports;

namespace {
// The form's positions are pixels at 96 per inch; a label is as high as its font needs.
QRectF caixa(double left, double top, double width, double points)
{
    // The height is the point size times 1.75 pixels: a 10 pt label gets px(17.5), an 8 pt one
    // px(14).
    return QRectF(px(left), px(top), px(width), px(points * 1.75));
}
QFont negrito(double points) { return arial(points, true); }
constexpr Qt::Alignment direita = Qt::AlignRight;
} // namespace

// Members are initialised in declaration order. The bands come before the labels, so every label
// is created on an existing band, and m_db, set last, is used only at print time.
TfmRecibo::TfmRecibo(const QSqlDatabase &db)
    : QuickRep1(QStringLiteral("Recibo")),
      TitleBand1(QuickRep1.addBand(BandType::PageHeader, QStringLiteral("TitleBand1"), px(179))),
      DetailBand1(QuickRep1.addBand(BandType::Detail, QStringLiteral("DetailBand1"), px(18))),
      SummaryBand1(QuickRep1.addBand(BandType::Summary, QStringLiteral("SummaryBand1"), px(116))),
      qyConsumo({QStringLiteral("descricao"), QStringLiteral("quantidade"), QStringLiteral("valor")}, {}),
      QRLabel1(TitleBand1.label(QStringLiteral("QRLabel1"), {}, caixa(9, 29, 105, 10), negrito(10))),
      QRLabel3(TitleBand1.label(QStringLiteral("QRLabel3"), {}, caixa(118, 29, 99, 10), negrito(10), direita)),
      qrEntrada(TitleBand1.label(QStringLiteral("qrEntrada"), {}, caixa(8, 51, 210, 8), arial(8))),
      qrSaida(TitleBand1.label(QStringLiteral("qrSaida"), {}, caixa(8, 66, 210, 8), arial(8))),
      QRLabel4(TitleBand1.label(QStringLiteral("QRLabel4"), QStringLiteral("USO"), caixa(8, 81, 34, 10), arial(10))),
      QRLabel5(TitleBand1.label(QStringLiteral("QRLabel5"), {}, caixa(44, 81, 62, 9), negrito(9), direita)),
      QRLabel6(TitleBand1.label(QStringLiteral("QRLabel6"), {}, caixa(168, 81, 56, 9), negrito(9), direita)),
      QRLabel7(TitleBand1.label(QStringLiteral("QRLabel7"), QStringLiteral("Desconto:"), caixa(43, 101, 66, 10),
                                negrito(10))),
      QRLabel8(TitleBand1.label(QStringLiteral("QRLabel8"), {}, caixa(183, 101, 41, 10), negrito(10), direita)),
      QRLabel9(TitleBand1.label(QStringLiteral("QRLabel9"), {}, caixa(110, 101, 63, 10), negrito(10), direita)),
      QRLabel10(TitleBand1.label(QStringLiteral("QRLabel10"), QStringLiteral("Subtotal"), caixa(66, 140, 64, 9),
                                 negrito(9), direita)),
      QRLabel11(TitleBand1.label(QStringLiteral("QRLabel11"), {}, caixa(155, 140, 70, 10), negrito(10), direita)),
      QRLabel12(TitleBand1.label(QStringLiteral("QRLabel12"), QStringLiteral("Consumo"), caixa(8, 159, 100, 8), arial(8))),
      QRLabel13(TitleBand1.label(QStringLiteral("QRLabel13"), QStringLiteral("Qtd"), caixa(99, 159, 30, 8), arial(8))),
      QRLabel14(TitleBand1.label(QStringLiteral("QRLabel14"), QStringLiteral("Unit"), caixa(132, 159, 34, 8), arial(8),
                                 direita)),
      QRLabel15(TitleBand1.label(QStringLiteral("QRLabel15"), QStringLiteral("Total"), caixa(193, 159, 31, 8), arial(8),
                                 direita)),
      QRLabel18(SummaryBand1.label(QStringLiteral("QRLabel18"), {}, caixa(156, 9, 70, 10), negrito(10), direita)),
      QRLabel20(SummaryBand1.label(QStringLiteral("QRLabel20"), {}, caixa(145, 37, 81, 11), negrito(11), direita)),
      QRLabel21(TitleBand1.label(QStringLiteral("QRLabel21"), QStringLiteral("Adiantamento"), caixa(25, 117, 120, 9),
                                 negrito(9))),
      QRLabel22(TitleBand1.label(QStringLiteral("QRLabel22"), {}, caixa(157, 117, 67, 10), negrito(10), direita)),
      m_db(db)
{
    // Paper size in millimetres from the class constants, portrait.
    QuickRep1.setPaper(QSizeF(larguraPapel, alturaPapel), QPageLayout::Portrait);
    QuickRep1.margin = 2;
    QuickRep1.printIfEmpty = true;
    // FormCreate: a room's receipt until the caller says otherwise.
    SoConsumo = false;
    QuickRep1.beforePrint = [this] {
        // Only the first row of parametr is used. With no row the record is empty, and campo then
        // returns empty text for every name.
        QSqlQuery q = Db::exec(m_db, QStringLiteral("select * from parametr"));
        m_parametr = q.next() ? q.record() : QSqlRecord();
    };
    // The title band heads the first page only.
    TitleBand1.beforePrint = [this](Band &, bool &print) { print = print && QuickRep1.currentPage() == 1; };

    // parametro makes a getter per parameter column; nome points at a string literal, so it
    // outlives the lambda.
    auto parametro = [this](const char *nome) { return [this, nome] { return campo(QString::fromLatin1(nome)); }; };
    TitleBand1.field(QStringLiteral("QRDBText3"), parametro("nome_empresa"), caixa(8, 0, 400, 11),
                     reportFont(QStringLiteral("Arial"), 11, true, true));
    TitleBand1.shape(QStringLiteral("QRShape1"), QRectF(px(8), px(47), px(210), px(2)), Qt::black);

    // The columns share the form's 227 px: a long description goes on under
    // itself within its own, and each amount keeps room for "R$ 999,99" (the
    // total for "R$ 9.999,99") with a gap before the next.
    DetailBand1.field(QStringLiteral("QRDBText1"), [this] { return qyConsumo.value(QStringLiteral("descricao")).toString(); },
                      caixa(6, 1, 91, 8), arial(8))
        .stretch = true;
    DetailBand1.field(QStringLiteral("QRDBText2"), [this] { return qyConsumo.value(QStringLiteral("quantidade")).toString(); },
                      caixa(99, 1, 14, 8), arial(8));
    // QRLabel16's text is worked out per row by DetailBand1BeforePrint, the unit price.
    DetailBand1.field(QStringLiteral("QRLabel16"), [this] { return DetailBand1BeforePrint(); }, caixa(115, 1, 51, 8),
                      arial(8), direita);
    DetailBand1.field(QStringLiteral("QRDBText4"), [this] { return currencyText(qyConsumo.value(QStringLiteral("valor"))); },
                      caixa(170, 1, 57, 8), arial(8), direita);
    // DetailBand1 takes its rows from qyConsumo.
    DetailBand1.source = &qyConsumo;

    SummaryBand1.label(QStringLiteral("QRLabel17"), QStringLiteral("Subtotal"), caixa(93, 9, 64, 10), negrito(10), direita);
    SummaryBand1.label(QStringLiteral("QRLabel19"), QStringLiteral("TOTAL........................"),
                       caixa(9, 40, 140, 10), negrito(10));
    // The three receipt messages come from parametr at print time, so they follow the table's
    // current values.
    SummaryBand1.field(QStringLiteral("QRDBText5"), parametro("mensrec1"), caixa(8, 68, 400, 8), arial(8));
    SummaryBand1.field(QStringLiteral("QRDBText6"), parametro("mensrec2"), caixa(8, 83, 400, 8), arial(8));
    SummaryBand1.field(QStringLiteral("QRDBText7"), parametro("mensrec3"), caixa(8, 98, 400, 8), arial(8));
}

QString TfmRecibo::campo(const QString &nome) const
{
    // Field names are compared case-insensitively and the first match wins; the value is trimmed,
    // and no match gives empty text.
    for (int i = 0; i < m_parametr.count(); ++i)
        if (m_parametr.fieldName(i).compare(nome, Qt::CaseInsensitive) == 0)
            return m_parametr.value(i).toString().trimmed();
    return {};
}

QString TfmRecibo::DetailBand1BeforePrint() const
{
    const int quantidade = qyConsumo.value(QStringLiteral("quantidade")).toInt();
    // A zero quantity, including one that does not convert to a number, prints a single space
    // instead of dividing.
    if (quantidade == 0)
        return QStringLiteral(" ");
    // valor is the line total, so unit = total ÷ quantity: valor 30.00 with quantidade 4 gives
    // 7.50, with rounding left to Dinheiro.
    const Dinheiro unitario = Dinheiro::fromReais(qyConsumo.value(QStringLiteral("valor")).toDouble()).divididoPor(quantidade);
    // SoConsumo chooses Formats::milhar for the counter sale and Formats::reais otherwise.
    return SoConsumo ? Formats::milhar(unitario) : Formats::reais(unitario);
}

void TfmRecibo::escondeQuarto()
{
    // These twelve labels form the room block. They are hidden, not removed, so the caller's
    // references to them still work.
    for (Element *e : {&QRLabel1, &QRLabel3, &qrEntrada, &qrSaida, &QRLabel4, &QRLabel5, &QRLabel6, &QRLabel7,
                       &QRLabel8, &QRLabel9, &QRLabel10, &QRLabel11})
        e->visible = false;
    TitleBand1.height = px(90);
    for (Element *e : {&QRLabel12, &QRLabel13, &QRLabel14, &QRLabel15})
        e->geometry.moveTop(px(70));
    // What now lies below the band's edge is cut off, as the band clips its controls.
    for (const auto &e : TitleBand1.elements())
        if (e->geometry.top() >= TitleBand1.height)
            e->visible = false;
    // From here the unit price prints without the currency sign.
    SoConsumo = true;
}

void TfmRecibo::imprime(QPrinter &printer)
{
    // The printer takes the report's page layout, so the receipt's own paper size and orientation
    // are used.
    QuickRep1.prepare();
    printer.setPageLayout(QuickRep1.document().pageLayout());
    QuickRep1.document().print(printer);
}
