/*
 * Entry ticket built on a bare `Reports::Report` rather than a `ReportForm`: a title band and a
 * summary band, with no detail rows. The parameter row is read again in `beforePrint`, and each
 * text field looks up one of its columns when it prints. The caller fills `lbNumero` and `lbData`,
 * then calls `imprime`, which lays out and prints directly to the given printer.
 */
#include "fmrelticketq.h"

#include "database.h"

#include <QSqlQuery>

using namespace Reports;

namespace {
constexpr double esquerda = 5;  // mm from the band's left edge
// Width of the centred text.
constexpr double largura = 79;
// Each rule starts at `esquerda - 1` = 4 and runs 81, to 85, so it reaches 1 past each side of the
// text, which spans 5 to 84.
constexpr double regua = 81;
} // namespace

TfmRelTicketq::TfmRelTicketq(const QSqlDatabase &db)
    : QuickRep1(QStringLiteral("Ticket")),
      TitleBand1(QuickRep1.addBand(BandType::PageHeader, QStringLiteral("TitleBand1"), 36)),
      SummaryBand1(QuickRep1.addBand(BandType::Summary, QStringLiteral("SummaryBand1"), 18.5)),
      lbNumero(TitleBand1.label(QStringLiteral("lbNumero"), {}, QRectF(esquerda, 18, largura, 7),
                                reportFont(QStringLiteral("Tahoma"), 14, true), Qt::AlignHCenter)),
      lbData(TitleBand1.label(QStringLiteral("lbData"), {}, QRectF(esquerda, 27, largura, 6),
                              reportFont(QStringLiteral("Tahoma"), 11), Qt::AlignHCenter)),
      m_db(db)
{
    QuickRep1.setPaper(QPageSize::A4, QPageLayout::Portrait);
    QuickRep1.margin = 10;
    // The report has no detail rows, so it must print even when it is empty.
    QuickRep1.printIfEmpty = true;
    QuickRep1.beforePrint = [this] {
        QSqlQuery q = Db::exec(m_db, QStringLiteral("select * from parametr"));
        // With no parameter row, `campo` returns an empty string for every field.
        m_parametr = q.next() ? q.record() : QSqlRecord();
    };
    // The field reads the parameter row only when it prints, that is, after `beforePrint` has
    // loaded it.
    auto texto = [this](const char *nome) { return [this, nome] { return campo(QString::fromLatin1(nome)); }; };
    TitleBand1.field(QStringLiteral("QRDBText1"), texto("nome_empresa"), QRectF(esquerda, 1, largura, 6), arial(12, true),
                     Qt::AlignHCenter);
    TitleBand1.field(QStringLiteral("QRDBText2"), texto("cidade"), QRectF(esquerda, 8, largura, 4), arial(8),
                     Qt::AlignHCenter);
    TitleBand1.line(QStringLiteral("QRShape1"), QRectF(esquerda - 1, 14, regua, 0));
    SummaryBand1.line(QStringLiteral("QRShape2"), QRectF(esquerda - 1, 1, regua, 0));
    SummaryBand1.field(QStringLiteral("QRDBText3"), texto("mensrec1"), QRectF(esquerda, 3, largura, 4), arial(8),
                       Qt::AlignHCenter);
    SummaryBand1.field(QStringLiteral("QRDBText4"), texto("mensrec2"), QRectF(esquerda, 7.5, largura, 4), arial(8),
                       Qt::AlignHCenter);
    SummaryBand1.field(QStringLiteral("QRDBText5"), texto("mensrec3"), QRectF(esquerda, 12, largura, 4), arial(8),
                       Qt::AlignHCenter);
}

QString TfmRelTicketq::campo(const QString &nome) const
{
    // Searches the columns in order, ignoring case, and returns the first match with spaces
    // trimmed. An unknown name gives an empty string.
    for (int i = 0; i < m_parametr.count(); ++i)
        if (m_parametr.fieldName(i).compare(nome, Qt::CaseInsensitive) == 0)
            return m_parametr.value(i).toString().trimmed();
    return {};
}

void TfmRelTicketq::imprime(QPrinter &printer)
{
    // The layout must be prepared before the document can be printed.
    QuickRep1.prepare();
    QuickRep1.document().print(printer);
}
