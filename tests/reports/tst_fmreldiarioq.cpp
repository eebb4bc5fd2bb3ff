/*
 * Tests the daily closing report over a shared test database. Each test empties the movement
 * tables, fills them through the Movimento helpers, prepares a TfmRelDiarioQ and checks its band
 * rows, colours, layout, counters and PDF text. mes() builds one March with a 06:00 closing hour,
 * including stays one second either side of the month's edges. diario() runs the report for one
 * business day and returns its billing. The month test then checks that the 31 daily totals agree
 * with the monthly calculation, the billing report and the weekly report.
 */
#include "database.h"
#include "fakeclock.h"
#include "fmfaturq.h"
#include "fmreldiarioq.h"
#include "fmrelmensalq.h"
#include "fmrelsemanaq.h"
#include "fmdata.h"
#include "lancadores.h"
#include "modal.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "ui_fmdata.h"
#include "ui_reportpreview.h"
#include "movimento.h"
#include "pdftext.h"
#include "testdb.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Reports;

// The daily closing, and how it adds up with the weekly, monthly and billing
// reports over one month.
class TestRelDiarioQ : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    QTemporaryDir m_dir;
    // Every form gets this header, so its name, city and version come back in the expected PDF
    // lines ("Versão: 2.1.57").
    const HeaderData header{QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"), QStringLiteral("2.1.57")};

    // Every date is in 2026; for example, t(3, 1, 5, 59, 59) is 1 March 05:59:59, one second
    // before a 06:00 closing.
    static QDateTime t(int m, int d, int h, int min = 0, int s = 0) { return QDateTime(QDate(2026, m, d), QTime(h, min, s)); }

    // Builds a fresh form for each call, prepares it with closing hour 6, and reads the user count
    // and billing only after prepare(). Passing no pointer skips the count.
    Dinheiro diario(const QDate &dia, int *usuarios = nullptr)
    {
        TfmRelDiarioQ form(m_db->db(), header);
        form.periodo(dia, 6);
        form.QuickRep1.prepare();
        if (usuarios)
            *usuarios = form.qtdUsuarios;
        return form.faturamento();
    }

    // March 2026 with the day closing at 06:00, and stays on both sides of its edges.
    void mes()
    {
        // Empties the tables on each call, so every test that uses the month starts from the same
        // rows whatever ran before.
        m_db->truncate({"movaptos", "movsocon", "movest", "tbdespesa"});
        Movimento::horaEncerraDia(m_db->db(), "6");
        using E = Movimento::Estadia;
        const QSqlDatabase db = m_db->db();
        // The business day of 28 February runs until 1 March 06:00, so this stay counts for
        // February.
        Movimento::estadia(db, E{.saida = t(3, 1, 5, 59, 59), .total = 50});                   // February's last day
        Movimento::estadia(db, E{.saida = t(3, 1, 6), .total = 100.10, .hospedagem = 100.10});  // closing hour
        Movimento::estadia(db, E{.numero = "102", .saida = t(3, 2, 23), .total = 12345.67, .hospedagem = 12300,
                                 .consumo = 45.67, .problemaporta = 0});
        Movimento::estadia(db, E{.numero = "103", .saida = t(3, 10, 3), .total = 0, .cortesia = "S"});
        // At 05:59, 1 April is still inside the business day of 31 March, so these 30.33 count for
        // March.
        Movimento::estadia(db, E{.numero = "104", .saida = t(4, 1, 5, 59), .total = 30.33, .hospedagem = 30.33});
        Movimento::estadia(db, E{.saida = t(4, 1, 6), .total = 70, .hospedagem = 70});          // April
        // Both sales fall inside March's business days and add 3.30 and 0.10 to the month.
        Movimento::venda(db, t(3, 15, 12), 3.30);
        Movimento::venda(db, t(3, 31, 23, 59), 0.1);
        Db::commit(db);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<TestDb>("reldiarioq");
    }

    void listsTheBusinessDayWithItsSalesAndTotals()
    {
        m_db->truncate({"movaptos", "movsocon", "movest"});
        const QSqlDatabase db = m_db->db();
        Movimento::horaEncerraDia(db, "6");
        using E = Movimento::Estadia;
        Movimento::estadia(db, E{.numero = "12", .saida = t(5, 4, 23, 30), .total = 85.5, .consumo = 10.5,
                                 .problemaporta = 0, .motivo = "Cliente antigo"});
        Movimento::estadia(db, E{.numero = "7", .saida = t(5, 5, 1), .total = 0, .cortesia = "S"});
        Movimento::venda(db, t(5, 5, 2), 12.25);
        Movimento::produto(db, "0", t(5, 5, 2), "Refrigerante", 2, 4.5);
        Movimento::produto(db, "0", t(5, 5, 2), "Chocolate", 1, 3.25);
        Movimento::produto(db, "12", t(5, 4, 22), "Cerveja", 1, 10.5); // a stay's products are not listed
        Db::commit(db);

        // Fixes the emission time printed in the footer as "Emissão: 05/05/2026 09:00:00".
        FakeClock clock(t(5, 5, 9));
        TfmRelDiarioQ form(db, header);
        // The business day of 4 May with closing hour 6 runs from 04/05 06:00 to 05/05 06:00,
        // which holds both stays and the sale.
        form.periodo(QDate(2026, 5, 4), 6);
        QCOMPARE(form.QuickRep1.prepare(), 1);
        const QList<Report::Row> rows = form.QuickRep1.rows("DetailBand1");
        // There are two stays plus one "Só Consumo" row for the sale numbered "0".
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].color, alternateRowColor);
        QCOMPARE(form.DetailBand1["qrNumero"].color, QColor(Qt::black)); // the last row had no door problem
        // Only the sale's two products are listed; the Cerveja belongs to stay 12.
        QCOMPARE(form.QuickRep1.rows("SubDetailBand1").size(), 2);
        // The two stays count as users, the courtesy one included; the sale does not.
        QCOMPARE(form.qtdUsuarios, 2);
        // Equals the single sale of 12.25.
        QCOMPARE(form.somaSoConsumo, Dinheiro::centavos(1225));
        // Each amount is one right-aligned text, "R$" with its number, under its caption.
        for (const char *campo : {"v_consumo", "dinheiro", "cheque", "cartao", "troco", "total_conta"}) {
            const Element &valor = form.DetailBand1[QStringLiteral("qr") + campo];
            const Element &titulo = form.cabecalho[QStringLiteral("lb") + campo];
            QCOMPARE(valor.geometry.left(), titulo.geometry.left());
            QCOMPARE(valor.geometry.right(), titulo.geometry.right());
            QVERIFY(valor.alignment & Qt::AlignRight);
            // No other element of the detail band may overlap this amount, or the printed text
            // would run together.
            for (const auto &e : form.DetailBand1.elements())
                QVERIFY2(e->name == valor.name || !e->geometry.intersects(valor.geometry), qPrintable(e->name));
        }
        QCOMPARE(rows[0].value("qrtotal_conta"), QStringLiteral("R$ 85,50"));
        // For Refrigerante, 2 × 4.50 gives 9.00.
        QCOMPARE(form.QuickRep1.rows("SubDetailBand1")[0].value("qrValortot"), QStringLiteral("R$ 9,00"));

        const QString pdf = m_dir.filePath("diario.pdf");
        form.QuickRep1.document().writePdf(pdf);
        // The average of 42.75 is the stays' 85.50 over 2 users, without the sale; the billing of
        // 97.75 adds the sale's 12.25 to it.
        QCOMPARE(PdfText::lines(PdfText::text(pdf)),
                 (QStringList{"Fechamento Diário - 04/05/2026", "04/05/2026 06:00 a 05/05/2026 06:00",
                              "Motel Lua Azul", "Campinas - SP",
                              "Apto Consumo Dinheiro Cheque Cartão Troco Total",
                              "12 R$ 10,50 R$ 85,50 R$ 0,00 R$ 0,00 R$ 0,00 R$ 85,50",
                              "Cliente antigo",
                              "7 R$ 0,00 R$ 0,00 R$ 0,00 R$ 0,00 R$ 0,00 R$ 0,00 Cortesia",
                              "0 R$ 12,25 R$ 12,25 R$ 0,00 R$ 0,00 R$ 0,00 R$ 12,25 Só Consumo",
                              "2 Refrigerante R$ 4,50 R$ 9,00", "1 Chocolate R$ 3,25 R$ 3,25",
                              "Total Usuários: 2", "Média de usuários: R$ 42,75", "Faturamento: R$ 97,75",
                              "Só Consumo: 1 - R$ 12,25",
                              "Versão: 2.1.57 Página: 1/1", "Emissão: 05/05/2026 09:00:00"}));
    }

    // The row of a stay with a door problem is red, the "Só Consumo" label never.
    void aDoorProblemPaintsTheRowRed()
    {
        m_db->truncate({"movaptos", "movsocon", "movest"});
        // Here problemaporta = 0 gives the stay a door problem, so its row turns red.
        Movimento::estadia(m_db->db(), Movimento::Estadia{.saida = t(5, 4, 23), .total = 10, .problemaporta = 0});
        Db::commit(m_db->db());
        TfmRelDiarioQ form(m_db->db(), header);
        form.periodo(QDate(2026, 5, 4), 6);
        form.QuickRep1.prepare();
        QCOMPARE(form.DetailBand1["qrtotal_conta"].color, QColor(Qt::red));
        QCOMPARE(form.DetailBand1["qrMotivo"].color, QColor(Qt::red));
        QCOMPARE(form.DetailBand1["qrSoConsumo"].color, QColor(Qt::black));
    }

    void anEmptyDayPrintsZeroes()
    {
        m_db->truncate({"movaptos", "movsocon", "movest"});
        TfmRelDiarioQ form(m_db->db(), header);
        form.periodo(QDate(2026, 5, 4), 6);
        QCOMPARE(form.QuickRep1.prepare(), 1);
        const QString text = form.QuickRep1.document().pageText(0);
        // With no stays, the user count and the average both print as zero.
        for (const char *s : {"Total Usuários: 0", "Média de usuários: R$ 0,00", "Faturamento: R$ 0,00",
                              "Só Consumo: 0  -  R$ 0,00", "Página: 1/1"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);
    }

    // The day is [start, end): a stay closed exactly at the closing hour is in
    // the day that starts then, not in the one before.
    void aStayAtTheClosingHourCountsOnce()
    {
        mes();
        int feb28 = 0, mar1 = 0;
        // Only the 50.00 stay at 05:59:59 falls on 28 February.
        QCOMPARE(diario(QDate(2026, 2, 28), &feb28), Dinheiro::centavos(5000));
        // The stay at exactly 06:00 lands only on 1 March.
        QCOMPARE(diario(QDate(2026, 3, 1), &mar1), Dinheiro::centavos(10010));
        QCOMPARE(feb28, 1);
        QCOMPARE(mar1, 1);
    }

    void theMonthAddsUpInEveryReport()
    {
        mes();
        Dinheiro somaDiaria;
        QList<Dinheiro> diarios;
        for (int d = 1; d <= 31; ++d) {
            diarios << diario(QDate(2026, 3, d));
            somaDiaria += diarios.last();
        }
        // The sum is 100.10 + 12345.67 + 30.33 + 3.30 + 0.10. The February 50.00 and the April
        // 70.00 are out, and the courtesy stay adds 0.
        QCOMPARE(somaDiaria, Dinheiro::centavos(10010 + 1234567 + 3033 + 330 + 10));

        // Arguments are month, year and closing hour. The four users are the stays at 1 March
        // 06:00, 102, 103 (courtesy) and 104.
        const Mensal m = Mensal::calcula(m_db->db(), 3, 2026, 6);
        QCOMPARE(m.total, somaDiaria);
        QCOMPARE(m.usuarios, 4);

        TfmFaturq fatur(m_db->db(), header);
        fatur.periodo(3, 2026);
        fatur.QuickRep1.prepare();
        // The billing report keeps one entry per day; its last entry holds the running money total
        // and the running user count.
        QCOMPARE(fatur.qyRelatorio.dias.size(), 31);
        QCOMPARE(fatur.qyRelatorio.dias.last().totalAcumulado1, somaDiaria);
        QCOMPARE(fatur.qyRelatorio.dias.last().totalAcumulado, 4);

        TfmRelSemanaq semana(m_db->db(), header);
        semana.periodo(QDate(2026, 3, 1));
        semana.QuickRep1.prepare();
        // The week starting 1 March holds only the stays at 1 March 06:00 and 102, which is why
        // there are two users.
        Dinheiro seteDias;
        for (int d = 0; d < 7; ++d)
            seteDias += diarios[d];
        QCOMPARE(semana.totalDia, seteDias);
        QCOMPARE(semana.totalUsuarios, 2);
        QVERIFY(semana.QuickRep1.document().pageText(0).contains(Formats::reais(seteDias)));
    }

    // "&Diário": the prompt comes back after every report until it is cancelled.
    void theLauncherLoopsUntilCancelled()
    {
        mes();
        ScriptedDialogs dialogs;
        FakeClock clock(t(3, 3, 9));
        QString titulo, mostrado;
        // The handlers are nested so each one is registered just before the dialog it answers
        // opens. The order is date prompt, OK, preview, close, prompt again, then cancel, which
        // ends the launcher.
        whenModal<TfmData>([&](TfmData *d) {
            titulo = d->ui->Label2->text();
            d->ui->edData->setDate(QDate(2026, 3, 2));
            whenModal<ReportPreview>([&](ReportPreview *p) {
                mostrado = p->document().pageText(0);
                p->ui->closeButton->click();
                whenModal<TfmData>([](TfmData *d2) { d2->ui->buCancelar->click(); });
            });
            d->ui->buOK->click();
        });
        // Returns only once the second prompt is cancelled; the 2 March page shows stay 102's
        // 12345,67.
        Lancadores::Dirio1Click(m_db->db(), nullptr);
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(titulo, QStringLiteral("Relatório Diário"));
        QVERIFY(mostrado.contains("Fechamento Diário - 02/03/2026"));
        QVERIFY(mostrado.contains("Faturamento: R$ 12345,67"));
    }
};

// Every slot shares the single database opened in initTestCase, which is why each test truncates
// first.
QTEST_MAIN(TestRelDiarioQ)
#include "tst_fmreldiarioq.moc"
