/*
 * Qt Test cases for the guest reports: registration data, VIP points and visits per guest, plus
 * the dialogs that launch them. One Cadastro data module is built for the whole run, and init()
 * empties the guest, points and stay tables before each test. The helpers insert rows and return
 * generated ids, because expected rows must be built from them. pdf() writes a report to a PDF and
 * reads its text back, and previa() captures the first page of a preview that an action opens.
 * Tests that compare the "Emissão" footer fix the time with FakeClock first.
 */
#include "../administracao/cadastro.h"
#include "fakeclock.h"
#include "fmhospederel.h"
#include "fmrelhosp.h"
#include "fmrelhospede.h"
#include "fmrellistagemvip.h"
#include "fmrelvisitashospede.h"
#include "fpesquisa.h"
#include "modal.h"
#include "pdftext.h"
#include "reportpreview.h"
#include "reportvalues.h"
#include "scripteddialogs.h"
#include "ui_fmhospederel.h"
#include "ui_fmrelhospede.h"
#include "ui_fpesquisa.h"
#include "ui_reportpreview.h"


using namespace Reports;

// The guest reports (registration data, VIP points, visits) and their prompts.
class TestRelHosp : public QObject {
    Q_OBJECT

    std::unique_ptr<Cadastro> c;
    // Company, city and version for the report header and footer; the expected PDF text repeats
    // these three strings.
    const HeaderData header{QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"), QStringLiteral("2.1.57")};
    QSqlDatabase db() { return c->db->db(); }

    // Inserts one guest and returns its generated id from lastInsertId, so tests never depend on
    // fixed ids.
    int hospede(const QString &nome, const QString &documento = {}, const QVariant &desconto = {},
                const QString &cartao = {})
    {
        return Db::exec(db(),
                        "insert into hospedes (nome, documento, desconto, cartao) values (:n, :d, :p, :c)",
                        {{"n", nome}, {"d", documento}, {"p", desconto}, {"c", cartao}})
            .lastInsertId()
            .toInt();
    }
    // Each call adds a separate points row with pontuacao fixed at 10, so several calls for one
    // guest model the sums and signs the VIP report must handle.
    void pontos(int hospede, int disponivel)
    {
        Db::exec(db(), "insert into vippontuacao (idhospede, pontuacao, pontuacaodisponivel) values (:h, 10, :p)",
                 {{"h", hospede}, {"p", disponivel}});
    }
    // Every stay goes into room '101'; only the entry time and the guest id vary, and a guest id
    // of 0 gives a stay that belongs to no guest.
    void estadia(int hospede, const QDateTime &entrada)
    {
        Db::exec(db(), "insert into movaptos (numero, datahora_e, idhospede) values ('101', :e, :h)",
                 {{"e", entrada}, {"h", hospede}});
    }
    // Writes the file into the module's home directory and joins the extracted lines with '\n', so
    // a whole page can be compared as one string.
    QString pdf(Report &r, const QString &nome)
    {
        const QString arquivo = c->home.filePath(nome + ".pdf");
        r.document().writePdf(arquivo);
        return PdfText::lines(PdfText::text(arquivo)).join('\n');
    }
    // Runs `acao` and gives the text of the first page of the preview it opens.
    // The watch ends with the call, so a preview that never came leaves nothing behind.
    static QString previa(const std::function<void()> &acao)
    {
        // The placeholder survives when no preview opens, which is what the no-data tests compare
        // against.
        QString texto = QStringLiteral("<no preview>");
        ModalWatch<ReportPreview> vigia([&](ReportPreview *p) {
            texto = p->document().pageText(0);
            // Closing the preview lets its modal loop return, so acao() can finish and the text
            // can be returned.
            p->ui->closeButton->click();
        });
        acao();
        return texto;
    }

private slots:
    // The data module serves the guest search.
    void initTestCase() { c = std::make_unique<Cadastro>("relhosp"); }
    void cleanupTestCase() { c.reset(); }
    // Clearing these tables before every test keeps rows, counts and points from an earlier test
    // out of the next one.
    void init() { c->limpa({"hospedes", "vippontuacao", "movaptos"}); }

    void guestDataOfOneOrEveryGuest()
    {
        const int ana = hospede("ANA SOUZA", "ABC1D23", 10, "VIP-001");
        hospede("BRUNO LIMA", "123.456.789-00", 12.5);
        Db::commit(db());
        // Fixes the clock so the emission line reads 01/05/2026 22:00:00.
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(22, 0)));
        TfmRelHosp todos(db(), header);
        // prepare() returns the page count; two guests fit on one Letter page.
        QCOMPARE(todos.QuickRep1.prepare(), 1);
        QCOMPARE(todos.QuickRep1.paper(), QPageSize::Letter);
        // The discount 12.5 prints with a decimal comma as "12,5", and Bruno's empty card leaves
        // "Cartão :" with nothing after it.
        QCOMPARE(pdf(todos.QuickRep1, "hosp"),
                 (QStringList{"Analítico", "Motel Lua Azul", "Campinas - SP",
                              "Nome : ANA SOUZA Documento ou placa : ABC1D23", "Desconto : 10 Cartão : VIP-001",
                              "Nome : BRUNO LIMA Documento ou placa : 123.456.789-00", "Desconto : 12,5 Cartão :",
                              "Versão: 2.1.57 Página: 1/1", "Emissão: 01/05/2026 22:00:00"}.join('\n')));
        // Detail rows alternate colours: the first row gets alternateRowColor and the second is
        // white.
        const QList<Report::Row> rows = todos.QuickRep1.rows("DetailBand1");
        QCOMPARE(rows.at(0).color, alternateRowColor);
        QCOMPARE(rows.at(1).color, QColor(Qt::white));

