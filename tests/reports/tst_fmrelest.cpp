/*
 * Tests the product sales report. It writes products into estoque and sale lines into movest,
 * prepares a TfmRelEst for March and checks the detail and summary rows, the PDF text, and how the
 * per-product average is rounded. init empties both tables and creates the two products again
 * before each test, so their ids are reread every time.
 */
#include "database.h"
#include "fakeclock.h"
#include "fmrelest.h"
#include "pdftext.h"
#include "reportvalues.h"
#include "testdb.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Reports;

// The product sales report over the real database.
class TestRelEst : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    QTemporaryDir m_dir;
    const HeaderData header{QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"), QStringLiteral("2.1.57")};
    QSqlDatabase db() { return m_db->db(); }
    // These hold the ids returned by produto() in init, used as idproduto for the sale lines.
    int cerveja = 0, agua = 0;

    int produto(const QString &descricao)
    {
        return Db::exec(db(), "insert into estoque (descricao, quantidade) values (:d, 10)", {{"d", descricao}})
            .lastInsertId()
            .toInt();
    }
    // Every line is for numero '101' with description 'x'; the report prints the estoque name
    // instead, as the expected rows show. prato "S" marks a dish line, which is left out.
    void vende(int produto, const QDateTime &quando, int quantidade, double total, const QString &prato = "N")
    {
        Db::exec(db(),
                 "insert into movest (numero, datahora_e, idproduto, descricao, quantidade, unitario, valortot, prato) "
                 "values ('101', :d, :p, 'x', :q, 0, :t, :pr)",
                 {{"d", quando}, {"p", produto}, {"q", quantidade}, {"t", total}, {"pr", prato}});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<TestDb>("relest");
    }
    void init()
    {
        m_db->truncate({"estoque", "movest"});
        cerveja = produto("Cerveja");
        agua = produto("Água");
        Db::commit(db());
    }

    void salesPerProductLeaveDishesOut()
    {
        // Adding one day stays in March, while subtracting 30 days lands on 8 February, outside
        // the period.
        const QDateTime d(QDate(2026, 3, 10), QTime(23, 0));
        vende(cerveja, d, 2, 16.0);
        vende(cerveja, d.addDays(1), 1, 8.01);
        vende(agua, d, 3, 10.0);
        vende(agua, d, 1, 99.0, "S");          // a dish line with the same key
        vende(agua, d, -3, -10.0);            // returned: adds up to 0, left out
        vende(cerveja, d.addDays(-30), 5, 40); // before the period
        Db::commit(db());
        FakeClock clock(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
        TfmRelEst form(db(), header);
        form.periodo(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(23, 59)),
                     "01/03/2026 00:00 a 31/03/2026 23:59");
        QCOMPARE(form.QuickRep1.prepare(), 1);
        // Cerveja adds up to 2 + 1 = 3 units and 16.00 + 8.01 = 24.01, averaging 8.003, printed as
        // R$ 8,00. Água nets 3 − 3 = 0 and 10 − 10 = 0 once its dish line is dropped, so it is
        // absent.
        QCOMPARE(valores(form.QuickRep1, "DetailBand1"), (QStringList{"Cerveja|3|R$ 8,00|R$ 24,01"}));
        QCOMPARE(valores(form.QuickRep1, "SummaryBand1"), (QStringList{"Registros: 1|3|R$ 24,01"}));
        QCOMPARE(form.QuickRep1.defaultSaveFormat, SaveFormat::Pdf);
        const QString pdf = m_dir.filePath("vendas.pdf");
        form.QuickRep1.document().writePdf(pdf);
        QCOMPARE(PdfText::lines(PdfText::text(pdf)).join('\n'),
                 (QStringList{"Vendas de produtos Período: 01/03/2026 00:00 a 31/03/2026 23:59", "Motel Lua Azul",
                              "Campinas - SP", "Descrição Quantidade Média Total", "Cerveja 3 R$ 8,00 R$ 24,01",
                              "Registros: 1 3 R$ 24,01", "Versão: 2.1.57 Página: 1/1",
                              "Emissão: 01/04/2026 09:00:00"}.join('\n')));

        TfmRelEst so(db(), header);
        // The last argument limits the report to Água, whose only non-dish lines cancel out, so
        // nothing is listed and the summary is zero.
        so.periodo(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(23, 59)), "x", agua);
        so.QuickRep1.prepare();
        QVERIFY(so.QuickRep1.rows("DetailBand1").isEmpty());
        QCOMPARE(valores(so.QuickRep1, "SummaryBand1"), (QStringList{"Registros: 0|0|R$ 0,00"}));
    }

    // The average is the total shared out in whole centavos, halves away from zero.
    void theAverageIsRoundedToTheCentavo_data()
    {
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("linha");
        // The averages work out as follows: 10 / 3 = 3.333 gives 3,33; 0.1 / 4 = 0.025 rounds up
        // to 0,03, and its negative to −0,03; 50000 / 10000001 is just below 0.005, so it gives
        // 0,00.
        QTest::newRow("a third") << 3 << 10.0 << "Cerveja|3|R$ 3,33|R$ 10,00";
        QTest::newRow("a half") << 4 << 0.1 << "Cerveja|4|R$ 0,03|R$ 0,10";
        QTest::newRow("a negative half") << 4 << -0.1 << "Cerveja|4|-R$ 0,03|-R$ 0,10";
        QTest::newRow("just under a half") << 10000001 << 50000.0 << "Cerveja|10000001|R$ 0,00|R$ 50.000,00";
    }
    void theAverageIsRoundedToTheCentavo()
    {
        QFETCH(int, quantidade);
        QFETCH(double, total);
        QFETCH(QString, linha);
        vende(cerveja, QDateTime(QDate(2026, 3, 10), QTime(23, 0)), quantidade, total);
        Db::commit(db());
        TfmRelEst form(db(), header);
        form.periodo(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(23, 59)), "x");
        form.QuickRep1.prepare();
        QCOMPARE(valores(form.QuickRep1, "DetailBand1"), QStringList{linha});
    }
};

QTEST_MAIN(TestRelEst)
#include "tst_fmrelest.moc"
