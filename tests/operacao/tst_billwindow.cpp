#include "dados.h"
#include "database.h"
#include "doorboard.h"
#include "fakeclock.h"
#include "fmmain.h"
#include "fmobservacao.h"
#include "inifile.h"
#include "loggedin.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "ui_fmmain.h"
#include "ui_fmobservacao.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using operacao::TfmMain;

namespace {
const QDateTime agora(QDate(2026, 5, 4), QTime(16, 0));
}

// The bill page of the front desk's window: the click, the panel, the exits
// and the switch to counter sales.
class TestBillWindow : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TdmDados> m_dm;
    QSqlDatabase db() { return m_db->db(); }

    std::unique_ptr<TfmMain> window()
    {
        m_dm = loggedIn(Login::Program::Operacao, "ANA");
        m_dm->leParametros();
        m_dm->TabelaPrecos = "03";
        m_dm->TempoTolerancia = 15;
        m_dm->DataHoraAtual = agora;
        auto w = std::make_unique<TfmMain>();
        for (QTimer *t : w->timers())
            t->stop();
        w->ui->TabbedNotebook1->setCurrentWidget(w->ui->TabSheet2);
        return w;
    }
    int room(const QString &numero, const QString &observacao = {})
    {
        Db::exec(db(), "insert into aptos (numero, descricao, classificacao, situacao, datahora_e, observacao, usarporta, "
                       "adiantamento) values (:n, 'Suíte', '00001', '1', :e, :o, -1, 0)",
                 {{"n", numero}, {"e", agora.addSecs(-7200)}, {"o", observacao}});
        Db::commit(db());
        return Db::scalar(db(), "select codigo from aptos where numero = :n", {{"n", numero}}).toInt();
    }