        TfmRelHosp um(db(), header);
        um.hospede(ana);
        um.QuickRep1.prepare();
        QCOMPARE(valores(um.QuickRep1, "DetailBand1"), QStringList{"ANA SOUZA|ABC1D23|10|VIP-001"});

        // With the table emptied, the report still makes one page that holds only the header and
        // the footer.
        c->db->truncate({"hospedes"});
        TfmRelHosp vazio(db(), header);
        QCOMPARE(vazio.QuickRep1.prepare(), 1);
        QCOMPARE(pdf(vazio.QuickRep1, "hospvazio"),
                 (QStringList{"Analítico", "Motel Lua Azul", "Campinas - SP", "Versão: 2.1.57 Página: 1/1",
                              "Emissão: 01/05/2026 22:00:00"}.join('\n')));
    }

    // Nobody chosen lists every guest; the search chooses one; a double click
    // on the edit goes back to all. The dialog stays open between runs.
    void guestDataDialogChoosesAndClears()
    {
        hospede("ANA SOUZA");
        const int bruno = hospede("BRUNO LIMA");
        Db::commit(db());
        // Collects the message boxes shown during the test; QVERIFY_DIALOGS at the end checks them
        // against the expectations, which here are none.
        ScriptedDialogs dialogs;
        TfmRelHospede dialog(db());
        QCOMPARE(dialog.ui->Label2->text(), QStringLiteral("Hóspedes"));
        // With no guest chosen yet, OK lists every guest.
        QString texto = previa([&] { dialog.actOKExecute(); });
        QVERIFY(texto.contains("ANA SOUZA") && texto.contains("BRUNO LIMA"));

        // Scripts the search window that Button1 opens: it types "BRUNO", runs the search and
        // confirms the hit.
        whenModal<TfPesquisa>([](TfPesquisa *f) {
            f->ui->EdtIncremental->setText("BRUNO");
            f->ExecutaPesquisa();
            f->confirma();
        });
        dialog.ui->Button1->click();
        QCOMPARE(dialog.IdHospede, bruno);
        QCOMPARE(dialog.ui->edHospede->text(), QStringLiteral("BRUNO LIMA"));
        texto = previa([&] { dialog.ui->btOK->click(); });
        QVERIFY(!texto.contains("ANA SOUZA") && texto.contains("BRUNO LIMA"));

        // A cancelled search keeps the guest chosen before.
        whenModal<TfPesquisa>([](TfPesquisa *f) { f->reject(); });
        // Calls the click handler directly instead of clicking the button; the cancelled search
        // must leave IdHospede unchanged.
        dialog.Button1Click();
        QCOMPARE(dialog.IdHospede, bruno);

        // A double click on the guest edit resets the id to 0 and empties the text, so the next
        // run lists all guests again.
        QTest::mouseDClick(dialog.ui->edHospede, Qt::LeftButton);
        QCOMPARE(dialog.IdHospede, 0);
        QVERIFY(dialog.ui->edHospede->text().isEmpty());
        texto = previa([&] { dialog.actOKExecute(); });
        QVERIFY(texto.contains("ANA SOUZA") && texto.contains("BRUNO LIMA"));
        QVERIFY_DIALOGS(dialogs);
    }

    // All guests: every row of a guest counts and a sum of 0 or less leaves it
    // out; one guest: only its rows with points left.
    void vipPointsStillAvailable()
    {
        const int ana = hospede("ANA SOUZA", "ABC1D23");
        const int bruno = hospede("BRUNO LIMA");
        const int carla = hospede("CARLA DIAS", "XYZ9A87");
        hospede("DAVI ROCHA");
        // Sums per guest: Carla 8-3=5, Ana 10+5+0=15, Bruno 10-10=0 so he is left out, and Davi
        // has no rows so he is left out too.
        pontos(carla, 8);
        pontos(carla, -3);
        pontos(ana, 10);
        pontos(ana, 5);
        pontos(ana, 0);
        pontos(bruno, 10);
        pontos(bruno, -10);
        Db::commit(db());
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(22, 0)));
        TFmRelListagemVIP todos(db(), header);
        QCOMPARE(todos.QuickRep1.prepare(), 1);
        // Only Ana (15) and Carla (5) remain, each with the summed available points.
        QCOMPARE(valores(todos.QuickRep1, "DetailBand1"),
                 (QStringList{QString::number(ana) + "|ANA SOUZA|ABC1D23|15", QString::number(carla) + "|CARLA DIAS|XYZ9A87|5"}));
        QCOMPARE(pdf(todos.QuickRep1, "vip"),
                 (QStringList{"Listagem de pontuação cartão VIP", "Motel Lua Azul", "Campinas - SP",
                              "Codigo Nome Documento Pontuação", "Disponível",
                              QString::number(ana) + " ANA SOUZA ABC1D23 15",
                              QString::number(carla) + " CARLA DIAS XYZ9A87 5", "Registros: 2",
                              "Versão: 2.1.57 Página: 1/1", "Emissão: 01/05/2026 22:00:00"}.join('\n')));
        // This report uses A4, while the guest data report uses Letter.
        QCOMPARE(todos.QuickRep1.paper(), QPageSize::A4);

        TFmRelListagemVIP so(db(), header);
        so.hospede(carla);
        so.QuickRep1.prepare();
        // For Carla alone, only her positive row counts, so the result is 8 and not the sum 5.
        QCOMPARE(valores(so.QuickRep1, "DetailBand1"), QStringList{QString::number(carla) + "|CARLA DIAS|XYZ9A87|8"});
    }

    // Both rows leave no positive points: one has the chosen guest Ana at -2, the other has nobody
    // chosen, where Ana sums to -2 and Bruno to 0.
    void vipWithoutPointsShowsNoReport_data()
    {
        QTest::addColumn<bool>("umHospede");
        QTest::newRow("chosen guest without points") << true;
        QTest::newRow("nobody has points") << false;
    }
    void vipWithoutPointsShowsNoReport()
    {
        QFETCH(bool, umHospede);
        const int ana = hospede("ANA SOUZA");
        pontos(ana, -2);
        pontos(hospede("BRUNO LIMA"), 0);
        Db::commit(db());
        ScriptedDialogs dialogs;
        dialogs.expect("Sem Dados a Exibir");
        TFmHospedeRel dialog(db());
        QCOMPARE(dialog.ui->Label2->text(), QStringLiteral("Pontuação VIP"));
        // An IdHospede of 0 means all guests, and Modo 1 selects the VIP points run, as the
        // "Pontuação VIP" label shows.
        dialog.IdHospede = umHospede ? ana : 0;
        dialog.Modo = 1;
        const QString texto = previa([&] { dialog.actOKExecute(); });
        // No preview opens; instead a warning captioned "AVISO" says there is nothing to show.
        QCOMPARE(texto, QStringLiteral("<no preview>"));
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(dialogs.shown.at(0).caption, QStringLiteral("AVISO"));
        QCOMPARE(dialogs.shown.at(0).kind, Dialogs::Warning);
    }

    // On 13 December a stay that entered on 14 November counts in "30 Dias", one
    // of 13 November (even at 23:59) does not; the day comes from the station clock.
    void visitsCountFromTheStationsToday()
    {
        const int ana = hospede("ANA SOUZA");
        const int bruno = hospede("BRUNO LIMA");
        const int carla = hospede("CARLA DIAS");
        // Builds a date-time in the given year, month and day, at 10:00 unless an hour is given.
        const auto em = [](int a, int m, int d, int h = 10) { return QDateTime(QDate(a, m, d), QTime(h, 0)); };
        estadia(ana, em(2027, 11, 14, 0));
        estadia(ana, QDateTime(QDate(2027, 11, 13), QTime(23, 59, 59)));
        estadia(ana, em(2027, 6, 14));  // 6 months before is 13 June
        estadia(ana, em(2027, 6, 13));
        estadia(ana, em(2026, 12, 14)); // a year before is 13 December 2026
        estadia(ana, em(2026, 12, 13));
        estadia(carla, em(2027, 12, 13, 1));
        estadia(0, em(2027, 12, 1)); // no guest
        Db::commit(db());
        // Today is 13/12/2027. Ana counts 1 in 30 days (14/11), 3 in 6 months (plus 13/11 and
        // 14/06), 5 in a year (plus 13/06 and 14/12/2026) and 6 in total. Carla's stay today
        // counts 1 in every column.
        FakeClock clock(em(2027, 12, 13, 2));
        ScriptedDialogs dialogs;
        TFmHospedeRel dialog(db());
        // visitas() switches the dialog to Modo 2 and relabels it "Visitas por cliente".
        dialog.visitas();
        QCOMPARE(dialog.ui->Label2->text(), QStringLiteral("Visitas por cliente"));
        QCOMPARE(dialog.Modo, 2);
        const QString texto = previa([&] { dialog.actOKExecute(); });
        // The counts of the dialog's run look back from the clock's day, not the server's.
        QVERIFY2(texto.contains("Listagem de visitas por hospede") && texto.contains("ANA SOUZA\n1\n3\n5\n6\n"),
                 qPrintable(texto));

        TFmRelVisitasHospede form(db(), header);
        // The form's own day is set directly, without the dialog, and the windows look back from
        // it.
        form.hoje = QDate(2027, 12, 13);
        QCOMPARE(form.QuickRep1.prepare(), 1);
        const QString a = QString::number(ana), b = QString::number(bruno), c = QString::number(carla);
        QCOMPARE(valores(form.QuickRep1, "DetailBand1"),
                 (QStringList{a + "|ANA SOUZA|1|3|5|6", b + "|BRUNO LIMA|0|0|0|0", c + "|CARLA DIAS|1|1|1|1"}));
        // The footer's "Registros: 3 2 4 6 7" gives 3 rows and then the column sums: 1+0+1, 3+0+1,
        // 5+0+1 and 6+0+1. The stay with no guest adds no row.
        QCOMPARE(pdf(form.QuickRep1, "visitas"),
                 (QStringList{"Listagem de visitas por hospede", "Motel Lua Azul", "Campinas - SP",
                              "Codigo Hospede 30 Dias 6 Meses 1 Ano Total", a + " ANA SOUZA 1 3 5 6",
                              b + " BRUNO LIMA 0 0 0 0", c + " CARLA DIAS 1 1 1 1", "Registros: 3 2 4 6 7",
                              "Versão: 2.1.57 Página: 1/1", "Emissão: 13/12/2027 02:00:00"}.join('\n')));

        // One guest, even without stays.
        TFmRelVisitasHospede so(db(), header);
        so.hoje = form.hoje;
        // Bruno has no stays yet still gets a row of zeros.
        so.hospede(bruno);
        so.QuickRep1.prepare();
        QCOMPARE(valores(so.QuickRep1, "DetailBand1"), QStringList{b + "|BRUNO LIMA|0|0|0|0"});
        QVERIFY_DIALOGS(dialogs);
    }

    // init() has emptied the tables, so the visits run finds no guest and warns instead of opening
    // a preview.
    void visitsWithoutGuestsShowNoReport()
    {
        ScriptedDialogs dialogs;
        dialogs.expect("Sem Dados a Exibir");
        TFmHospedeRel dialog(db());
        dialog.visitas();
        QCOMPARE(previa([&] { dialog.actOKExecute(); }), QStringLiteral("<no preview>"));
        QVERIFY_DIALOGS(dialogs);
    }
};

QTEST_MAIN(TestRelHosp)
#include "tst_fmrelhosp.moc"
