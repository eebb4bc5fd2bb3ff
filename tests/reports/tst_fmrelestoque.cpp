/*
 * Tests the stock list and the purchase list over one fixture of six products. The fixture
 * includes a null minimum, a null cost, negative stock and fractional FLOAT values. Both reports
 * read the same estoque rows, which init empties before each test. The purchase list keeps only
 * products whose quantity is at or below a non-null minimum.
 */
#include "database.h"
#include "fakeclock.h"
#include "fmminimo.h"
#include "fmrelestoque.h"
#include "pdftext.h"
#include "reportvalues.h"
#include "testdb.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Reports;

// The stock list and the purchase list of products at or below their minimum.
class TestRelEstoque : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    QTemporaryDir m_dir;
    const HeaderData header{QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"), QStringLiteral("2.1.57")};
    QSqlDatabase db() { return m_db->db(); }

    // The profit defaults to 30; an empty QVariant inserts an SQL null.
    void produto(const QString &descricao, int quantidade, const QVariant &minimo, const QVariant &custo,
                 const QVariant &venda, const QVariant &lucro = 30)
    {
        Db::exec(db(),
                 "insert into estoque (descricao, quantidade, minimo, custo, venda, perc_lucro) "
                 "values (:d, :q, :m, :c, :v, :l)",
                 {{"d", descricao}, {"q", quantidade}, {"m", minimo}, {"c", custo}, {"v", venda}, {"l", lucro}});
    }
    void fixture()
    {
        produto("Refrigerante", 10, 12, 2.5, 6);
        produto("Água", 20, 20, 1234.5, 1999.99, 35.5);
        produto("Cerveja", 30, 5, 3, 8);
        // With a null minimum, Chocolate appears in the stock list but never on the purchase list.
        produto("Chocolate", 0, QVariant(), 4, 9);
        // The null cost prints as an empty cell, and the −2 stock is at or below the 0 minimum.
        produto("Preservativo", -2, 0, QVariant(), 5);
        // FLOAT values that binary cannot hold exactly.
        produto("Gelo", 0, 0.1, 12345.67, 33.33, 33.33);
        Db::commit(db());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<TestDb>("relestoque");
    }
    void init() { m_db->truncate({"estoque"}); }

    void theStockListPrintsEveryProduct()
    {
        fixture();
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(22, 0)));
        TfmRelEstoque form(db(), header);
        QCOMPARE(form.QuickRep1.prepare(), 1);
        // Rows come out in description order, and the profit prints without trailing zeros: 30,
        // 35,5, 33,33.
        QCOMPARE(valores(form.QuickRep1, "DetailBand1"),
                 (QStringList{"Água|20|R$ 1.234,50|R$ 1.999,99|35,5", "Cerveja|30|R$ 3,00|R$ 8,00|30",
                              "Chocolate|0|R$ 4,00|R$ 9,00|30", "Gelo|0|R$ 12.345,67|R$ 33,33|33,33",
                              "Preservativo|-2||R$ 5,00|30",
                              "Refrigerante|10|R$ 2,50|R$ 6,00|30"}));
        const QString pdf = m_dir.filePath("estoque.pdf");
        form.QuickRep1.document().writePdf(pdf);
        const QStringList lines = PdfText::lines(PdfText::text(pdf));
        // Only the title, header, column captions and first product line are compared here.
        QCOMPARE(lines.mid(0, 5), (QStringList{"Estoque", "Motel Lua Azul", "Campinas - SP",
                                               "Descrição Quantidade Custo Venda Lucro",
                                               "Água 20 R$ 1.234,50 R$ 1.999,99 35,5"}));
    }

    void thePurchaseListNamesExactlyTheProductsAtOrBelowTheirMinimum()
    {
        fixture();
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(22, 0)));
        TfmMinimo form(db(), header);
        QCOMPARE(form.QuickRep1.prepare(), 1);
        // Equal to the minimum is listed, an empty minimum is not.
        QCOMPARE(valores(form.QuickRep1, "DetailBand1"),
                 (QStringList{"Água|20|20|R$ 1.234,50|R$ 1.999,99", "Gelo|0|0,1|R$ 12.345,67|R$ 33,33",
                              "Preservativo|-2|0||R$ 5,00",
                              "Refrigerante|10|12|R$ 2,50|R$ 6,00"}));
        const QString pdf = m_dir.filePath("compras.pdf");
        form.QuickRep1.document().writePdf(pdf);
        QCOMPARE(PdfText::lines(PdfText::text(pdf)).join('\n'),
                 (QStringList{"Compras Lista de produtos que estão com saldo abaixo do mínimo", "Motel Lua Azul",
                              "Campinas - SP", "DESCRIÇÃO ESTOQUE MÍNIMO CUSTO VENDA",
                              "Água 20 20 R$ 1.234,50 R$ 1.999,99", "Gelo 0 0,1 R$ 12.345,67 R$ 33,33",
                              "Preservativo -2 0 R$ 5,00",
                              "Refrigerante 10 12 R$ 2,50 R$ 6,00", "Versão: 2.1.57 Página: 1/1",
                              "Emissão: 01/05/2026 22:00:00"}.join('\n')));
    }

    void emptyListsPrintTheirFrame()
    {
        // This product is above its minimum, so the purchase list has no rows but still prints its
        // single-page frame.
        produto("Cerveja", 30, 5, 3, 8);
        Db::commit(db());
        TfmMinimo form(db(), header);
        QCOMPARE(form.QuickRep1.prepare(), 1);
        QVERIFY(form.QuickRep1.rows().isEmpty());
        QVERIFY(form.QuickRep1.document().pageText(0).contains("MÍNIMO"));
        m_db->truncate({"estoque"});
        TfmRelEstoque lista(db(), header);
        QCOMPARE(lista.QuickRep1.prepare(), 1);
        QVERIFY(lista.QuickRep1.rows().isEmpty());
    }
};

QTEST_MAIN(TestRelEstoque)
#include "tst_fmrelestoque.moc"
