/*
 * Tests the expense report form TfmRelDespesasQ, which is given a FiltroDespesas through filtra,
 * and the dialog TfmRelDespesas, which builds that filter and opens the preview. Before each test,
 * init recreates two groups and two subgroups under Utilidades and six March 2026 expenses. One
 * expense has group and subgroup ids with no rows behind them, and one has null status fields. The
 * tests check the total to the centavo, each filter and order, the dialog's defaults and links,
 * and how a database error and a killed connection are reported.
 */
#include "database.h"
#include "fakeclock.h"
#include "fmreldespesas.h"
#include "fmreldespesasq.h"
#include "loggedin.h"
#include "modal.h"
#include "pdftext.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "ui_fmreldespesas.h"
#include "ui_reportpreview.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Reports;

// The expense report and its filter dialog.
class TestRelDespesas : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    QTemporaryDir m_dir;
    const HeaderData header{QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"), QStringLiteral("2.1.57")};
    QSqlDatabase db() { return m_db->db(); }
    // Auto-increment ids saved by init, so filters and expectations never depend on the actual
    // numbers.
    int utilidades = 0, pessoal = 0, luz = 0, agua = 0;

    int insere(const QString &sql, const QVariantMap &binds) { return Db::exec(db(), sql, binds).lastInsertId().toInt(); }
    // Every expense gets a launch date of 2026-03-01, so the Lançamento column always reads
    // 01/03/2026. The payment date defaults to null.
    int despesa(int grupo, int subgrupo, const QDate &vencimento, double valor, const QVariant &quitada,
                const QVariant &arquivo, const QString &obs, const QVariant &pagamento = {})
    {
        return insere("insert into tbdespesa (idgrupodespesa, idsubgrupodespesa, datavencimento, valor, quitada, "
                      "arquivomorto, obs, datapagamento, datalancamento) values (:g, :s, :v, :valor, :q, :a, :o, :p, "
                      "'2026-03-01')",
                      {{"g", grupo}, {"s", subgrupo}, {"v", vencimento}, {"valor", valor}, {"q", quitada},
                       {"a", arquivo}, {"o", obs}, {"p", pagamento}});
    }
    static QDate dia(int d) { return QDate(2026, 3, d); }
    QString pdf(Report &r)
    {
        // Each call overwrites the same file and returns its text as one joined string.
        const QString arquivo = m_dir.filePath("despesas.pdf");
        r.document().writePdf(arquivo);
        return PdfText::lines(PdfText::text(arquivo)).join('\n');
    }
    QStringList obs(const FiltroDespesas &f)
    {
        // Runs the report with filter f and an empty period text, and returns the memo column in
        // print order.
        TfmRelDespesasQ form(db(), header);
        form.filtra(f, {});
        form.QuickRep1.prepare();
        QStringList out;
        for (const Report::Row &r : form.QuickRep1.rows("DetailBand1"))
            out << r.value("qrMemorando");
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<TestDb>("reldespesas");
    }
    void init()
    {
        m_db->truncate({"tbdespesa", "tbgrupodespesa", "tbsubgrupodespesa"});
        utilidades = insere("insert into tbgrupodespesa (descricao) values ('Utilidades')", {});
        pessoal = insere("insert into tbgrupodespesa (descricao) values ('Pessoal')", {});
        luz = insere("insert into tbsubgrupodespesa (idgrupodespesa, descricao) values (:g, 'Luz')", {{"g", utilidades}});
        agua = insere("insert into tbsubgrupodespesa (idgrupodespesa, descricao) values (:g, 'Água')", {{"g", utilidades}});
        despesa(utilidades, luz, dia(10), 1234.56, "S", "N", "Conta de luz", dia(10));
        despesa(pessoal, 0, dia(10), 0.1, "N", "N", "Vale");
        despesa(99, 98, dia(15), 100.2, "S", "S", "Grupo apagado", dia(12)); // its group and subgroup are gone
        // Null paid and archived fields, which print as "Não" and match neither "S" nor "N" in the
        // filters.
        despesa(utilidades, agua, dia(11), 0.2, {}, {}, "Sem estado");
        // Due on the 9th and the 16th, just outside the 10 to 15 period used by most tests.
        despesa(utilidades, agua, dia(9), 50, "N", "N", "Antes");
        despesa(utilidades, agua, dia(16), 60, "N", "N", "Depois");
        Db::commit(db());
    }

    void expensesOfThePeriodToTheCentavo()
    {
        FakeClock clock(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
        TfmRelDespesasQ form(db(), header);
        FiltroDespesas f;
        f.inicio = dia(10);
        f.fim = dia(15);
        // The second argument is the period text printed after "Período:".
        form.filtra(f, "10/03/2026 a 15/03/2026");
        QCOMPARE(form.QuickRep1.prepare(), 1);
        QCOMPARE(form.QuickRep1.orientation(), QPageLayout::Landscape);
        QCOMPARE(form.QuickRep1.defaultSaveFormat, SaveFormat::Pdf);
        // The four expenses due from the 10th to the 15th sum to 1234.56 + 0.1 + 100.2 + 0.2 =
        // 1335.06, that is 133506 centavos, held exactly rather than as a floating sum.
        QCOMPARE(form.total, Dinheiro::centavos(133506));
        // The expense whose group is gone prints with empty group and subgroup, unpaid rows have
        // no payment date, and the total prints without "R$" or a thousands separator.
        QCOMPARE(pdf(form.QuickRep1),
                 (QStringList{"Despesas Período: 10/03/2026 a 15/03/2026", "Motel Lua Azul", "Campinas - SP",
                              "Vencimento Grupo SubGrupo Valor Quitada Arquivo Morto Pagamento Lançamento Memorando",
                              "10/03/2026 Utilidades Luz R$ 1.234,56 Sim Não 10/03/2026 01/03/2026 Conta de luz",
                              "10/03/2026 Pessoal R$ 0,10 Não Não 01/03/2026 Vale",
                              "11/03/2026 Utilidades Água R$ 0,20 Não Não 01/03/2026 Sem estado",
                              "15/03/2026 R$ 100,20 Sim Sim 12/03/2026 01/03/2026 Grupo apagado",
                              "Registros: 4 1335,06", "Versão: 2.1.57 Página: 1/1", "Emissão: 01/04/2026 09:00:00"}
                      .join('\n')));
        const QList<Report::Row> rows = form.QuickRep1.rows("DetailBand1");
        QCOMPARE(rows.at(0).color, alternateRowColor);
        QCOMPARE(rows.at(1).color, QColor(Qt::white));

        // A start after the end: an empty report with its headers.
        TfmRelDespesasQ vazio(db(), header);
        // With the bounds reversed, no due date can match, yet one page with headers still prints.
        f.inicio = dia(15);
        f.fim = dia(10);
        vazio.filtra(f, "15/03/2026 a 10/03/2026");
        QCOMPARE(vazio.QuickRep1.prepare(), 1);
        QCOMPARE(pdf(vazio.QuickRep1),
                 (QStringList{"Despesas Período: 15/03/2026 a 10/03/2026", "Motel Lua Azul", "Campinas - SP",
                              "Vencimento Grupo SubGrupo Valor Quitada Arquivo Morto Pagamento Lançamento Memorando",
                              "Registros: 0 0", "Versão: 2.1.57 Página: 1/1", "Emissão: 01/04/2026 09:00:00"}
                      .join('\n')));
    }

    void filtersAndOrders_data()
    {
        QTest::addColumn<int>("inicio");
        QTest::addColumn<int>("fim");
        QTest::addColumn<QString>("quitada");
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<int>("grupo");    // -1: no filter; 1 Utilidades, 2 Pessoal
        QTest::addColumn<int>("subgrupo"); // -1: no filter; 0 none; 1 Luz
        QTest::addColumn<QString>("ordem");
        QTest::addColumn<QStringList>("obs");
        const QString venc = QStringLiteral("Data de vencimento");
        // Each row lists the expected memos in print order. "open" lists Antes, Vale and Depois by
        // due date 9, 10 and 16, and leaves out the null-status "Sem estado".
        QTest::newRow("one day") << 10 << 10 << "" << "" << -1 << -1 << venc << QStringList{"Conta de luz", "Vale"};
        QTest::newRow("paid") << 1 << 31 << "S" << "" << -1 << -1 << venc << QStringList{"Conta de luz", "Grupo apagado"};
        QTest::newRow("open") << 1 << 31 << "N" << "" << -1 << -1 << venc
                              << QStringList{"Antes", "Vale", "Depois"};
        QTest::newRow("archived") << 1 << 31 << "" << "S" << -1 << -1 << venc << QStringList{"Grupo apagado"};
        QTest::newRow("active paid") << 1 << 31 << "S" << "N" << -1 << -1 << venc << QStringList{"Conta de luz"};
        QTest::newRow("group") << 10 << 15 << "" << "" << 1 << -1 << venc << QStringList{"Conta de luz", "Sem estado"};
        QTest::newRow("subgroup") << 1 << 31 << "" << "" << 1 << 1 << venc << QStringList{"Conta de luz"};
        QTest::newRow("group without subgroups") << 1 << 31 << "" << "" << 2 << 0 << venc << QStringList{"Vale"};
        // The expense with no group row sorts first, then Pessoal, then Utilidades, with due date
        // ordering within Utilidades.
        QTest::newRow("by group, lost ones first") << 10 << 15 << "" << "" << -1 << -1 << "Grupo"
                                                   << QStringList{"Grupo apagado", "Vale", "Conta de luz", "Sem estado"};
        // Vale, with subgroup 0, and the expense with a missing subgroup come first, then Água
        // before Luz.
        QTest::newRow("by subgroup") << 10 << 15 << "" << "" << -1 << -1 << "Subgrupo"
                                     << QStringList{"Vale", "Grupo apagado", "Sem estado", "Conta de luz"};
        QTest::newRow("by value") << 10 << 15 << "" << "" << -1 << -1 << "Valor"
                                  << QStringList{"Vale", "Sem estado", "Grupo apagado", "Conta de luz"};
        QTest::newRow("by memo") << 10 << 15 << "" << "" << -1 << -1 << "Memorando"
                                 << QStringList{"Conta de luz", "Grupo apagado", "Sem estado", "Vale"};
        // Null payment dates come first (Vale, Sem estado), then 10/03 and 12/03.
        QTest::newRow("by payment") << 10 << 15 << "" << "" << -1 << -1 << "Data de Pagamento"
                                    << QStringList{"Vale", "Sem estado", "Conta de luz", "Grupo apagado"};
    }
    void filtersAndOrders()
    {
        QFETCH(int, inicio);
        QFETCH(int, fim);
        QFETCH(QString, quitada);
        QFETCH(QString, arquivo);
        QFETCH(int, grupo);
        QFETCH(int, subgrupo);
        QFETCH(QString, ordem);
        QFETCH(QStringList, obs);
        FiltroDespesas f;
        f.inicio = dia(inicio);
        f.fim = dia(fim);
        f.quitada = quitada;
        f.arquivoMorto = arquivo;
        // A column value of -1 leaves the optional group or subgroup unset, so there is no filter
        // on it.
        if (grupo >= 0)
            f.grupo = grupo == 1 ? utilidades : pessoal;
        if (subgrupo >= 0)
            f.subgrupo = subgrupo == 1 ? luz : 0;
        const auto &ordens = TfmRelDespesasQ::ordens();
        // The order is chosen by caption: its index in ordens. A caption not found gives
        // ordens.size(), which the next check rejects.
        f.ordem = int(std::find_if(ordens.begin(), ordens.end(), [&](const auto &o) { return o.first == ordem; })
                      - ordens.begin());
        QVERIFY(f.ordem < ordens.size());
        QCOMPARE(this->obs(f), obs);
    }

    // Defaults, the lists of groups and subgroups, "Subgrupo" checking "Grupo",
    // and a run from "&OK" that leaves the dialog open.
    void theDialogAsksAndRuns()
    {
        ScriptedDialogs dialogs;
        FakeClock clock(QDateTime(QDate(2026, 3, 10), QTime(21, 30)));
        TfmRelDespesas dialog(db());
        // Fills the dialog's defaults and its group list.
        dialog.FormShow();
        QCOMPARE(dialog.ui->Label2->text(), QStringLiteral("Despesas"));
        // Both dates default to today's date, taken from the fake clock.
        QCOMPARE(dialog.ui->edInicio->text(), QStringLiteral("10/03/2026"));
        QCOMPARE(dialog.ui->edFim->text(), QStringLiteral("10/03/2026"));
        QCOMPARE(dialog.ui->cbQuitadas->currentText(), QStringLiteral("Todas"));
        QCOMPARE(dialog.ui->cbTipo->currentText(), QStringLiteral("Todos"));
        QCOMPARE(dialog.ui->cbOrdem->currentText(), QStringLiteral("Data de vencimento"));
        QCOMPARE(dialog.ui->cbOrdem->count(), 9);
        // The group list comes first with Pessoal, which has no subgroups. Choosing index 1
        // switches to Utilidades and reloads its two subgroups, starting with Água.
        QCOMPARE(dialog.ui->dbGrupo->currentText(), QStringLiteral("Pessoal"));
        QCOMPARE(dialog.ui->dbSubGrupo->count(), 0);
        QVERIFY(!dialog.ui->dbGrupo->isEditable());
        dialog.ui->dbGrupo->setCurrentIndex(1);
        QCOMPARE(dialog.ui->dbSubGrupo->currentText(), QStringLiteral("Água"));
        QCOMPARE(dialog.ui->dbSubGrupo->count(), 2);

        FiltroDespesas f = dialog.filtro();
        QVERIFY(!f.grupo && !f.subgrupo && f.quitada.isEmpty() && f.arquivoMorto.isEmpty());
        // Checking "Subgrupo" also checks "Grupo", and unchecking it leaves "Grupo" checked. The
        // third click turns "Subgrupo" back on.
        dialog.ui->CheckBox2->click();
        QVERIFY(dialog.ui->CheckBox1->isChecked());
        dialog.ui->CheckBox2->click();
        QVERIFY(dialog.ui->CheckBox1->isChecked());
        dialog.ui->CheckBox2->click();
        // Index 0 of the paid combo gives "S" and index 1 of the type combo gives "N", as the next
        // checks show.
        dialog.ui->cbQuitadas->setCurrentIndex(0);
        dialog.ui->cbTipo->setCurrentIndex(1);
        f = dialog.filtro();
        QCOMPARE(f.grupo, std::optional<int>(utilidades));
        QCOMPARE(f.subgrupo, std::optional<int>(agua));
        QCOMPARE(f.quitada, QStringLiteral("S"));
        QCOMPARE(f.arquivoMorto, QStringLiteral("N"));
        // Pessoal is selected while "Subgrupo" stays checked, so the filter asks for subgroup 0,
        // meaning no subgroup.
        dialog.ui->dbGrupo->setCurrentIndex(0);
        QCOMPARE(dialog.filtro().subgrupo, std::optional<int>(0));

        dialog.ui->CheckBox1->setChecked(false);
        dialog.ui->CheckBox2->setChecked(false);
        dialog.ui->cbQuitadas->setCurrentIndex(2);
        dialog.ui->cbTipo->setCurrentIndex(2);
        dialog.ui->edFim->setDate(dia(15));
        QString texto;
        // Registers a handler for the next preview. It reads page 0 and closes the preview, which
        // lets the OK click return.
        whenModal<ReportPreview>([&](ReportPreview *p) {
            texto = p->document().pageText(0);
            p->ui->closeButton->click();
        });
        dialog.ui->btOK->click();
        // The dates 10 to 15 with every other filter off give the same four records as the first
        // test.
        QVERIFY2(texto.contains("10/03/2026 a 15/03/2026") && texto.contains("Registros: 4"), qPrintable(texto));
        QVERIFY_DIALOGS(dialogs);
    }

    // A database error gives the error box and no report; the dialog stays usable.
    void aDatabaseErrorLeavesTheDialogOpen()
    {
        ScriptedDialogs dialogs;
        TfmRelDespesas dialog(db());
        dialog.FormShow();
        Db::rollback(db()); // ends the read of the lists, whose open transaction holds the table
        // The second connection renames the subgroup table away under the dialog, so the next run
        // fails with the expected message.
        Db::exec(m_db->second(), "rename table tbsubgrupodespesa to tbsubgrupodespesa_fora");
        dialogs.expectPrefix("Table '" + m_db->name() + ".tbsubgrupodespesa' doesn't exist");
        bool previa = false;
        {
            // The watch ends before the second run, so only that run's own watch
            // can answer its preview (a loaded machine let this one take it).
            ModalWatch<ReportPreview> vigia([&](ReportPreview *p) {
                previa = true;
                p->ui->closeButton->click();
            });
            dialog.actOKExecute();
        }
        // With the table restored, the error did not break the dialog, and the next run must reach
        // the preview.
        Db::exec(m_db->second(), "rename table tbsubgrupodespesa_fora to tbsubgrupodespesa");
        QVERIFY(!previa);
        QVERIFY_DIALOGS(dialogs);
        whenModal<ReportPreview>([&](ReportPreview *p) {
            previa = true;
            p->ui->closeButton->click();
        });
        dialog.actOKExecute();
        QVERIFY(previa);
    }

    // On the data module's connection, a lost server is the server away: said
    // once, and the program reconnects at the next action.
    void aLostConnectionIsTheServerAway()
    {
        QTemporaryDir home;
        // The settings file written next is placed under MOTEL_HOME for the logged-in data module.
        qputenv("MOTEL_HOME", home.path().toLocal8Bit());
        m_db->writeSettings(home.filePath("sistema.ini"));
        auto dm = loggedIn(Login::Program::Administracao);
        dm->IntervaloReconexao = 0;
        TfmRelDespesas dialog(dm->ConexaoBD());
        dialog.FormShow();
        // The second connection kills the data module's own server connection, whose id is read
        // through that same connection.
        Db::exec(m_db->second(),
                 "KILL CONNECTION " + Db::scalar(dm->ConexaoBD(), "SELECT CONNECTION_ID()").toString());
        ScriptedDialogs dialogs;
        dialogs.expectPrefix(QStringLiteral("Sem conexão com o servidor de banco de dados"));
        dialog.actOKExecute();
        QVERIFY_DIALOGS(dialogs);
        // After the one message the module reports the server as away, and reconecta succeeds.
        QVERIFY(dm->servidorAusente());
        QVERIFY(dm->reconecta());
    }
};

QTEST_MAIN(TestRelDespesas)
#include "tst_fmreldespesasq.moc"