private slots:
    void initTestCase()
    {
        qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
        qputenv("MOTEL_DRIVE_C", m_home.path().toLocal8Bit());
        m_db = std::make_unique<TestDb>("billwindow");
        m_db->writeSettings(m_home.filePath("sistema.ini"));
        QFile f(m_home.filePath("sistema.ini"));
        QVERIFY(f.open(QIODevice::Append));
        f.write("\n[CONFIG]\nMostraPergMonitorExterno=0\nCOMUNICAPORTA=0\nUSARCONTROLEDEPORTAS=0\n");
    }
    void init()
    {
        m_db->truncate({"aptos", "classif", "precos", "consumo", "tconsumo", "anormal"});
        Db::exec(db(), "insert into classif (codigo, descricao) values ('00001', 'Luxo')");
        Db::exec(db(), "insert into precos (cod_class, diasemana, qtdHora, valor) values ('00001', '2', 2, 100)");
        Db::commit(db());
    }
    void cleanup() { m_dm.reset(); }

    void clickShowsTheBillAndLocksTheList()
    {
        FakeClock clock(agora);
        const int c = room("01", "Cliente pediu toalhas");
        room("02");
        auto w = window();
        w->AtualizaOcupados();
        QVERIFY(w->qyOcupados().locate("codigo", c));
        ScriptedDialogs d;
        w->ui->Edit1->setText("20");
        Db::exec(db(), "insert into consumo (numero, produto, descricao, quantidade, valor) values (:n, 1, 'Água', 1, 50)",
                 {{"n", c}});
        Db::commit(db());
        QTest::mouseClick(w->ui->buFecharconta, Qt::LeftButton);
        QVERIFY_DIALOGS(d);
        QCOMPARE(w->ui->edHorasGastas->text(), QString("02:00"));
        QCOMPARE(w->ui->edValHosp->text(), QString("100,00"));
        QCOMPARE(w->ui->edConsumo->text(), QString("40,00"));
        QCOMPARE(w->ui->edTotal->text(), QString("140,00"));
        QVERIFY(w->ui->buImprec->isEnabled());
        QVERIFY(w->ui->buSair->isEnabled());
        QVERIFY(!w->ui->GroupBox5->isEnabled());
        // The renewed exit time, committed, is in the list.
        QCOMPARE(w->qyOcupados().value("datahora_s").toDateTime(), agora);
        // The observation stands over the desk without stopping the bill.
        auto obs = w->findChildren<operacao::TfmObservacao *>();
        QCOMPARE(obs.size(), 1);
        QVERIFY(obs.first()->isVisible() && !obs.first()->isModal());
        QCOMPARE(obs.first()->ui->Label2->text(), QString("Cliente pediu toalhas"));
        const bool titulo = obs.first()->ui->Label1->isVisible();
        obs.first()->Timer1Timer();
        QCOMPARE(obs.first()->ui->Label1->isVisible(), !titulo);
        QTest::mouseClick(obs.first()->ui->BitBtn1, Qt::LeftButton);
        QTRY_COMPARE(w->findChildren<operacao::TfmObservacao *>().size(), 0);

        // Typing a percent clears the amount; leaving it works the total out.
        w->ui->edPercDesc->setFocus();
        w->ui->edPercDesc->selectAll();
        QTest::keyClicks(w->ui->edPercDesc, "10");
        QCOMPARE(w->ui->edValDesc->text(), QString("0,00"));
        QTest::keyClick(w->ui->edPercDesc, Qt::Key_Return);
        QCOMPARE(w->ui->edValDesc->text(), QString("10,00"));
        QCOMPARE(w->ui->edTotal->text(), QString("130,00"));
        // A refused discount: the error box, and the panel as it was.
        d.expectPrefix("Desconto inválido");
        w->ui->edPercDesc->selectAll();
        QTest::keyClicks(w->ui->edPercDesc, "150");
        QTest::keyClick(w->ui->edPercDesc, Qt::Key_Return);
        QVERIFY_DIALOGS(d);
        QCOMPARE(w->ui->edPercDesc->text(), QString("10"));
        QCOMPARE(w->ui->edTotal->text(), QString("130,00"));

        // A double click carries the total into the cash edit.
        QTest::mouseDClick(w->ui->edDinheiro, Qt::LeftButton);
        QCOMPARE(w->ui->edDinheiro->text(), QString("130,00"));

        // Another page clears the panel and frees the list.
        w->ui->TabbedNotebook1->setCurrentWidget(w->ui->TabSheet1);
        QVERIFY(!w->ui->buSair->isEnabled());
        QVERIFY(w->ui->GroupBox5->isEnabled());
        QCOMPARE(w->ui->edTotal->text(), QString("0,00"));
        QCOMPARE(w->ui->Edit1->text(), QString("20"));
        QVERIFY_DIALOGS(d);
    }

    // A bill whose stay leaves the occupied list (its door, another station) is
    // cleared, and the status bar says why; a change of another room keeps it.
    void billOfAStayThatLeftTheListIsCleared_data()
    {
        QTest::addColumn<QString>("outraEstacao");
        QTest::addColumn<bool>("limpa");
        QTest::newRow("released by its door") << "update aptos set situacao = '0', datahora_e = null where numero = '01'"
                                              << true;
        QTest::newRow("closed on another station") << "update aptos set situacao = '2' where numero = '01'" << true;
        QTest::newRow("another room released") << "update aptos set situacao = '0' where numero = '02'" << false;
    }
    void billOfAStayThatLeftTheListIsCleared()
    {
        QFETCH(QString, outraEstacao);
        QFETCH(bool, limpa);
        FakeClock clock(agora);
        const int c = room("01");
        room("02");
        auto w = window();
        w->AtualizaOcupados();
        QVERIFY(w->qyOcupados().locate("codigo", c));
        ScriptedDialogs d;
        w->buFecharcontaClick();
        QVERIFY(w->ui->buSair->isEnabled());
        QCOMPARE(w->ui->lbStatus->text(), QString());
        Db::exec(m_db->second(), outraEstacao);
        Db::commit(m_db->second());
        w->Timer4Timer();
        QVERIFY_DIALOGS(d);
        QCOMPARE(w->ui->buSair->isEnabled(), !limpa);
        QCOMPARE(w->ui->buImprec->isEnabled(), !limpa);
        QCOMPARE(w->ui->GroupBox5->isEnabled(), limpa);
        QCOMPARE(w->ui->edTotal->text(), limpa ? QString("0,00") : QString("100,00"));
        QCOMPARE(w->conta().quarto.has_value(), !limpa);
        QCOMPARE(w->ui->lbStatus->text(), limpa ? QString("Conta da UH 01 limpa: UH liberada") : QString());
        // The next bill takes the message away.
        if (limpa) {
            QVERIFY(w->qyOcupados().locate("numero", "02"));
            w->buFecharcontaClick();
            QCOMPARE(w->ui->lbStatus->text(), QString());
        }
    }

    void counterSaleSwitchFollowsTheGrid()
    {
        FakeClock clock(agora);
        const int c = room("01");
        Db::exec(db(), "insert into consumo (numero, produto, descricao, quantidade, valor) values "
                       "(:n, 1, 'Do quarto', 1, 50), (0, 2, 'Balcão', 2, 8.5)",
                 {{"n", c}});
        Db::commit(db());
        auto w = window();
        w->AtualizaOcupados();
        w->AtualizaConsumo();
        QCOMPARE(w->qyConsumo().count(), 1);
        ScriptedDialogs d;
        QTest::mouseClick(w->ui->buFecharconta, Qt::LeftButton);
        QVERIFY(w->ui->buSair->isEnabled());

        w->ui->rbSoConsumo->click();
        QVERIFY(!w->ui->buSair->isEnabled());
        QCOMPARE(w->ui->GroupBox7->title(), QString("SOMENTE CONSUMO"));
        QVERIFY(!w->ui->edFiadorec->isEnabled());
        QCOMPARE(w->qyConsumo().count(), 1);
        QCOMPARE(w->qyConsumo().value("descricao").toString(), QString("Balcão"));
        // The occupied list moving does not take the grid back to the room.
        w->AtualizaOcupados();
        QCOMPARE(w->qyConsumo().value("descricao").toString(), QString("Balcão"));
        QTest::mouseClick(w->ui->buFecharconta, Qt::LeftButton);
        QCOMPARE(w->ui->edTotal->text(), QString("8,50"));
        QVERIFY(w->ui->buSair->isEnabled());

        w->ui->rbAptos->click();
        QCOMPARE(w->ui->GroupBox7->title(), QString("Consumo (UH)"));
        QCOMPARE(w->qyConsumo().value("descricao").toString(), QString("Do quarto"));
        QVERIFY(!w->ui->buSair->isEnabled());
        QVERIFY_DIALOGS(d);
    }

    // A guest with enough points: the panel offers the courtesy, and the bill of
    // that room charges no lodging.
    void pointsCourtesyThroughThePanel()
    {
        FakeClock clock(agora);
        Db::exec(db(), "update classif set pontuacaoporvisita = 10, pontuacaocortesia = 50");
        Db::exec(db(), "insert into vippontuacao (idhospede, pontuacao, pontuacaodisponivel) values (7, 30, 30), (7, 30, 30)");
        const int c = room("01");
        Db::exec(db(), "update aptos set idhospede = 7 where codigo = :c", {{"c", c}});
        Db::commit(db());
        IniFile(m_home.filePath("sistema.ini")).writeBool("CONFIG", "VIP", true);
        auto w = window();
        w->config().leVIP();
        w->qyOcupados().tag = 0;
        w->AtualizaOcupados();
        w->dsqyOcupadosDataChange();
        QVERIFY(w->ui->gbCortesia->isEnabled());
        QCOMPARE(w->ui->DBText2->text(), QString("60"));
        QCOMPARE(w->ui->DBText3->text(), QString("50"));
        QVERIFY(w->ui->btCortesia->isEnabled());
        QTest::mouseClick(w->ui->btCortesia, Qt::LeftButton);
        QVERIFY(!w->ui->btCortesia->isEnabled());
        w->tmAPAGARTimer();
        QCOMPARE(w->ui->Label39->text(), QString("CORTESIA"));
        ScriptedDialogs d;
        d.expect("Deseja usar o desconto pré cadastrado para o hospede?", Dialogs::No);
        QTest::mouseClick(w->ui->buFecharconta, Qt::LeftButton);
        QVERIFY_DIALOGS(d);
        QCOMPARE(w->ui->edValHosp->text(), QString("0,00"));
        QCOMPARE(w->ui->edTotal->text(), QString("0,00"));
        IniFile(m_home.filePath("sistema.ini")).writeBool("CONFIG", "VIP", false);
    }
};

QTEST_MAIN(TestBillWindow)
#include "tst_billwindow.moc"
