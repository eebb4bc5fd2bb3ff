/*
 * Qt Test cases for the door log reports: door movements over a period, passages through access
 * points, and the room/access-point history. dados() empties logportas and locaisacesso and
 * refills them before each test, with three room rows and three access-point rows whose times all
 * derive from the bill-opening time. The report forms are given a period directly, and the two
 * dialogs are driven through their handlers with a fixed clock. The PDFs go to a temporary
 * directory and are read back as text lines.
 */
#include "database.h"
#include "fakeclock.h"
#include "fmrelhistmovportas.h"
#include "fmrelmovlocais.h"
#include "fmrelmovport.h"
#include "fmrelmovportq.h"
#include "modal.h"
#include "pdftext.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "ui_fmrelmovlocais.h"
#include "ui_fmrelmovport.h"
#include "ui_reportpreview.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Reports;

// The door log's reports: door movements, access-point passages, consistency.
class TestRelMovPortq : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    // Directory for the PDFs written by the tests.
    QTemporaryDir m_dir;
    const HeaderData header{QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"), QStringLiteral("2.1.57")};

    QSqlDatabase db() const { return m_db->db(); }
    static QDateTime t(int d, int h, int m = 0) { return QDateTime(QDate(2026, 5, d), QTime(h, m)); }

    // Trace for abreConta 10:00: the door closes at 10:01, the bill closes at 11:58 (plus 7080 s)
    // and the door opens at 12:00 (plus 2 h), unless abertura gives the opening time. The two
    // differences are always 00:01:00 and 00:02:00, and the user is always ANA.
    void log(const QString &quarto, const QDateTime &abreConta, int alertaAbre, int alertaFecha,
             const QVariant &local = {}, const QDateTime &abertura = {})
    {
        Db::exec(db(),
                 "insert into logportas (quarto, aberturaporta, fechamentoporta, abreconta, fechaconta, diferencaabre, "
                 "diferencafecha, alertaabre, alertafecha, LOCALACESSO, usuario) values (:q, :ap, :fp, :ac, :fc, "
                 "'00:01:00', '00:02:00', :aa, :af, :l, 'ANA')",
                 {{"q", quarto},
                  {"ap", abertura.isValid() ? abertura : abreConta.addSecs(7200)},
                  {"fp", abreConta.addSecs(60)},
                  {"ac", abreConta},
                  {"fc", abreConta.addSecs(7080)},
                  {"aa", alertaAbre},
                  {"af", alertaFecha},
                  {"l", local}});
    }

    void dados()
    {
        m_db->truncate({"logportas", "locaisacesso"});
        Db::exec(db(), "insert into locaisacesso (idacesso, descricao) values (1, 'Portão'), (2, 'Garagem')");
        // Judging by the colour and alert-only checks, a 0 flag marks an alert and -1 marks none:
        // 102 has an alert on closing and 103 one on opening.
        log("101", t(4, 10), -1, -1);
        log("102", t(4, 12), -1, 0);
        log("103", t(5, 10), 0, -1);
        // Access-point rows have no room. Portão (1) has passages at 11:00 and 13:00 and Garagem
        // (2) one at 14:00, each opening when its bill opens.
        log("", t(4, 11), -1, -1, 1, t(4, 11));
        log("", t(4, 13), -1, -1, 1, t(4, 13));
        log("", t(4, 14), -1, -1, 2, t(4, 14));
        Db::commit(db());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<TestDb>("relmovportq");
    }

    void doorMovementsColourEachLine()
    {
        dados();
        FakeClock clock(t(6, 9));
        TfmRelMovPortq form(db(), header);
        // Both ends are inclusive, so 101 at 10:00 on the 4th and 103 at 10:00 on the 5th are
        // listed, with the access-point rows in between by time.
        form.periodo(t(4, 10), t(5, 10), "04/05/2026 10:00 a 05/05/2026 10:00", false);
        QCOMPARE(form.QuickRep1.prepare(), 1);
        QStringList quartos;
        for (const Report::Row &r : form.QuickRep1.rows("DetailBand1"))
            quartos << r.value("qrQuarto");
        // Both bounds included; access-point rows have their bill times too.
        QCOMPARE(quartos, (QStringList{"101", "", "102", "", "", "103"}));
        // Last row: an alert on the opening only.
        QCOMPARE(form.DetailBand1["qrAbreConta"].color, QColor(Qt::red));
        QCOMPARE(form.DetailBand1["qrFechaConta"].color, QColor(Qt::black));
        const QString pdf = m_dir.filePath("portas.pdf");
        form.QuickRep1.document().writePdf(pdf);
        const QStringList linhas = PdfText::lines(PdfText::text(pdf));
        QCOMPARE(linhas.mid(0, 6), (QStringList{"Movimentações nas portas Período: 04/05/2026 10:00 a 05/05/2026 10:00",
                                                "Motel Lua Azul", "Campinas - SP",
                                                "Computador Porta Diferença Usuário",
                                                "101 04/05/2026 10:00:00 04/05/2026 10:01:00 00:01:00 ANA",
                                                "04/05/2026 11:58:00 04/05/2026 12:00:00 00:02:00"}));
    }

    void onlyTheAlerts()
    {
        dados();
        TfmRelMovPortq form(db(), header);
        // Alerts only: across the 4th and 5th, just 102 and 103 carry a 0 flag.
        form.periodo(t(4, 0), t(6, 0), {}, true);
        form.QuickRep1.prepare();
        QCOMPARE(form.QuickRep1.rows("DetailBand1").size(), 2);
        TfmRelMovPortq vazio(db(), header);
        // In this window only 101 and Portão's 11:00 passage fall, and neither has an alert, yet
        // the report still prepares one page.
        vazio.periodo(t(4, 0), t(4, 11), {}, true);
        QCOMPARE(vazio.QuickRep1.prepare(), 1);
        QVERIFY(vazio.QuickRep1.rows("DetailBand1").isEmpty());
    }

    void theDoorDialogRunsAndStaysOpen()
    {
        dados();
        ScriptedDialogs dialogs;
        FakeClock clock(t(6, 9));
        TfmRelMovPort dialog(db());
        // The default start is one month before the fixed clock.
        QCOMPARE(dialog.ui->edinicio->displayText(), QStringLiteral("06/04/2026 09:00"));
        dialog.ui->CheckBox1->setChecked(true);
        int linhas = -1;
        whenModal<ReportPreview>([&](ReportPreview *p) {
            // Each listed row prints the user ANA, so the count of "ANA" gives the number of alert
            // rows.
            linhas = p->document().pageText(0).count("ANA");
            p->ui->closeButton->click();
        });
        dialog.ActOKExecute();
        QCOMPARE(linhas, 2);
        // Day 32 cannot be parsed, so OK shows the error instead of a preview.
        dialog.ui->edfim->setText("32/05/2026 10:00");
        dialogs.expect("'32/05/2026 10:00:00' não é uma data e hora válida");
        dialog.ActOKExecute();
        QVERIFY_DIALOGS(dialogs);
    }

    // Another point empties the passages; "&OK" prints those of the point chosen now.
    void accessPointPassages()
    {
        dados();
        ScriptedDialogs dialogs;
        FakeClock clock(t(5, 9));
        TfmRelMovLocais dialog(db());
        QCOMPARE(dialog.ui->DBGrid2->model()->index(0, 0).data().toString(), QStringLiteral("Portão"));
        dialog.btPrevisualizarClick();
        // The default period runs from 4 May 09:00 to 5 May 09:00, in which Portão has its two
        // passages.
        QCOMPARE(dialog.passagens(), 2);
        QCOMPARE(dialog.ui->lbTotal->text(), QStringLiteral("Total de passagens: 2"));
        // Selecting Garagem empties the passage count until the next preview run.
        dialog.ui->DBGrid2->selectRow(1);
        QCOMPARE(dialog.passagens(), 0);
        QString texto;
        QStringList sobrepostas{"not printed"};
        whenModal<ReportPreview>([&](ReportPreview *p) {
            const QString pdf = m_dir.filePath("locais.pdf");
            p->document().writePdf(pdf);
            texto = PdfText::lines(PdfText::text(pdf)).join('\n');
            sobrepostas = PdfText::overprinted(pdf);
            p->ui->closeButton->click();
        });
        dialog.ActOKExecute();
        QVERIFY_DIALOGS(dialogs);
        // The title, "Período:" and the period each print apart.
        QVERIFY2(sobrepostas.isEmpty(), qPrintable(sobrepostas.join('\n')));
        // Only Garagem's 14:00 passage prints. The company line here comes from the form's own
        // source, not from the test's header.
        QCOMPARE(texto, QStringLiteral("Movimentação nos locais de acesso Período: 04/05/2026 09:00 a 05/05/2026 09:00\n"
                                       "Motel Recanto das Flores\nCampinas - SP\nLocal: Garagem\nAbertura Fechamento\n"
                                       "04/05/2026 14:00:00 04/05/2026 14:01:00\n"
                                       "Versão: Página: 1/1\nEmissão: 05/05/2026 09:00:00"));
    }

    void consistencyShowsRoomOrAccessPoint()
    {
        dados();
        TfmRelhistmovportas form(db(), header);
        // The hour window keeps Portão's 11:00 opening and 101's door opening at 12:00. 102's bill
        // opened at 12:00 but its door opened at 14:00, so it is not listed.
        form.periodo(t(4, 11), t(4, 12), "04/05/2026 11:00 a 04/05/2026 12:00");
        form.QuickRep1.prepare();
        QStringList uh;
        for (const Report::Row &r : form.QuickRep1.rows("DetailBand1"))
            uh << r.value("qrQuarto") + "|" + r.value("qrLocal") + "|" + r.value("qrAberturaPorta");
        QCOMPARE(uh, (QStringList{"|Portão|04/05/2026 11:00:00", "101||04/05/2026 12:00:00"}));
        QVERIFY(form.QuickRep1.document().pageText(0).contains("Histórico de movimentações nas portas/locais de acesso"));
        // "Período:" and the period stand on one line, under the long title.
        const QString pdf = m_dir.filePath("consistencia.pdf");
        form.QuickRep1.document().writePdf(pdf);
        const QStringList linhas = PdfText::lines(PdfText::text(pdf));
        QCOMPARE(linhas.first(), QStringLiteral("Histórico de movimentações nas portas/locais de acesso"));
        QVERIFY2(linhas.at(1).endsWith("Período: 04/05/2026 11:00 a 04/05/2026 12:00"), qPrintable(linhas.join('|')));
    }
};

QTEST_MAIN(TestRelMovPortq)
#include "tst_fmrelmovportq.moc"
