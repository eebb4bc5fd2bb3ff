/*
 * Tests three reports over the stays of a period: the analytic, the occupation per room and the
 * visits per room, along with the 24-hour analytic launcher. periodo() rebuilds the same data
 * before each test. It places stays exactly on the bounds S and E, after E and around the whole
 * period, and adds one guest, product lines and a counter sale. The tests read the forms' counters
 * and rows and compare PDF text, with FakeClock fixing the issue date.
 */
#include "database.h"
#include "fakeclock.h"
#include "fmperiodo.h"
#include "fmrelanaliticoq.h"
#include "fmrelestatisticaquarto.h"
#include "fmrelocupacoesq.h"
#include "lancadores.h"
#include "modal.h"
#include "movimento.h"
#include "pdftext.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "ui_fmperiodo.h"
#include "ui_reportpreview.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Reports;

// The reports over the stays of a period: analytic, occupation, visits per room.
class TestRelAnaliticoQ : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    QTemporaryDir m_dir;
    const HeaderData header{QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"), QStringLiteral("2.1.57")};
    // The period runs from 04/05/2026 00:00 to 05/05/2026 00:00.
    const QDateTime S = t(5, 4, 0), E = t(5, 5, 0);

    static QDateTime t(int m, int d, int h, int min = 0) { return QDateTime(QDate(2026, m, d), QTime(h, min)); }
    QSqlDatabase db() const { return m_db->db(); }

    QStringList pdf(const Report &r, const QString &name)
    {
        const QString path = m_dir.filePath(name);
        r.document().writePdf(path);
        return PdfText::lines(PdfText::text(path));
    }

    // Two rooms, a stay on each bound, one around the period, a counter sale.
    void periodo()
    {
        // Room 101 has a stay leaving at S, plus a second one leaving at 02:00 after E. Room 102
        // has a stay leaving exactly at E, and 103 one running from before S to after E. Guest 7
        // is on 101's first stay and on the counter sale, whose product line uses room "0".
        m_db->truncate({"movaptos", "movsocon", "movest", "hospedes", "aptos"});
        Db::exec(db(), "insert into hospedes (idhospede, nome) values (7, 'Maria Silva')");
        Db::exec(db(), "insert into aptos (numero, descricao) values ('101', 'Suíte Luxo'), ('102', 'Standard'), "
                       "('103', 'Master')");
        using Est = Movimento::Estadia;
        Movimento::estadia(db(), Est{.numero = "101", .entrada = t(5, 3, 22), .saida = S, .total = 80.5,
                                     .hospedagem = 70, .consumo = 10.5, .horas = 2, .idhospede = 7});
        Movimento::estadia(db(), Est{.numero = "102", .entrada = t(5, 4, 20), .saida = E, .total = 45,
                                     .hospedagem = 50, .desconto = 5, .horas = 3, .cortesia = "N",
                                     .motivo = "Cliente antigo"});
        Movimento::estadia(db(), Est{.numero = "101", .entrada = t(5, 4, 23), .saida = t(5, 5, 2), .total = 20,
                                     .hospedagem = 20});
        Movimento::estadia(db(), Est{.numero = "103", .entrada = t(5, 3, 20), .saida = t(5, 6, 2), .total = 500,
                                     .hospedagem = 500}); // around the period
        Movimento::produto(db(), "101", t(5, 3, 22), "Cerveja", 3, 3.5);
        Movimento::venda(db(), t(5, 4, 12), 9.9, 7);
        Movimento::produto(db(), "0", t(5, 4, 12), "Água", 3, 3.3);
        Db::commit(db());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<TestDb>("relanaliticoq");
    }

    void theAnalyticListsStaysThenSales()
    {
        periodo();
        FakeClock clock(t(5, 6, 9));
        TfmRelAnaliticoQ form(db(), header);
        form.periodo(S, E, "04/05/2026 00:00 a 05/05/2026 00:00");
        QCOMPARE(form.QuickRep1.prepare(), 1);
        // Only the stays on 101 leaving at S and on 102 leaving at E count, so both bounds are
        // included. Hours are 2 + 3 = 5, and the total is 80.50 + 45.00 + the sale's 9.90 =
        // 135.40.
        QCOMPARE(form.estadias, 2);
        QCOMPARE(form.horas, 5);
        QCOMPARE(form.total, Dinheiro::centavos(8050 + 4500 + 990));
        const QList<Report::Row> produtos = form.QuickRep1.rows("SubDetailBand1");
        QCOMPARE(produtos.size(), 2);
        // A product line takes the colour of the stay it belongs to.
        QCOMPARE(produtos[0].color, form.QuickRep1.rows("DetailBand1")[0].color);
        QCOMPARE(form.QuickRep1.defaultSaveFormat, SaveFormat::Pdf);
        // The summary adds uso 70 + 50 = 120, desconto 5 and consumo 10.50 + 9.90 = 20.40.
        QCOMPARE(pdf(form.QuickRep1, "analitico.pdf"),
                 (QStringList{"Analítico Período: 04/05/2026 00:00 a 05/05/2026 00:00", "Motel Lua Azul",
                              "Campinas - SP", "Apto Entrada/Saída Qtd H Uso % Desconto Consumo Total",
                              "101 03/05/2026 22:00:00 2 R$ 70,00 0 R$ 0,00 R$ 10,50 R$ 80,50",
                              "04/05/2026 Maria Silva", "3 Cerveja R$ 3,50 R$ 10,50",
                              "102 04/05/2026 20:00:00 3 R$ 50,00 0 R$ 5,00 R$ 0,00 R$ 45,00",
                              "05/05/2026", "Cliente antigo",
                              "0 04/05/2026 12:00:00 R$ 0,00 R$ 0,00 R$ 9,90 R$ 9,90", "Maria Silva",
                              "3 Água R$ 3,30 R$ 9,90",
                              "2 5 R$ 120,00 R$ 5,00 R$ 20,40 R$ 135,40",
                              "Versão: 2.1.57 Página: 1/1", "Emissão: 06/05/2026 09:00:00"}));
    }

    void aRoomLeavesTheSalesOut()
    {
        periodo();
        TfmRelAnaliticoQ form(db(), header);
        // With room 101 and the end moved to 06/05, both stays on 101 are listed, and the counter
        // sale is left out.
        form.periodo(S, t(5, 6, 0), {}, "101");
        form.QuickRep1.prepare();
        QStringList numeros;
        for (const Report::Row &r : form.QuickRep1.rows("DetailBand1"))
            numeros << r.value("qrNumero");
        QCOMPARE(numeros, (QStringList{"101", "101"}));
    }

    void onlySalesCountNoStay()
    {
        periodo();
        TfmRelAnaliticoQ form(db(), header);
        // From 10:00 to 13:00 on 04/05 there is only the 12:00 sale. Uso is zero, and the total is
        // that sale.
        form.periodo(t(5, 4, 10), t(5, 4, 13), {});
        form.QuickRep1.prepare();
        QCOMPARE(form.estadias, 0);
        QCOMPARE(form.QuickRep1.rows("SummaryBand1")[0].value("qrSomaUso"), QStringLiteral("R$ 0,00"));
        QCOMPARE(form.QuickRep1.rows("SummaryBand1")[0].value("qrSomaTotal"), QStringLiteral("R$ 9,90"));
    }

    void occupationSumsPerRoom()
    {
        periodo();
        FakeClock clock(t(5, 6, 9));
        TfmRelOcupacoesQ form(db(), header);
        // The end at 02:00 takes in 101's second stay. So 101 has 2 stays: 70 + 20 = 90, plus
        // consumo 10.50, giving 100.50. 102 has 50 − 5 = 45, and 103 is left out.
        form.periodo(S, t(5, 5, 2), "04/05/2026 00:00 a 05/05/2026 02:00");
        QCOMPARE(form.QuickRep1.prepare(), 1);
        QCOMPARE(pdf(form.QuickRep1, "ocupacoes.pdf"),
                 (QStringList{"Ocupações por período Período: 04/05/2026 00:00 a 05/05/2026 02:00", "Motel Lua Azul",
                              "Campinas - SP", "UH Ocupações Valor Consumo Desconto Receita do período",
                              "101 2 R$ 90,00 R$ 10,50 R$ 0,00 R$ 100,50",
                              "102 1 R$ 50,00 R$ 0,00 R$ 5,00 R$ 45,00",
                              "R$ 140,00 R$ 10,50 R$ 5,00 R$ 145,50",
                              "Versão: 2.1.57 Página: 1/1", "Emissão: 06/05/2026 09:00:00"}));
    }

    // A stay counts once when it entered or left in the period; one wholly
    // around it does not.
    void visitsCountStaysThatTouchThePeriod()
    {
        periodo();
        FakeClock clock(t(5, 6, 9));
        TFmRelEstatisticaQuarto form(db(), header);
        // From 21:00 on 04/05 to 01:00 on 05/05: 101's second stay entered at 23:00, and 102's
        // stay left at 00:00. 101's first stay and 103's stay are outside this window. The total
        // is 20 + 45 = 65.
        form.PdataIni = t(5, 4, 21);
        form.PdataFim = t(5, 5, 1);
        QVERIFY(form.temDados());
        // The rows read to know there are any are the rows printed: the query runs once.
        auto comandos = [this] { return Db::scalar(db(), "select variable_value from information_schema.session_status "
                                                         "where variable_name = 'Questions'").toLongLong(); };
        const qint64 antes = comandos();
        QCOMPARE(form.QuickRep1.prepare(), 1);
        // The only new statement is the second read of the counter, so prepare ran no query of its
        // own.
        QCOMPARE(comandos() - antes, 1); // the status query itself
        QCOMPARE(pdf(form.QuickRep1, "visitas.pdf"),
                 (QStringList{"Listagem de visitas por quarto Período: 04/05/2026 a 05/05/2026", "Motel Lua Azul",
                              "Campinas - SP", "Codigo Quarto Visitas Hospedagem Consumo Desconto Total",
                              "101 Suíte Luxo 1 R$ 20,00 R$ 0,00 R$ 0,00 R$ 20,00",
                              "102 Standard 1 R$ 50,00 R$ 0,00 R$ 5,00 R$ 45,00",
                              "Registros: 2 2 R$ 65,00",
                              "Versão: 2.1.57 Página: 1/1", "Emissão: 06/05/2026 09:00:00"}));
    }

    void visitsWithoutDataWarn()
    {
        periodo();
        ScriptedDialogs dialogs;
        dialogs.expect("Sem Dados a Exibir");
        // No stays fall in January, so executa shows the warning and opens no preview.
        TFmRelEstatisticaQuarto::executa(db(), header, t(1, 1, 0), t(1, 2, 0));
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(dialogs.shown[0].caption, QStringLiteral("AVISO"));
    }

    // The 24-hour variant keeps the period fixed when the item was chosen.
    void the24HourPeriodStaysFixed()
    {
        periodo();
        ScriptedDialogs dialogs;
        FakeClock clock(t(5, 5, 0));
        QStringList periodos;
        // Each period dialog moves the clock forward an hour before OK. After its preview is read,
        // turno registers itself again for the dialog that opens next, and the third dialog is
        // cancelled. It is a std::function so the lambda can refer to itself.
        std::function<void(TfmPeriodo *)> turno = [&](TfmPeriodo *d) {
            QVERIFY(!d->ui->edInicio->isEnabled());
            clock.advance(3600);
            if (periodos.size() == 2) {
                d->ui->buCancelar->click();
                return;
            }
            whenModal<ReportPreview>([&](ReportPreview *p) {
                const QStringList linhas = p->document().pageText(0).split('\n');
                periodos << linhas.filter("a 05/05/2026").join("|");
                p->ui->closeButton->click();
                whenModal<TfmPeriodo>(turno);
            });
            d->ui->buOK->click();
        };
        whenModal<TfmPeriodo>(turno);
        Lancadores::Analtico24horas1Click(db(), nullptr);
        QVERIFY_DIALOGS(dialogs);
        // The clock was 01:00 and then 02:00 at the two OKs, yet both previews show the period
        // that was fixed when the item was chosen at 00:00.
        QCOMPARE(periodos, (QStringList{"Período: 04/05/2026 00:00 a 05/05/2026 00:00",
                                        "Período: 04/05/2026 00:00 a 05/05/2026 00:00"}));
    }
};

QTEST_MAIN(TestRelAnaliticoQ)
#include "tst_fmrelanaliticoq.moc"
