/*
 * Tests the report engine: bands laid out into pages, the frame of title, header texts, page
 * number and issue time, PDF and report-file output, printing, value formats, and the preview
 * window. Many tests build a SampleForm, call QuickRep1.prepare to lay out its pages, then inspect
 * the rows it recorded through rows() or the resulting Document, directly or by writing a PDF into
 * a temporary folder and reading it back with PdfText. Tests that need a database share one TestDb
 * made in initTestCase and empty the tables they use. Modal windows are answered through
 * whenModal, ModalWatch or ScriptedDialogs, so no test waits on the screen.
 */
#include "database.h"
#include "fakeclock.h"
#include "gridtext.h"
#include "modal.h"
#include "pdftext.h"
#include "reportform.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "ui_reportpreview.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QDataStream>
#include <QFileDialog>
#include <QtTest>

using namespace Reports;

namespace {

// Rows 'Linha 0001' to 'Linha n', zero-padded to four digits so text order matches row order; n of
// 0 gives no rows.
QList<QVariantList> names(int n)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= n; ++i)
        rows << QVariantList{QStringLiteral("Linha %1").arg(i, 4, 10, QChar('0'))};
    return rows;
}

// A form of the shared frame: one column, a detail row per name, and a summary
// whose counter comes from the records read.
class SampleForm : public ReportForm {
public:
    // Members are initialised in declaration order: source first, then DetailBand1 bound to it,
    // then SummaryBand1; both bands are references to bands the form made, so they are usable only
    // while the form lives.
    explicit SampleForm(int rows, QPageSize::PageSizeId paper = QPageSize::A4,
                        QPageLayout::Orientation orientation = QPageLayout::Portrait)
        : ReportForm(QStringLiteral("Amostra"), paper, orientation,
                     {QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"), QStringLiteral("2.1.57")})
        , source({QStringLiteral("nome")}, names(rows))
        , DetailBand1(addDetail(QStringLiteral("DetailBand1"), source))
        , SummaryBand1(QuickRep1.addBand(BandType::Summary, QStringLiteral("SummaryBand1"), 6))
    {
        // Caption over the column from 0 to 60 mm, the same span as the detail field below.
        caption(QStringLiteral("lbNome"), QStringLiteral("Nome"), 0, 60);
        DetailBand1.field(QStringLiteral("qrNome"), [this] { return source.value(QStringLiteral("nome")).toString(); },
                          QRectF(0, 0.4, 60, 3.8));
        // Runs for each record read, printed or not, as beforePrintMayHideOrResizeABand checks, so
        // the summary counts records, not printed rows.
        DetailBand1.onRecord = [this] {
            // A missing key reads as 0 through toInt, so the first record stores 1.
            QuickRep1.totals[QStringLiteral("registros")] = QuickRep1.totals.value(QStringLiteral("registros")).toInt() + 1;
        };
        SummaryBand1.label(QStringLiteral("lbTotal"), QStringLiteral("Total de registros:"), QRectF(0, 1, 40, 4),
                           arial(8, true));
        // The summary field reads the counter when the summary is laid out, after the last record.
        SummaryBand1.field(QStringLiteral("qrTotal"),
                           [this] { return QString::number(QuickRep1.totals.value(QStringLiteral("registros")).toInt()); },
                           QRectF(40, 1, 20, 4), arial(8, true));
    }

    RowsSource source;
    Band &DetailBand1;
    Band &SummaryBand1;
};

// Answers the modal window that comes up next with `act`, polling as the rules ask.
void whenModal(std::function<bool(QWidget *)> act)
{
    // A timer with no parent outlives this call and is freed only by deleteLater once act returns
    // true; until then it keeps polling every 20 ms.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget *w = QApplication::activeModalWidget(); w && w->isVisible() && act(w))
            timer->deleteLater();
    });
    timer->start();
}

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    QTemporaryDir m_dir;

    // Writes the report's document as name.pdf in the test folder and returns the path; every
    // caller prepares the report first.
    QString pdfOf(Report &r, const QString &name)
    {
        const QString path = m_dir.filePath(name + ".pdf");
        r.document().writePdf(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<TestDb>("reportengine");
    }

    void emptyReportPrintsFrameSummaryAndOnePage()
    {
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(22, 0, 7)));
        SampleForm form(0);
        // An empty source still yields one page holding the frame and a summary count of 0.
        QCOMPARE(form.QuickRep1.prepare(), 1);
        QVERIFY(form.QuickRep1.rows(QStringLiteral("DetailBand1")).isEmpty()); // no blank detail band
        QCOMPARE(form.QuickRep1.rows(QStringLiteral("SummaryBand1")).value(0).value(QStringLiteral("qrTotal")),
                 QStringLiteral("0"));

        // The page read line by line: title, the two header texts, the column caption, the
        // summary, then the footer's version and 1/1 and the issue time from the clock.
        const QStringList lines = PdfText::lines(PdfText::text(pdfOf(form.QuickRep1, "vazio")));
        QCOMPARE(lines, (QStringList{"Amostra", "Motel Lua Azul", "Campinas - SP", "Nome", "Total de registros: 0",
                                     "Versão: 2.1.57 Página: 1/1", "Emissão: 01/05/2026 22:00:07"}));
    }

    void everyPageShowsItsNumberOutOfTheTotal()
    {
        SampleForm form(150);
        const int n = form.QuickRep1.prepare();
        // 150 rows need at least three A4 pages; the exact count depends on the layout, so the
        // checks below go by n.
        QVERIFY(n >= 3);
        const QList<Report::Row> rows = form.QuickRep1.rows(QStringLiteral("DetailBand1"));
        QCOMPARE(rows.size(), 150);
        QCOMPARE(rows.first().value(QStringLiteral("qrNome")), QStringLiteral("Linha 0001"));
        QCOMPARE(rows.last().value(QStringLiteral("qrNome")), QStringLiteral("Linha 0150"));
        // Page numbers count from 1, and the last row lands on the last page.
        QCOMPARE(rows.last().page, n);
        QCOMPARE(form.QuickRep1.totals.value(QStringLiteral("registros")).toInt(), 150);

        const QString pdf = pdfOf(form.QuickRep1, "paginas");
        QCOMPARE(PdfText::pages(pdf), n);
        int printed = 0;
        for (int p = 1; p <= n; ++p) {
            const QString page = PdfText::text(pdf, p);
            // Each page's footer carries its own number and the total n, known only once the whole
            // layout is done.
            QVERIFY2(page.contains(QStringLiteral("Página: %1/%2").arg(p).arg(n)), qPrintable(page));
            QVERIFY(page.contains(QStringLiteral("Amostra")) && page.contains(QStringLiteral("Versão: 2.1.57")));
            // The rows counted across all pages sum to 150: none lost at a page break and none
            // repeated.
            printed += int(page.count(QStringLiteral("Linha ")));
        }
        QCOMPARE(printed, 150);
        // The summary with the full count is on the last page.
        QVERIFY(PdfText::lines(PdfText::text(pdf, n)).contains(QStringLiteral("Total de registros: 150")));
    }

    void pdfHasThePaperAndOrientationAsked_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<QString>("name");
        // Sizes in points: A4 is 210 × 297 mm, 595.28 × 841.89 pt, landscape swaps width and
        // height; name is the paper name PdfText reads from the file.
        QTest::newRow("A4 portrait") << int(QPageSize::A4) << int(QPageLayout::Portrait) << QSizeF(595.28, 841.89) << "A4";
        QTest::newRow("A4 landscape") << int(QPageSize::A4) << int(QPageLayout::Landscape) << QSizeF(841.89, 595.28) << "A4";
        QTest::newRow("Letter portrait") << int(QPageSize::Letter) << int(QPageLayout::Portrait) << QSizeF(612, 792) << "letter";
        QTest::newRow("Letter landscape") << int(QPageSize::Letter) << int(QPageLayout::Landscape) << QSizeF(792, 612) << "letter";
    }

    void pdfHasThePaperAndOrientationAsked()
    {
        QFETCH(int, paper);
        QFETCH(int, orientation);
        QFETCH(QSizeF, points);
        QFETCH(QString, name);
        SampleForm form(3, QPageSize::PageSizeId(paper), QPageLayout::Orientation(orientation));
        form.QuickRep1.prepare();
        QString got;
        const QSizeF size = PdfText::pageSize(pdfOf(form.QuickRep1, "papel"), &got);
        // Within one point, to allow for rounding in the PDF.
        QVERIFY2(qAbs(size.width() - points.width()) < 1 && qAbs(size.height() - points.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        QCOMPARE(got, name);
        // The right-aligned page number ends at the right margin of the paper as turned.
        const QList<TextRun> texts = form.QuickRep1.document().pages[0].texts();
        const TextRun page = *std::find_if(texts.cbegin(), texts.cend(),
                                           [](const TextRun &t) { return t.text.startsWith("Página"); });
        // pageSize() is in mm of the page as turned, so the page number's right edge sits 10 mm in
        // from it, at the margin.
        QCOMPARE(page.rect.right(), form.QuickRep1.pageSize().width() - 10);
    }

    void customPaperReachesThePdfAndTheReportFile()
    {
        Report r("Recibo");
        // A size with no standard paper name, given in mm.
        r.setPaper(QSizeF(139.7, 139.17));
        r.margin = 2;
        r.addBand(BandType::Summary, "SummaryBand1", 10).label("qrTotal", "TOTAL", QRectF(0, 0, 40, 5));
        QCOMPARE(r.prepare(), 1);
        // Points are mm / 25.4 × 72: 139.7 mm is 5.5 inches, so 396 pt.
        const QSizeF mm(139.7, 139.17), pts(139.7 / 25.4 * 72, 139.17 / 25.4 * 72);
        auto mesmoTamanho = [&](const QString &pdf) {
            const QSizeF s = PdfText::pageSize(pdf);
            // A tolerance of 0.6 pt, about 0.2 mm.
            return qAbs(s.width() - pts.width()) < 0.6 && qAbs(s.height() - pts.height()) < 0.6;
        };
        // On failure the message shows what PdfText reads about the file.
        QVERIFY2(mesmoTamanho(pdfOf(r, "recibo")), qPrintable(PdfText::info(m_dir.filePath("recibo.pdf"))));

        const QString path = m_dir.filePath("recibo.mrel");
        r.document().save(path);
        // Loaded back, the paper reads as Custom and the size holds to within 0.01 mm.
        const Document loaded = Document::load(path);
        QCOMPARE(loaded.paper, QPageSize::Custom);
        QVERIFY(qAbs(loaded.pageSize().width() - mm.width()) < 0.01 && qAbs(loaded.pageSize().height() - mm.height()) < 0.01);
        // A preview made empty, then opened from the file and saved as PDF: the custom size must
        // survive that path too.
        ReportPreview preview(Document{});
        QVERIFY(preview.openFile(path));
        const QString again = m_dir.filePath("recibo-reaberto.pdf");
        QVERIFY(preview.saveTo(again, SaveFormat::Pdf));
        QVERIFY(mesmoTamanho(again));
    }

    void aReportFileOfTheFirstVersionStillOpens()
    {
        SampleForm form(3);
        form.QuickRep1.prepare();
        const Document &doc = form.QuickRep1.document();
        const QString path = m_dir.filePath("versao1.mrel");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QDataStream out(&f);
            out.setVersion(QDataStream::Qt_6_4);
            // Written by hand in the first version's layout: a leading tag, version 1, title,
            // paper, orientation and page count, then one entry per page.
            out << quint32(0x4D52454C) << quint16(1) << doc.title << qint32(doc.paper) << qint32(doc.orientation)
                << qint32(doc.pages.size());
            for (int i = 0; i < doc.pageCount(); ++i) {
                // The first versions kept each page as a picture in picture units.
                QPicture picture;
                QPainter painter(&picture);
                // Painted at Document::unitsPerInch, the resolution the page picture is recorded
                // in.
                doc.paintPage(painter, i, Document::unitsPerInch);
                painter.end();
                const QList<TextRun> texts = doc.pages[i].texts();
                // Each page entry: the picture's bytes, the number of text runs, then each run's
                // rect and text.
                out << QByteArray(picture.data(), int(picture.size())) << qint32(texts.size());
                for (const TextRun &t : texts)
                    out << t.rect << t.text;
            }
        }
        const Document loaded = Document::load(path);
        QCOMPARE(loaded.paper, doc.paper);
        // Paper, size and first page text come back from the old format as the current document
        // has them.
        QCOMPARE(loaded.pageSize(), doc.pageSize());
        QCOMPARE(loaded.pageText(0), doc.pageText(0));
        // Its pages print as they did.
        const QString pdf = m_dir.filePath("versao1.pdf");
        QVERIFY(loaded.writePdf(pdf));
        // Its PDF reads the same as the one written from the current document.
        QCOMPARE(PdfText::text(pdf), PdfText::text(pdfOf(form.QuickRep1, "versao1-original")));
    }

    void printingSendsThePagesOfTheRangeAsked()
    {
        SampleForm form(150, QPageSize::Letter);
        const int n = form.QuickRep1.prepare();
        QVERIFY(n >= 3);
        // A printer that writes a file stands in for a real one.
        const QString path = m_dir.filePath("impresso.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // The printer takes the document's own layout, so its pages are Letter portrait, 612 × 792
        // pt.
        printer.setPageLayout(form.QuickRep1.document().pageLayout());
        // Pages 2 to 3, counted from 1: the output holds two pages whose footers still read 2/n
        // and 3/n out of the whole report.
        printer.setFromTo(2, 3);
        form.QuickRep1.document().print(printer);
        QCOMPARE(PdfText::pages(path), 2);
        QVERIFY(PdfText::text(path, 1).contains(QStringLiteral("Página: 2/%1").arg(n)));
        QVERIFY(PdfText::text(path, 2).contains(QStringLiteral("Página: 3/%1").arg(n)));
        QCOMPARE(PdfText::pageSize(path), QSizeF(612, 792));
    }

    void emissaoLeavesOutTheTimeAtMidnight_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("printed");
        // At exactly 00:00:00 the time is left out; one second later it prints in full.
        QTest::newRow("midnight") << QDateTime(QDate(2026, 5, 2), QTime(0, 0)) << "Emissão: 02/05/2026";
        QTest::newRow("one second after") << QDateTime(QDate(2026, 5, 2), QTime(0, 0, 1)) << "Emissão: 02/05/2026 00:00:01";
        QTest::newRow("noon") << QDateTime(QDate(2026, 12, 31), QTime(12, 0)) << "Emissão: 31/12/2026 12:00:00";
    }

    void emissaoLeavesOutTheTimeAtMidnight()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, printed);
        FakeClock clock(now);
        SampleForm form(1);
        form.QuickRep1.prepare();
        // The issue text must be a whole line of the first page.
        QVERIFY(form.QuickRep1.document().pageText(0).split('\n').contains(printed));
    }

    void headerTextsComeFromTheParameterRow()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("2.1.0.57"));
        // Sets the company name and the address text in every parametr row; the header reads them
        // back from there.
        Db::exec(m_db->db(), "update parametr set nome_empresa = :n, CIDADE = :c",
                 {{"n", QStringLiteral("Motel Céu Azul")}, {"c", QStringLiteral("Rua das Flores, 10 - Itu - SP")}});
        Db::commit(m_db->db());
        HeaderData h = HeaderData::fromDatabase(m_db->db());
        QCOMPARE(h.companyName, QStringLiteral("Motel Céu Azul"));
        QCOMPARE(h.address, QStringLiteral("Rua das Flores, 10 - Itu - SP"));
        QCOMPARE(h.version, QStringLiteral("2.1.57"));

        ReportForm form(QStringLiteral("Teste"), QPageSize::A4, QPageLayout::Portrait, h);
        form.QuickRep1.prepare();
        const QStringList text = form.QuickRep1.document().pageText(0).split('\n');
        QVERIFY(text.contains(QStringLiteral("Motel Céu Azul")));
        QVERIFY(text.contains(QStringLiteral("Rua das Flores, 10 - Itu - SP")));
        QVERIFY(text.contains(QStringLiteral("Versão: 2.1.57")));

        // With no parameter row the company name and address come back empty instead of failing.
        m_db->truncate({"parametr"});
        h = HeaderData::fromDatabase(m_db->db());
        QVERIFY(h.companyName.isEmpty() && h.address.isEmpty());
        // Rebuilt so later tests find the database as it was first created.
        m_db->recreate();
    }

    void fieldsPrintInTheStationFormats_data()
    {
        // value goes through currencyText when money is true and through fieldText otherwise;
        // printed is the expected text in dd/MM/yyyy dates, comma decimals, dot thousands and R$.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("money");
        QTest::addColumn<QString>("printed");
        QTest::newRow("date") << QVariant(QDate(2026, 4, 21)) << false << "21/04/2026";
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2026, 4, 21), QTime(23, 5, 9))) << false
                                       << "21/04/2026 23:05:09";
        // A date-time at midnight prints as the date alone.
        QTest::newRow("midnight") << QVariant(QDateTime(QDate(2026, 4, 21), QTime(0, 0))) << false << "21/04/2026";
        QTest::newRow("time") << QVariant(QTime(7, 30)) << false << "07:30:00";
        QTest::newRow("number") << QVariant(12.5) << false << "12,5";
        // A null value of a given type prints as an empty text.
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::QDate)) << false << "";
        QTest::newRow("money") << QVariant(1234.5) << true << "R$ 1.234,50";
        // A float 12345.67 keeps its centavos exactly: R$ 12.345,67.
        QTest::newRow("money, float column") << QVariant(12345.67f) << true << "R$ 12.345,67";
        // The minus sign goes before R$.
        QTest::newRow("negative money") << QVariant(-3.0) << true << "-R$ 3,00";
        QTest::newRow("no money") << QVariant(QMetaType(QMetaType::Double)) << true << "";
    }

    void fieldsPrintInTheStationFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, money);
        QFETCH(QString, printed);
        QCOMPARE(money ? currencyText(value) : fieldText(value), printed);
    }

    void aPagePrintsAloneOnAnyPainter()
    {
        SampleForm form(1);
        form.QuickRep1.prepare();
        QImage image(900, 1200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(Qt::white); // a painter left white by somebody else
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 40));
        p.setBrush(Qt::black);
        // Page 0 at 100 dots per inch; paintPage must set its own pen, font and brush for the
        // title to show dark on this painter.
        form.QuickRep1.document().paintPage(p, 0, 100);
        p.end();
        // The title sits in the first 7 mm under the 10 mm margin: at 100 dpi,
        // from (39, 39) on.
        int dark = 0;
        // 10 mm at 100 dpi is 39.4 px and 17 mm is 66.9 px, so y from 39 to 67; x up to 150 covers
        // the title's first letters, and over 50 dark pixels means it printed.
        for (int y = 39; y < 67; ++y)
            for (int x = 39; x < 150; ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        QVERIFY2(dark > 50, qPrintable(QString::number(dark)));
    }

    void rowsAlternateAndEveryRunStartsAlike()
    {
        SampleForm form(3);
        // The first, third and every odd row take alternateRowColor, the others white.
        const QColor light = alternateRowColor, white = Qt::white;
        // Prepared twice on one form: the second run must start the alternation over with the
        // tint, not carry on from the run before.
        for (int run = 0; run < 2; ++run) {
            form.QuickRep1.prepare();
            QList<QColor> colors;
            for (const Report::Row &r : form.QuickRep1.rows(QStringLiteral("DetailBand1")))
                colors << r.color;
            QCOMPARE(colors, (QList<QColor>{light, white, light}));
        }
        QCOMPARE(light, QColor(0xF5, 0xF5, 0xF5));
    }

    void beforePrintMayHideOrResizeABand()
    {
        SampleForm form(4);
        // Called for each record with the source on that record; it may change the band's height
        // and clear print to skip the band.
        form.DetailBand1.beforePrint = [&form](Band &band, bool &print) {
            const QString nome = form.source.value(QStringLiteral("nome")).toString();
            // Set on every call, so only the third row is 20 high and the rest keep rowHeight.
            band.height = nome == QStringLiteral("Linha 0003") ? 20 : ReportForm::rowHeight;
            print = nome != QStringLiteral("Linha 0002");
        };
        form.QuickRep1.prepare();
        QStringList printed;
        for (const Report::Row &r : form.QuickRep1.rows(QStringLiteral("DetailBand1")))
            printed << r.value(QStringLiteral("qrNome"));
        QCOMPARE(printed, (QStringList{"Linha 0001", "Linha 0003", "Linha 0004"}));
        // Every record still counts: totals come from the data, not from what printed.
        QCOMPARE(form.QuickRep1.totals.value(QStringLiteral("registros")).toInt(), 4);

        QHash<QString, double> top;
        for (const TextRun &t : form.QuickRep1.document().pages[0].texts())
            top[t.text] = t.rect.top();
        // Skipped row 0002 leaves no gap: 0003 sits one rowHeight under 0001, and 0004 sits 20,
        // the grown height, under 0003.
        QCOMPARE(top["Linha 0003"] - top["Linha 0001"], ReportForm::rowHeight);
        QCOMPARE(top["Linha 0004"] - top["Linha 0003"], 20.0);
    }

    // A stretching field breaks at its words within its box (a word wider than
    // the box at its letters), its row grows to hold every line, and a grown
    // row that does not fit the page's end goes whole to the next page.
    void aStretchingFieldWrapsWithinItsBoxAndItsRowGrows()
    {
        // Three texts repeated over 150 rows: a sentence that wraps, a short one, and a single
        // word longer than the 60 mm box.
        const QStringList textos{"Sangria: pagamento do fornecedor de bebidas e gelo da semana - Autorizado por ADMINISTRADOR",
                                 "Linha curta", "PALAVRAQUENAOCABENACAIXADEMODONENHUMPORSERLONGADEMAISPARAELA"};
        QList<QVariantList> linhas;
        for (int i = 0; i < 150; ++i)
            linhas << QVariantList{textos[i % 3]};
        SampleForm form(0);
        // Rows given after construction, so the counter and the stretching field work on this same
        // form.
        form.source.setRows(linhas);
        // Fields are reached by name through the band; stretch makes this one wrap and grow its
        // row.
        form.DetailBand1[QStringLiteral("qrNome")].stretch = true;
        const int paginas = form.QuickRep1.prepare();
        QVERIFY(paginas > 1);
        const QList<Report::Row> rows = form.QuickRep1.rows(QStringLiteral("DetailBand1"));
        QCOMPARE(rows.size(), 150);
        QCOMPARE(rows.first().value(QStringLiteral("qrNome")), textos[0]);

        const QString pdf = m_dir.filePath("estica.pdf");
        form.QuickRep1.document().writePdf(pdf);
        // Lists texts drawn over one another; an empty list means every grown row pushed the next
        // down and no row ran into the footer.
        const QStringList sobrepostas = PdfText::overprinted(pdf);
        QVERIFY2(sobrepostas.isEmpty(), qPrintable(sobrepostas.join('\n')));
        // Between the header and the footer of each page: every word within the
        // box (10 to 70 mm from the paper's edge), the rows' texts in order.
        const double pt = 72 / 25.4;
        // Points per mm are 72 / 25.4; on A4 the rows lie between the 10 mm margin plus the header
        // and 297 mm less the margin and the footer.
        const double topo = (10 + ReportForm::headerHeight) * pt, rodape = (297 - 10 - ReportForm::footerHeight) * pt;
        QString lido;
        for (const PdfText::Word &w : PdfText::words(pdf)) {
            if (w.box.top() < topo || w.box.top() > rodape)
                continue;
            // Each word must end above the footer and within 70 mm, the 10 mm margin plus the 60
            // mm box, with half a point of slack.
            QVERIFY2(w.box.bottom() <= rodape && w.box.right() <= 70 * pt + 0.5, qPrintable(w.text));
            lido += w.text;
        }
        QString esperado;
        for (const QVariantList &l : linhas)
            esperado += l.first().toString().remove(' ');
        QCOMPARE(lido, esperado + "Totalderegistros:150");
    }

    void subDetailRowsFollowTheirMasterRow()
    {
        QSqlDatabase db = m_db->db();
        m_db->truncate({"classif", "precos"});
        Db::exec(db, "insert into classif (codigo, descricao) values ('01', 'Luxo'), ('02', 'Simples')");
        Db::exec(db, "insert into precos (cod_class, diasemana, qtdHora, valor) values "
                     "('01', '1', 2, 50), ('01', '8', 3, 80)");
        Db::commit(db);

        Report r;
        // The master source in descricao order: Luxo before Simples.
        SqlSource classes(db, "select * from classif order by descricao");
        // The parameter reads the master's current codigo, so prices are queried again for each
        // class.
        SqlSource prices(db, "select * from precos where cod_class = :codigo order by diasemana",
                         [&classes] { return QVariantMap{{"codigo", classes.value("codigo")}}; });
        Band &detail = r.addBand(BandType::Detail, "DetailBand1", 5);
        detail.source = &classes;
        detail.field("qrClasse", [&] { return classes.value("descricao").toString(); }, QRectF(0, 0, 50, 4));
        // Sub-detail rows follow their master row: Luxo has two prices and Simples none, so no sub
        // rows follow it.
        Band &sub = r.addSubDetail("SubDetailBand1", 4, detail, prices);
        sub.field("qrDia", [&] { return prices.value("diasemana").toString(); }, QRectF(10, 0, 20, 4));
        r.prepare();

        QStringList printed;
        for (const Report::Row &row : r.rows())
            printed << row.band + ":" + row.values.join(',');
        QCOMPARE(printed, (QStringList{"DetailBand1:Luxo", "SubDetailBand1:1", "SubDetailBand1:8",
                                       "DetailBand1:Simples"}));
        m_db->truncate({"classif", "precos"});
    }

    void floatMoneyKeepsItsCentavos()
    {
        m_db->truncate({"precos"});
        Db::exec(m_db->db(), "insert into precos (cod_class, diasemana, qtdHora, valor) values ('01', '1', 2, 12345.67)");
        Db::commit(m_db->db());
        Report r;
        // Cast to double so the value arrives as a floating type, not as the column's own.
        SqlSource prices(m_db->db(), "select cast(valor as double) as valor from precos");
        Band &detail = r.addBand(BandType::Detail, "DetailBand1", 5);
        detail.source = &prices;
        detail.field("qrValor", [&] { return currencyText(prices.value("valor")); }, QRectF(0, 0, 50, 4));
        r.prepare();
        // The double 12345.67 still prints its centavos: R$ 12.345,67.
        QCOMPARE(r.rows().value(0).value("qrValor"), QStringLiteral("R$ 12.345,67"));
        m_db->truncate({"precos"});
    }

    // The error of the detail query passes through before any window shows,
    // also when the query runs away from the window thread.
    void databaseErrorLeavesNoPages_data()
    {
        QTest::addColumn<bool>("interactive");
        QTest::newRow("prepare") << false;
        QTest::newRow("run") << true;
    }

    void databaseErrorLeavesNoPages()
    {
        QFETCH(bool, interactive);
        Report r;
        SqlSource bad(m_db->db(), "select * from tabela_que_nao_existe");
        r.addBand(BandType::Detail, "DetailBand1", 5).source = &bad;
        // Taken before the run, to check afterwards that the failure leaves no extra connection
        // behind.
        const QStringList names = QSqlDatabase::connectionNames();
        bool shown = false;
        // Any ReportPreview shown while the watch lives would set shown; the failing query must
        // keep it from ever appearing.
        ModalWatch<ReportPreview> watch([&](ReportPreview *p) {
            shown = true;
            p->reject();
        });
        // Both run and prepare must pass the DbError out to the caller; for run this holds before
        // any preview shows.
        if (interactive)
            QVERIFY_THROWS_EXCEPTION(DbError, run(r));
        else
            QVERIFY_THROWS_EXCEPTION(DbError, r.prepare());
        QVERIFY(!shown);
        // After the failure no pages are kept and the report reads as not prepared.
        QCOMPARE(r.document().pageCount(), 0);
        QVERIFY(!r.prepared());
        QCOMPARE(QSqlDatabase::connectionNames(), names);
    }

    void savedReportFileOpensAgainWithTheSamePages()
    {
        SampleForm form(130);
        const int n = form.QuickRep1.prepare();
        const Document &doc = form.QuickRep1.document();
        const QString path = m_dir.filePath("amostra.mrel");
        doc.save(path);

        const Document loaded = Document::load(path);
        QCOMPARE(loaded.pageCount(), n);
        QCOMPARE(loaded.paper, QPageSize::A4);
        QCOMPARE(loaded.title, QStringLiteral("Amostra"));
        for (int p = 0; p < n; ++p) {
            // Items and text of every page survive the save and load unchanged.
            QCOMPARE(loaded.pages[p].items, doc.pages[p].items);
            QCOMPARE(loaded.pageText(p), doc.pageText(p));
        }

        ReportPreview preview(Document{});
        QVERIFY(preview.openFile(path));
        QCOMPARE(preview.document().pageCount(), n);
        // The counter shows page 1 out of the loaded count.
        QCOMPARE(preview.ui->pageLabel->text(), QStringLiteral("Página 1 de %1").arg(n));
        // The reopened pages print as the first ones did.
        const QString again = m_dir.filePath("reaberto.pdf");
        QVERIFY(preview.saveTo(again, SaveFormat::Pdf));
        // A PDF saved from the reopened file reads the same as one written from the report itself.
        QCOMPARE(PdfText::text(again), PdfText::text(pdfOf(form.QuickRep1, "original")));
    }

    // "Salvar" writes the format the typed name's extension names, whatever type
    // the dialog shows; a name without one takes the type's.
    void savingWritesTheFormatTheTypedNameNames_data()
    {
        QTest::addColumn<SaveFormat>("padrao");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("gravado");
        // padrao is the type the dialog starts on, digitado the name typed, gravado the only file
        // expected; an extension in the name, in any case, wins over the type.
        QTest::newRow("pdf under the report type") << SaveFormat::ReportFile << "salvo.pdf" << "salvo.pdf";
        QTest::newRow("PDF in capitals") << SaveFormat::ReportFile << "maiusculas.PDF" << "maiusculas.PDF";
        QTest::newRow("report file under the PDF type") << SaveFormat::Pdf << "salvo.mrel" << "salvo.mrel";
        // A name with no extension takes the default type's: .mrel here, .pdf on the next row.
        QTest::newRow("no extension, report type") << SaveFormat::ReportFile << "semtipo" << "semtipo.mrel";
        QTest::newRow("no extension, PDF type") << SaveFormat::Pdf << "semtipo" << "semtipo.pdf";
    }

    void savingWritesTheFormatTheTypedNameNames()
    {
        QFETCH(SaveFormat, padrao);
        QFETCH(QString, digitado);
        QFETCH(QString, gravado);
        ScriptedDialogs dialogs;
        SampleForm form(60);
        form.QuickRep1.prepare();
        ReportPreview preview(form.QuickRep1.document());
        preview.setDefaultSaveFormat(padrao);
        preview.show();
        // A folder of its own that stays: the next file dialog opens in it.
        const QDir pasta(m_dir.filePath(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(pasta.path()));
        QString tipo;
        ModalWatch<QFileDialog> salvar([&](QFileDialog *d) {
            // Records the filter shown, to check that the default save type reaches the dialog.
            tipo = d->selectedNameFilter();
            // Typed as the operator types it, whole path included.
            d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(pasta.filePath(digitado));
            QMetaObject::invokeMethod(d, "accept"); // the file dialog checks the typed name there
        });
        // Save opens the file dialog modally; the watch answers it, and the click returns after
        // the file is written.
        preview.ui->saveButton->click();
        QCOMPARE(tipo, padrao == SaveFormat::Pdf ? QStringLiteral("Arquivo PDF (*.pdf)")
                                                 : QStringLiteral("Relatório (*.mrel)"));
        // Exactly one file, under the expected name.
        QCOMPARE(pasta.entryList(QDir::Files), QStringList{gravado});
        const QString path = pasta.filePath(gravado);
        const int n = form.QuickRep1.document().pageCount();
        if (gravado.endsWith(QStringLiteral("mrel"))) {
            Document lido;
            // A report file must load and match the last page's text; a PDF must have n pages and
            // hold the last row.
            QVERIFY_THROWS_NO_EXCEPTION(lido = Document::load(path));
            QCOMPARE(lido.pageCount(), n);
            QCOMPARE(lido.pageText(n - 1), form.QuickRep1.document().pageText(n - 1));
        } else {
            QCOMPARE(PdfText::pages(path), n);
            QVERIFY(PdfText::text(path).contains(QStringLiteral("Linha 0060")));
        }
        QVERIFY_DIALOGS(dialogs);
    }

    void aFileThatIsNotAReportIsRefused()
    {
        const QString path = m_dir.filePath("outro.mrel");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Plain text with none of a report file's layout.
        f.write("isto não é um relatório");
        f.close();
        ScriptedDialogs dialogs;
        // The refusal message names the file path.
        dialogs.expect(QStringLiteral("O arquivo %1 não é um relatório válido.").arg(path));
        SampleForm form(2);
        form.QuickRep1.prepare();
        ReportPreview preview(form.QuickRep1.document());
        // openFile returns false for a file it cannot read as a report.
        QVERIFY(!preview.openFile(path));
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(preview.document().pageCount(), 1); // the report shown stays
    }

    // The page counter reads whole from the size the preview opens at, however
    // many pages the layout adds after it opened.
    void thePageCounterReadsWholeUpToItsLargestCount()
    {
        // A document that grows after the preview opens, as one being laid out does.
        Document growing;
        growing.pages.resize(1);
        ReportPreview preview(Document{});
        preview.follow(growing);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.ui->pageLabel->text(), QStringLiteral("Página 1 de 1"));
        // Grows to 99999 pages, a five-digit count, then signals the new pages and their
        // completion and goes to the last one.
        growing.pages.resize(99999);
        preview.pagesAdded();
        preview.pagesComplete();
        preview.lastPage();
        // Delivers posted events so the label's update is applied before it is read.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(preview.ui->pageLabel->text(), QStringLiteral("Página 99999 de 99999"));
        // An empty result means the label's text is not cut at its largest count.
        QCOMPARE(rotuloCortado(preview.ui->pageLabel), QString());
    }

    // On a 1024×768 screen the preview opens at the screen's width with its
    // whole toolbar in reach: every button inside the window and clear of the
    // others, the counter whole at its largest count, "Fechar" and the
    // layout's "Cancelar" with them.
    void theToolbarFitsASmallScreen()
    {
        // A sender that does nothing makes the email button show, so it must fit too; the guard
        // removes the sender when the test leaves, even on a failed check.
        ReportPreview::setEmailSender([](ReportPreview &) {});
        const auto semEnvio = qScopeGuard([] { ReportPreview::setEmailSender({}); });
        Document growing;
        growing.pages.resize(99999);
        ReportPreview preview(Document{});
        preview.follow(growing);
        // Resized before showing; the size must stay as asked.
        preview.resize(1024, 768);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        preview.lastPage();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(preview.ui->pageLabel->text(), QStringLiteral("Página 99999 de 99999"));
        QCOMPARE(preview.size(), QSize(1024, 768));
        QList<QWidget *> botoes;
        // Frames such as separators are left out, but the page label is a QLabel, and so a QFrame,
        // and is kept.
        for (QWidget *w : preview.ui->toolBar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!qobject_cast<QFrame *>(w) || w == preview.ui->pageLabel)
                botoes << w;
        // The layout's cancel button is checked along with the toolbar's widgets.
        botoes << preview.ui->cancelButton;
        for (QWidget *w : std::as_const(botoes)) {
            QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
            // Each widget's rect in window coordinates must lie inside the window and be no
            // narrower than its minimum size hint.
            const QRect r(w->mapTo(&preview, QPoint(0, 0)), w->size());
            QVERIFY2(preview.rect().contains(r), qPrintable(w->objectName()));
            QVERIFY2(r.width() >= w->minimumSizeHint().width(), qPrintable(w->objectName()));
            // Overlap is checked only between siblings, since geometry() is relative to the
            // parent.
            for (QWidget *o : std::as_const(botoes))
                if (o != w && o->parentWidget() == w->parentWidget())
                    QVERIFY2(!o->geometry().intersects(w->geometry()), qPrintable(w->objectName() + " " + o->objectName()));
        }
        QCOMPARE(rotuloCortado(preview.ui->pageLabel), QString());
    }

    void previewPagesZoomsAndFinds()
    {
        SampleForm form(150);
        const int n = form.QuickRep1.prepare();
        ReportPreview preview(form.QuickRep1.document());
        preview.show();
        QCOMPARE(preview.windowTitle(), QStringLiteral("Pré-visualização"));
        // Opens at whole-page zoom, not maximised, on page 0 with the previous button disabled.
        QCOMPARE(preview.zoomMode(), ReportPreview::WholePage);
        QVERIFY(!preview.isMaximized());
        QCOMPARE(preview.currentPage(), 0);
        QVERIFY(!preview.ui->previousButton->isEnabled());
        preview.ui->nextButton->click();
        QCOMPARE(preview.ui->pageLabel->text(), QStringLiteral("Página 2 de %1").arg(n));
        preview.ui->lastButton->click();
        QCOMPARE(preview.currentPage(), n - 1);
        QVERIFY(!preview.ui->nextButton->isEnabled());

        const QString last = form.QuickRep1.rows(QStringLiteral("DetailBand1")).last().value("qrNome");
        preview.firstPage();
        // The search ignores case and moves to the page holding the match, here the last one, with
        // a non-empty found rect.
        QVERIFY(preview.find(QStringLiteral("linha 0150")));
        QCOMPARE(preview.currentPage(), n - 1);
        QVERIFY(last == QStringLiteral("Linha 0150") && !preview.foundRect().isEmpty());
        QVERIFY(!preview.find(QStringLiteral("não existe")));

        // The current page goes to the clipboard both as text and as an image.
        preview.copyPage();
        QCOMPARE(QGuiApplication::clipboard()->text(), form.QuickRep1.document().pageText(n - 1));
        QVERIFY(!QGuiApplication::clipboard()->image().isNull());

        // Zooming in switches to Fixed mode; the whole-page button brings back the first zoom
        // exactly.
        const double whole = preview.zoom();
        preview.ui->zoomInButton->click();
        QCOMPARE(preview.zoomMode(), ReportPreview::Fixed);
        QVERIFY(preview.zoom() > whole);
        preview.ui->wholePageButton->click();
        QCOMPARE(preview.zoom(), whole);
    }

    void emailButtonAppearsOnlyWithASender()
    {
        SampleForm form(1);
        form.QuickRep1.prepare();
        {
            ReportPreview preview(form.QuickRep1.document());
            // With no sender set, the email button is hidden.
            QVERIFY(preview.ui->EnviaEmail->isHidden());
        }
        int pages = -1;
        // The sender is static and used by previews built after it is set; it is cleared at the
        // end so later tests see none.
        ReportPreview::setEmailSender([&pages](ReportPreview &p) { pages = p.document().pageCount(); });
        ReportPreview preview(form.QuickRep1.document());
        QVERIFY(!preview.ui->EnviaEmail->isHidden());
        QCOMPARE(preview.ui->EnviaEmail->text(), QStringLiteral("Enviar email"));
        preview.ui->EnviaEmail->click();
        QCOMPARE(pages, 1);
        ReportPreview::setEmailSender({});
    }

    void runKeepsThePageTotalAndPreviewsModally()
    {
        // Reset first, so the check below shows run wrote it.
        TotalPaginas = 0;
        SampleForm form(150);
        form.QuickRep1.defaultSaveFormat = SaveFormat::Pdf;
        int shownPages = -1;
        bool wholePage = false;
        Reports::SaveFormat format = SaveFormat::ReportFile;
        // Registered before run, which blocks on the modal preview until this handler closes it.
        whenModal([&](QWidget *w) {
            auto *preview = qobject_cast<ReportPreview *>(w);
            if (!preview)
                return false;
            shownPages = preview->document().pageCount();
            // The modal preview opens at whole-page zoom, not maximised, with the form's default
            // save format.
            wholePage = preview->zoomMode() == ReportPreview::WholePage && !preview->isMaximized();
            format = preview->defaultSaveFormat();
            preview->ui->closeButton->click();
            return true;
        });
        run(form.QuickRep1);
        QVERIFY(form.QuickRep1.pageCount() >= 3);
        QCOMPARE(shownPages, form.QuickRep1.pageCount());
        // run leaves the report's page count in the global TotalPaginas.
        QCOMPARE(TotalPaginas, form.QuickRep1.pageCount());
        QVERIFY(wholePage);
        QCOMPARE(format, SaveFormat::Pdf);
    }
};

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
