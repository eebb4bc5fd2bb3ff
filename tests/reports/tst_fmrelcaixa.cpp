/*
 * Tests the cash report form TfmRelCaixa and its window TfRelCaixa against a test database. Each
 * test fills hstcaixa, pins the clock with FakeClock and feeds one book's query (idhstcaixa 7)
 * through SqlSource into the form. It then prepares the report and checks the band rows, the row
 * colours and the text read back from a written PDF. The database and temporary directory last for
 * the whole run, so each test truncates hstcaixa itself and relies on no earlier test's rows. The
 * last test clicks the window's button and answers the modal preview from a polling timer.
 */
#include "database.h"
#include "fakeclock.h"
#include "fmrelcaixa.h"
#include "frelcaixa.h"
#include "pdftext.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "ui_frelcaixa.h"
#include "ui_reportpreview.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Reports;

// The cash report over a closed book of hstcaixa, from the rows to the PDF.
class TestRelCaixa : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    // Holds every PDF the tests write; initTestCase fails the run if it could not be created.
    QTemporaryDir m_dir;
    // Passed to each form; its three strings are what the PDF's header lines and its "Versão:"
    // footer are checked against.
    const HeaderData header{QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"), QStringLiteral("2.1.57")};
    QSqlDatabase db() const { return m_db->db(); }

    void book()
    {
        // Book 7's rows are inserted out of idcaixa order, so the printed order can only come from
        // the query's order by. Book 8 holds one row that must never show in book 7's report.
        m_db->truncate({"hstcaixa"});
        Db::exec(db(), "insert into hstcaixa (idhstcaixa, idcaixa, datahorafechamento, datahora, descricao, entrada, "
                       "saida, saldo, login) values "
                       "(7, 5, '2026-05-03', '2026-05-03 11:00:00', 'sangria: minúscula', 0, 0.5, 12315.17, 'ANA'), "
                       "(7, 1, '2026-05-03', '2026-05-03 08:00:00', 'Abertura do caixa', 0, 0, 0, 'ANA'), "
                       "(7, 2, '2026-05-03', '2026-05-03 09:15:00', 'Quarto 12', 12345.67, 0, 12345.67, 'ANA'), "
                       "(7, 3, '2026-05-03', '2026-05-03 10:00:00', 'Sangria: banco - Autorizado por CHEFE', 0, 50, "
                       "12295.67, 'ANA'), "
                       "(7, 4, '2026-05-03', '2026-05-03 10:30:00', 'Reforço: troco - Autorizado por CHEFE', 20, 0, "
                       "12315.67, 'ANA'), "
                       "(8, 1, '2026-05-04', '2026-05-04 08:00:00', 'Outro caixa', 5, 0, 5, 'BIA')");
        Db::commit(db());
    }
    QSqlQuery query(int id)
    {
        // The form reads rows in the order this query gives, so ordering by idcaixa here fixes the
        // print order.
        return Db::exec(db(), "select * from hstcaixa where idhstcaixa = :id order by idcaixa", {{"id", id}});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<TestDb>("relcaixa");
    }

    // Entries and withdrawals print only where they are not zero, each row with its
    // balance, and the summary the balance of the last row.
    void printsTheBookWithItsFinalBalance()
    {
        book();
        // Pins "now" to 04/05/2026 09:30, which shows in the PDF title and the "Emissão" line; the
        // fake clock lasts until the test returns.
        FakeClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
        QSqlQuery q = query(7);
        // SqlSource takes the query by pointer, so q is declared before rows and form and outlives
        // both.
        SqlSource rows(&q);
        TfmRelCaixa form(header, rows);
        // What colour the date and description had as each row printed.
        QStringList colours;
        // The form's handler runs first and sets this row's colours; the wrapper then records the
        // description and date colours as "description/date".
        auto original = form.DetailBand1.beforePrint;
        form.DetailBand1.beforePrint = [&](Band &b, bool &print) {
            original(b, print);
            colours << form.DetailBand1["qrDescricao"].color.name() + "/" + form.DetailBand1["qrDataHora"].color.name();
        };
        // prepare returns the page count, and five rows fit on one page.
        QCOMPARE(form.QuickRep1.prepare(), 1);
        QStringList printed;
        for (const Report::Row &r : form.QuickRep1.rows("DetailBand1"))
            printed << QStringList{r.value("qrDataHora"), r.value("qrDescricao"), r.value("qrEntrada"),
                                   r.value("qrSaida"), r.value("qrSaldo")}
                           .join('|');
        // Zero amounts print empty while the balance always prints. Amounts use dot thousands and
        // comma decimals, e.g. 12345.67 gives "R$ 12.345,67".
        QCOMPARE(printed, (QStringList{"03/05/2026 08:00:00|Abertura do caixa|||R$ 0,00",
                                       "03/05/2026 09:15:00|Quarto 12|R$ 12.345,67||R$ 12.345,67",
                                       "03/05/2026 10:00:00|Sangria: banco - Autorizado por CHEFE||R$ 50,00|R$ 12.295,67",
                                       "03/05/2026 10:30:00|Reforço: troco - Autorizado por CHEFE|R$ 20,00||R$ 12.315,67",
                                       "03/05/2026 11:00:00|sangria: minúscula||R$ 0,50|R$ 12.315,17"}));
        // Red for the row starting "Sangria:", blue for "Reforço:", black otherwise. The lowercase
        // "sangria:" row stays black, so the check is case sensitive.
        QCOMPARE(colours, (QStringList{"#000000/#000000", "#000000/#000000", "#ff0000/#ff0000", "#0000ff/#0000ff",
                                       "#000000/#000000"}));
        // The summary carries the last row's balance, 12315.17.
        QCOMPARE(form.QuickRep1.rows("SummaryBand1").value(0).value("qrSaldoFinal"), QStringLiteral("R$ 12.315,17"));
        QCOMPARE(form.QuickRep1.defaultSaveFormat, SaveFormat::ReportFile);

        const QString pdf = m_dir.filePath("caixa.pdf");
        form.QuickRep1.document().writePdf(pdf);
        QString name;
        // 595 by 842 points is A4 portrait; the page name is not checked here.
        QCOMPARE(PdfText::pageSize(pdf, &name), QSizeF(595, 842));
        // Empty amount cells leave no text, so each row reads with only its non-zero amounts
        // between description and balance.
        QCOMPARE(PdfText::lines(PdfText::text(pdf)),
                 (QStringList{"Caixa 04/05/2026 09:30:00", "Página 1", "Motel Lua Azul", "Campinas - SP",
                              "Data/Hora Descrição Entrada Saída Saldo",
                              "03/05/2026 08:00:00 Abertura do caixa R$ 0,00",
                              "03/05/2026 09:15:00 Quarto 12 R$ 12.345,67 R$ 12.345,67",
                              "03/05/2026 10:00:00 Sangria: banco - Autorizado por CHEFE R$ 50,00 R$ 12.295,67",
                              "03/05/2026 10:30:00 Reforço: troco - Autorizado por CHEFE R$ 20,00 R$ 12.315,67",
                              "03/05/2026 11:00:00 sangria: minúscula R$ 0,50 R$ 12.315,17",
                              "Saldo final R$ 12.315,17", "Versão: 2.1.57 Página: 1/1",
                              "Emissão: 04/05/2026 09:30:00"}));
    }

    void anEmptyBookPrintsTheFrameWithoutABalance()
    {
        // No rows are inserted, so the query for book 7 returns nothing.
        m_db->truncate({"hstcaixa"});
        FakeClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
        QSqlQuery q = query(7);
        SqlSource rows(&q);
        TfmRelCaixa form(header, rows);
        QCOMPARE(form.QuickRep1.prepare(), 1);
        QVERIFY(form.QuickRep1.rows("DetailBand1").isEmpty());
        const QString pdf = m_dir.filePath("vazio.pdf");
        form.QuickRep1.document().writePdf(pdf);
        // The frame still prints, with "Saldo final" alone and the page count 1/1.
        QCOMPARE(PdfText::lines(PdfText::text(pdf)),
                 (QStringList{"Caixa 04/05/2026 09:30:00", "Página 1", "Motel Lua Azul", "Campinas - SP",
                              "Data/Hora Descrição Entrada Saída Saldo", "Saldo final", "Versão: 2.1.57 Página: 1/1",
                              "Emissão: 04/05/2026 09:30:00"}));
    }

    // Entries of the description's full length wrap within its column: no word
    // prints over another, the amounts read whole, and the row grows to hold
    // who authorised it.
    void longEntriesWrapWithinTheirColumn()
    {
        m_db->truncate({"hstcaixa"});
        // Both descriptions are long enough to wrap inside the description column.
        const QString sangria = "Sangria: pagamento do fornecedor de bebidas e gelo da semana passada - Autorizado por "
                                "ADMINISTRADOR";
        const QString reforco = "Reforço: troco para o turno da noite, moedas e notas pequenas - Autorizado por "
                                "ADMINISTRADOR";
        QString insert = "insert into hstcaixa (idhstcaixa, idcaixa, datahorafechamento, datahora, descricao, entrada, "
                         "saida, saldo, login) values ";
        // Builds one insert of 40 rows. Odd i binds :d1 (sangria) with a withdrawal of 250. Even i
        // binds :d0 (reforco) with an entry of 12345.67. Every balance is 1000. For example, i = 3
        // appends ", (7, 3, ..., :d1, 0, 250, 1000, ...)".
        for (int i = 1; i <= 40; ++i)
            insert += QString("%1(7, %2, '2026-05-03', '2026-05-03 10:00:00', :d%3, %4, %5, 1000, 'ANA')")
                          .arg(i > 1 ? ", " : "")
                          .arg(i)
                          .arg(i % 2)
                          .arg(i % 2 ? "0" : "12345.67")
                          .arg(i % 2 ? "250" : "0");
        // Two named binds serve all 40 rows, since i % 2 is only 0 or 1.
        Db::exec(db(), insert, {{"d1", sangria}, {"d0", reforco}});
        Db::commit(db());
        FakeClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
        QSqlQuery q = query(7);
        SqlSource rows(&q);
        TfmRelCaixa form(header, rows);
        // Forty wrapped rows run past one page, so the PDF's page count is compared with what
        // prepare returned rather than with a fixed number.
        const int paginas = form.QuickRep1.prepare();
        const QString pdf = m_dir.filePath("longas.pdf");
        form.QuickRep1.document().writePdf(pdf);
        QCOMPARE(PdfText::pages(pdf), paginas);
        // An empty list means no word was drawn over another anywhere in the document.
        const QStringList sobrepostas = PdfText::overprinted(pdf, QSizeF(595, 842));
        QVERIFY2(sobrepostas.isEmpty(), qPrintable(sobrepostas.join('\n')));
        // Each row: its description read back whole within its column (34 to 123 mm
        // into the band), its amounts whole to the right.
        const double coluna = (10 + 34) * 72 / 25.4 - 0.5, entrada = (10 + 123) * 72 / 25.4;
        QStringList descricoes, valores;
        // True while the following lines may still be the current row's wrapped description.
        bool naLinha = false;
        for (const QList<PdfText::Word> &l : PdfText::wordLines(PdfText::words(pdf))) {
            // Every row in this data has the same date and time, so a line starting with them
            // opens a new row.
            if (PdfText::lineText(l).startsWith("03/05/2026 10:00:00 ")) {
                descricoes << QString();
                valores << QString();
                naLinha = true;
            } else if (!naLinha || l.first().box.left() < coluna || l.last().box.right() > entrada) {
                naLinha = false;
                continue;
            }
            for (const PdfText::Word &w : l) {
                // Words from the amounts column onward go to the values; the date words fall left
                // of the column and are dropped by the next check.
                QString &texto = w.box.left() >= entrada ? valores.last() : descricoes.last();
                if (w.box.left() >= coluna)
                    texto += (texto.isEmpty() ? "" : " ") + w.text;
            }
        }
        // Exactly 40 rows must be found across all pages, each read back whole.
        QCOMPARE(descricoes.size(), 40);
        for (int i = 1; i <= 40; ++i) {
            QCOMPARE(descricoes[i - 1], i % 2 ? sangria : reforco);
            // Odd rows show the withdrawal and the balance, even rows the entry and the balance;
            // empty amounts add nothing.
            QCOMPARE(valores[i - 1], QString(i % 2 ? "R$ 250,00 R$ 1.000,00" : "R$ 12.345,67 R$ 1.000,00"));
        }
    }

    // "&Relatório" of the closed book's window previews that book, whole page, normal window.
    void theBookWindowPreviewsItsBook()
    {
        book();
        // The window takes its header from parametr rather than from the fixture header, so the
        // preview must show this name and city.
        Db::exec(db(), "update parametr set nome_empresa = 'Motel Sol', CIDADE = 'Jundiaí'");
        Db::commit(db());
        // Catches any message box; QVERIFY_DIALOGS later fails if one was unexpected.
        ScriptedDialogs dialogs;
        TfRelCaixa janela(db(), 7, QDate(2026, 5, 3));
        QVERIFY(janela.ui->buRelatorio->isEnabled());
        QString shown;
        bool normal = false;
        // Reset so that the check below reads the value set by this run.
        TotalPaginas = 0;
        QTimer poll;
        // click() blocks in the preview's modal loop. This timer fires inside that loop, reads
        // page 0, records the window state and closes the preview, which lets click() return.
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget())) {
                shown = preview->document().pageText(0);
                normal = !preview->isMaximized() && preview->zoomMode() == ReportPreview::WholePage;
                preview->ui->closeButton->click();
            }
        });
        poll.start(20);
        janela.ui->buRelatorio->click();
        poll.stop();
        QVERIFY_DIALOGS(dialogs);
        QVERIFY(normal);
        QCOMPARE(TotalPaginas, 1);
        for (const char *t : {"Motel Sol", "Jundiaí", "Sangria: banco", "R$ 12.315,17", "Página: 1/1"})
            QVERIFY2(shown.contains(QString::fromUtf8(t)), t);
        // Book 8's row is absent, because the window reports only its own book.
        QVERIFY(!shown.contains("Outro caixa"));
        // A second report from the same window walks the rows again.
        poll.start(20);
        janela.ui->buRelatorio->click();
        poll.stop();
        QVERIFY(shown.contains("Quarto 12"));
    }
};

QTEST_MAIN(TestRelCaixa)
#include "tst_fmrelcaixa.moc"
