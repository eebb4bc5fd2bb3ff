/*
 * Tests TfmRelClassif, which lists room classes from classif, each followed by its rows from
 * precos as sub-detail lines, and its static day-name lookup. init empties both tables before
 * every test. A test then adds rows with classe() and preco(), commits and pins the clock. It
 * builds the form on the database and checks the band rows, their colours and the PDF text.
 */
#include "database.h"
#include "fakeclock.h"
#include "fmrelclassif.h"
#include "pdftext.h"
#include "reportvalues.h"
#include "testdb.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Reports;

// The room classes list with its price rows, from the rows to the PDF.
class TestRelClassif : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    QTemporaryDir m_dir;
    const HeaderData header{QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"), QStringLiteral("2.1.57")};
    // The form queries this connection itself; no row source is passed in.
    QSqlDatabase db() { return m_db->db(); }

    void classe(const QString &codigo, const QString &descricao)
    {
        Db::exec(db(), "insert into classif (codigo, descricao) values (:c, :d)", {{"c", codigo}, {"d", descricao}});
    }
    // valor is a QVariant so that a null price can be inserted.
    void preco(const QString &classe, const QString &dia, int horas, const QVariant &valor)
    {
        Db::exec(db(), "insert into precos (cod_class, diasemana, qtdHora, valor) values (:c, :d, :h, :v)",
                 {{"c", classe}, {"d", dia}, {"h", horas}, {"v", valor}});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<TestDb>("relclassif");
    }
    // Runs before each test, so every test starts with no classes or prices.
    void init() { m_db->truncate({"classif", "precos"}); }

    // Codes 1 to 7 name the weekdays from Sunday, 8 and 9 have their own names, and any other code
    // prints itself followed by " não definido". A zero or empty code falls into that last case,
    // which leaves a leading space for the empty code.
    void dayNames_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("1") << "1" << "Domingo";
        QTest::newRow("3") << "3" << "Terça";
        QTest::newRow("7") << "7" << "Sábado";
        QTest::newRow("8") << "8" << "Feriado";
        QTest::newRow("9") << "9" << "Vésperas";
        QTest::newRow("stray") << "X" << "X não definido";
        QTest::newRow("zero") << "0" << "0 não definido";
        QTest::newRow("empty") << "" << " não definido";
    }
    void dayNames()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        QCOMPARE(TfmRelClassif::diaDaSemana(codigo), nome);
    }

    void classesWithTheirPrices()
    {
        classe("LUX", "Luxo");
        classe("STD", "Standard");
        classe("HID", "Hidro");
        preco("STD", "9", 3, 1234.5);
        // A null price, which is expected to print as 0,00.
        preco("STD", "X", 12, QVariant());
        preco("LUX", "1", 2, 45.9);
        Db::commit(db());
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(22, 0)));
        // Classes are inserted unsorted; the expected order below comes from the report.
        TfmRelClassif form(db(), header);
        QCOMPARE(form.QuickRep1.prepare(), 1);

        // Classes print sorted by description. Each price line joins the day name, the hours as
        // "h:00" and the value with dot thousands, e.g. 1234.5 gives "1.234,50".
        const QStringList printed = valores(form.QuickRep1);
        // A class without prices prints its name alone.
        QCOMPARE(printed, (QStringList{"Hidro", "Luxo", "Domingo|2:00|45,90", "Standard", "Vésperas|3:00|1.234,50",
                                       "X não definido|12:00|0,00"}));
        // Only the price rows alternate, from $F5F5F5.
        const QList<Report::Row> precos = form.QuickRep1.rows("SubDetailBand1");
        QCOMPARE(precos.at(0).color, alternateRowColor);
        QCOMPARE(precos.at(1).color, QColor(Qt::white));
        QCOMPARE(form.QuickRep1.rows("DetailBand1").at(1).color, QColor(Qt::white));

        const QString pdf = m_dir.filePath("classif.pdf");
        form.QuickRep1.document().writePdf(pdf);
        QString name;
        PdfText::pageSize(pdf, &name);
        // This report prints on letter paper, unlike the A4 cash report.
        QCOMPARE(name, QStringLiteral("letter"));
        // The captions side by side, none over another.
        const QStringList sobrepostas = PdfText::overprinted(pdf);
        QVERIFY2(sobrepostas.isEmpty(), qPrintable(sobrepostas.join('\n')));
        QCOMPARE(PdfText::lines(PdfText::text(pdf)).join('\n'),
                 (QStringList{"Classificações", "Motel Lua Azul", "Campinas - SP",
                              "Classificação Dia da Semana Qtd de Horas Valor", "Hidro", "Luxo", "Domingo 2:00 45,90",
                              "Standard", "Vésperas 3:00 1.234,50", "X não definido 12:00 0,00",
                              "Versão: 2.1.57 Página: 1/1", "Emissão: 01/05/2026 22:00:00"}.join('\n')));
    }

    void anEmptyListPrintsItsFrame()
    {
        // No rows were inserted, since init emptied both tables.
        TfmRelClassif form(db(), header);
        QCOMPARE(form.QuickRep1.prepare(), 1);
        // rows() with no band name returns nothing, so no band printed any row.
        QVERIFY(form.QuickRep1.rows().isEmpty());
        const QString text = form.QuickRep1.document().pageText(0);
        QVERIFY(text.contains("Classificações") && text.contains("Qtd de Horas") && text.contains("Página: 1/1"));
    }
};

QTEST_MAIN(TestRelClassif)
#include "tst_fmrelclassif.moc"
