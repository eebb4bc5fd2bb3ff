/*
 * Tests the stock movement report TfmMovestq, and its dialog TfmMovest, against a real database.
 * Before each test, init empties the stock tables and creates two products. lanca books movements
 * straight into logestoque, and the tests compare the report's detail values, row colours and PDF
 * text.
 */
#include "database.h"
#include "fakeclock.h"
#include "fmmovest.h"
#include "fmmovestq.h"
#include "modal.h"
#include "reportpreview.h"
#include "reportvalues.h"
#include "scripteddialogs.h"
#include "ui_fmmovest.h"
#include "pdftext.h"
#include "testdb.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Reports;

// The stock movement report over the real database.
class TestMovestq : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    QTemporaryDir m_dir;
    const HeaderData header{QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"), QStringLiteral("2.1.57")};
    QSqlDatabase db() { return m_db->db(); }
    // Product ids created by init, valid only for the current test.
    int cerveja = 0, agua = 0;

    // Creates a product with stock 10 and returns the id the server assigned to the new row.
    int produto(const QString &descricao)
    {
        return Db::exec(db(), "insert into estoque (descricao, quantidade) values (:d, 10)", {{"d", descricao}})
            .lastInsertId()
            .toInt();
    }
    // Each movement is booked with note number '123'; obs defaults to empty.
    void lanca(int produto, const QString &tipo, const QDate &dia, int quantidade, double custo, const QString &obs = {})
    {
        Db::exec(db(),
                 "insert into logestoque (codigoproduto, tipoentradasaida, data, notafiscal, observacao, quantidade, "
                 "custo) values (:p, :t, :d, '123', :o, :q, :c)",
                 {{"p", produto}, {"t", tipo}, {"d", dia}, {"o", obs}, {"q", quantidade}, {"c", custo}});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<TestDb>("movestq");
    }
    void init()
    {
        m_db->truncate({"estoque", "logestoque", "movest"});
        cerveja = produto("Cerveja");
        agua = produto("Água");
        Db::commit(db());
    }

    // The period's year and time are required to the last digit.
    void thePeriodNeedsEveryDigitOfYearAndTime_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("two-digit year") << "01/05/26 10:00";
        QTest::newRow("one-digit minute") << "01/05/2026 10:5";
        QTest::newRow("no time") << "01/05/2026";
    }
    void thePeriodNeedsEveryDigitOfYearAndTime()
    {
        QFETCH(QString, texto);
        FakeClock clock(QDateTime(QDate(2026, 5, 31), QTime(10, 0)));
        ScriptedDialogs dialogs;
        ModalWatch<ReportPreview> fecha([](ReportPreview *p) { p->close(); });
        TfmMovest w(db());
        w.ui->edini->setText(texto);
        QVERIFY(!w.ui->edini->hasAcceptableInput());
        // The end field keeps its valid default, so the message names only the start field, as its
        // masked display text.
        QVERIFY(w.ui->edfim->hasAcceptableInput());
        dialogs.expect(QStringLiteral("'%1' não é uma data e hora válida").arg(w.ui->edini->displayText()));
        w.ui->btOK->click();
        QVERIFY_DIALOGS(dialogs);
    }

    void movementsInBookingOrderWithExitsInRed()
    {
        // The movements are booked out of date order. The report lists them in booking order, and
        // the 28/02 entry falls before the period.
        lanca(cerveja, "E", QDate(2026, 3, 10), 24, 3.5, "NF compra");
        lanca(agua, "S", QDate(2026, 3, 1), 2, 1.234, "Quebra");
        lanca(agua, "E", QDate(2026, 2, 28), 5, 1);  // before the period
        lanca(cerveja, "E", QDate(2026, 3, 31), 6, 3.5);
        Db::commit(db());
        FakeClock clock(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
        TfmMovestq form(db(), header);
        // The dates have no time, so the 31/03 entry is inside a period that ends at 08:00 that
        // day.
        form.periodo(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(8, 0)),
                     "01/03/2026 00:00 a 31/03/2026 08:00");
        QCOMPARE(form.QuickRep1.prepare(), 1);
        // An empty note prints as an empty field, as in "Cerveja||E", and a cost of 1.234 keeps
        // all three decimals.
        QCOMPARE(valores(form.QuickRep1, "DetailBand1"),
                 (QStringList{"Cerveja|NF compra|E|24|3,5|10/03/2026", "Água|Quebra|S|2|1,234|01/03/2026",
                              "Cerveja||E|6|3,5|31/03/2026"}));
        const QList<Report::Row> rows = form.QuickRep1.rows("DetailBand1");
        // The first row takes the alternate colour and the second is white.
        QCOMPARE(rows.at(0).color, alternateRowColor);
        QCOMPARE(rows.at(1).color, QColor(Qt::white));
        const QString pdf = m_dir.filePath("movest.pdf");
        form.QuickRep1.document().writePdf(pdf);
        QCOMPARE(PdfText::lines(PdfText::text(pdf)).mid(0, 5).join('\n'),
                 (QStringList{"Movimentações de estoque Período: 01/03/2026 00:00 a 31/03/2026 08:00",
                              "Motel Lua Azul", "Campinas - SP", "Descrição Entrada/Saída Quantidade Custo Data",
                              "Cerveja E 24 3,5 10/03/2026"}.join('\n')));

        // A start after 00:00 leaves the first day out; one product only.
        TfmMovestq so(db(), header);
        // A start at 00:01 leaves out the 01/03 exit. With only Água chosen, there are no rows
        // left.
        so.periodo(QDateTime(QDate(2026, 3, 1), QTime(0, 1)), QDateTime(QDate(2026, 3, 31), QTime(0, 0)), "x", agua);
        so.QuickRep1.prepare();
        QVERIFY(so.QuickRep1.rows("DetailBand1").isEmpty());
    }
};

QTEST_MAIN(TestMovestq)
#include "tst_fmmovestq.moc"
