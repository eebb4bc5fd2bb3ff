/*
 * Drives the front desk's TfmMain window through its bill page. It uses clicks and keys on the
 * real widgets, direct calls of its slots, and timer ticks fired by hand. window() logs in, fixes
 * the price mode, tolerance and current time on the data module, and stops the window's timers, so
 * only the test decides when Timer4 refreshes the occupied list. A second connection plays another
 * station that changes rooms under an open bill, and reads back what was committed.
 * ScriptedDialogs scripts the boxes a click raises, and QVERIFY_DIALOGS checks them afterwards.
 */
#include "dados.h"
#include "database.h"
#include "doorboard.h"
#include "fakeclock.h"
#include "firetimer.h"
#include "fmmain.h"
#include "fmobservacao.h"
#include "inifile.h"
#include "loggedin.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "ui_fmmain.h"
#include "ui_fmobservacao.h"

#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using operacao::TfmMain;

namespace {
const QDateTime agora(QDate(2026, 5, 4), QTime(16, 0));
const QString descontoHospede = "Deseja usar o desconto pré cadastrado para o hospede?";
const QString renovar = "Atenção\rRenovar data de Saída ?";
const QString pernoite = "Cobrar como pernoite?";
const QString tipoHospede = "Deseja usar o percentual de desconto do cadastro de hóspedes?";
// The box texts the scripts expect, compared as written.
const QString monitor = "Exibir esta conta no monitor externo?";
} // namespace

// The bill page of the front desk's window: the click, the panel, the exits
// and the switch to counter sales.
class TestBillWindow : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<TestDb> m_db;
    // Kept so cleanup can drop the logged-in data module after each test.
    std::unique_ptr<TdmDados> m_dm;
    QSqlDatabase db() { return m_db->db(); }

    // Each call logs in anew and replaces m_dm, so the values set here apply to the window it
    // returns.
    std::unique_ptr<TfmMain> window()
    {
        m_dm = loggedIn(Login::Program::Operacao, "ANA");
        m_dm->leParametros();
        m_dm->TabelaPrecos = "03";
        m_dm->TempoTolerancia = 15;
        m_dm->DataHoraAtual = agora;
        auto w = std::make_unique<TfmMain>();
        // With every window timer stopped, list refreshes happen only through Timer4Timer or
        // fireOnce.
        for (QTimer *t : w->timers())
            t->stop();
        // Starts on the bill page; leaving it clears the panel, as
        // clickShowsTheBillAndLocksTheList checks.
        w->ui->TabbedNotebook1->setCurrentWidget(w->ui->TabSheet2);
        return w;
    }
    int room(const QString &numero, const QString &observacao = {})
    {
        // Entered two hours before agora, with no exit time and no advance, so every bill here
        // runs 02:00.
        Db::exec(db(), "insert into aptos (numero, descricao, classificacao, situacao, datahora_e, observacao, usarporta, "
                       "adiantamento) values (:n, 'Suíte', '00001', '1', :e, :o, -1, 0)",
                 {{"n", numero}, {"e", agora.addSecs(-7200)}, {"o", observacao}});
        Db::commit(db());
        return Db::scalar(db(), "select codigo from aptos where numero = :n", {{"n", numero}}).toInt();
    }

private slots:
    void initTestCase()
    {
        // Both variables point at the temporary directory that holds the sistema.ini written next.
        qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
        qputenv("MOTEL_DRIVE_C", m_home.path().toLocal8Bit());
        m_db = std::make_unique<TestDb>("billwindow");
        m_db->writeSettings(m_home.filePath("sistema.ini"));
        QFile f(m_home.filePath("sistema.ini"));
        QVERIFY(f.open(QIODevice::Append));
        // Switches off the monitor question and the door settings for every window these tests
        // open.
        f.write("\n[CONFIG]\nMostraPergMonitorExterno=0\nCOMUNICAPORTA=0\nUSARCONTROLEDEPORTAS=0\n");
    }
    void init()
    {
        m_db->truncate({"aptos", "classif", "precos", "consumo", "tconsumo", "anormal"});
        // tmovaptos is reset, not truncated: an empty numero with situacao 0 means nothing on the
        // monitor.
        Db::exec(db(), "update tmovaptos set numero = '', situacao = 0");
        Db::exec(db(), "insert into classif (codigo, descricao) values ('00001', 'Luxo')");
        // Only day code 2 has a price: 100 for 2 hours, which each 2-hour bill here shows as
        // 100,00.
        Db::exec(db(), "insert into precos (cod_class, diasemana, qtdHora, valor) values ('00001', '2', 2, 100)");
        Db::commit(db());
    }
    // Drops the data module so the next window() logs in fresh.
    void cleanup() { m_dm.reset(); }

    void clickShowsTheBillAndLocksTheList()
    {
        FakeClock clock(agora);
        // Room 01 carries an observation, which the click shows in its own window.
        const int c = room("01", "Cliente pediu toalhas");
        room("02");
        auto w = window();
        w->AtualizaOcupados();
        QVERIFY(w->qyOcupados().locate("codigo", c));
        ScriptedDialogs d;
        // Set before the click; it still reads 20 after the panel is cleared at the end.
        w->ui->Edit1->setText("20");
        Db::exec(db(), "insert into consumo (numero, produto, descricao, quantidade, valor) values (:n, 1, 'Água', 1, 50)",
                 {{"n", c}});
        Db::commit(db());
        QTest::mouseClick(w->ui->buFecharconta, Qt::LeftButton);
        QVERIFY_DIALOGS(d);
        QCOMPARE(w->ui->edHorasGastas->text(), QString("02:00"));
        QCOMPARE(w->ui->edValHosp->text(), QString("100,00"));
        QCOMPARE(w->ui->edConsumo->text(), QString("40,00"));
        // The total is lodging 100,00 plus consumption 40,00.
        QCOMPARE(w->ui->edTotal->text(), QString("140,00"));
        QVERIFY(w->ui->buImprec->isEnabled());
        QVERIFY(w->ui->buSair->isEnabled());
        // GroupBox5 disabled: the occupied list is locked while a bill stands.
        QVERIFY(!w->ui->GroupBox5->isEnabled());
        // The renewed exit time, committed, is in the list.
        QCOMPARE(w->qyOcupados().value("datahora_s").toDateTime(), agora);
        // The observation stands over the desk without stopping the bill.
        auto obs = w->findChildren<operacao::TfmObservacao *>();
        QCOMPARE(obs.size(), 1);
        QVERIFY(obs.first()->isVisible() && !obs.first()->isModal());
        QCOMPARE(obs.first()->ui->Label2->text(), QString("Cliente pediu toalhas"));
        const bool titulo = obs.first()->ui->Label1->isVisible();
        // Each Timer1Timer call flips the title's visibility.
        obs.first()->Timer1Timer();
        QCOMPARE(obs.first()->ui->Label1->isVisible(), !titulo);
        QTest::mouseClick(obs.first()->ui->BitBtn1, Qt::LeftButton);
        // QTRY waits, as the observation window is removed only once the event loop runs.
        QTRY_COMPARE(w->findChildren<operacao::TfmObservacao *>().size(), 0);

        // Typing a percent clears the amount; leaving it works the total out.
        w->ui->edPercDesc->setFocus();
        w->ui->edPercDesc->selectAll();
        QTest::keyClicks(w->ui->edPercDesc, "10");
        // Typing alone zeroes the amount; Return works it out. For example, 10% of the 100,00
        // lodging is 10,00, and 140,00 - 10,00 = 130,00.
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
        // The first two rows take room 01 out of the occupied list; the third changes only room
        // 02.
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
        // No box is scripted: a room without guest or exit time is billed with no questions.
        w->buFecharcontaClick();
        QVERIFY(w->ui->buSair->isEnabled());
        QCOMPARE(w->ui->lbStatus->text(), QString());
        Db::exec(m_db->second(), outraEstacao);
        Db::commit(m_db->second());
        // One refresh of the occupied list; a bill whose room left it is cleared, and the status
        // line names the room.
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

    // Room 05 chosen and a discount typed for it; another station ends the stay (and
    // the door opens a new one in the room) and the board's timer refreshes the list:
    // "Fechar Conta" bills no other room and no new stay, and says why.
    void billGoesOnlyToTheChosenStay_data()
    {
        QTest::addColumn<bool>("novaEstadia");
        QTest::addColumn<bool>("tique"); // the board's tick read the new stay
        QTest::newRow("stay ended") << false << true;
        QTest::newRow("stay ended and a new one began") << true << true;
        QTest::newRow("a new stay the list has not read yet") << true << false;
    }
    void billGoesOnlyToTheChosenStay()
    {
        QFETCH(bool, novaEstadia);
        QFETCH(bool, tique);
        FakeClock clock(agora);
        room("01");
        const int c = room("05");
        room("06");
        auto w = window();
        w->AtualizaOcupados();
        QVERIFY(w->qyOcupados().locate("codigo", c));
        ScriptedDialogs d;
        w->ui->edPercDesc->selectAll();
        // A 50 percent discount typed while room 05 is chosen, before anything changes.
        QTest::keyClicks(w->ui->edPercDesc, "50");
        QTest::keyClick(w->ui->edPercDesc, Qt::Key_Return);
        QSqlDatabase outra = m_db->second();
        // Another station ends room 05's stay, leaving an exit time, and commits.
        Db::exec(outra, "update aptos set situacao = '2', datahora_e = null, datahora_s = :s where codigo = :c",
                 {{"s", agora.addSecs(-600)}, {"c", c}});
        Db::commit(outra);
        if (tique) {
            fireOnce(w->Timer4);
            // The discount typed for room 05 goes with its stay, and the status line says so.
            QCOMPARE(w->ui->edPercDesc->text(), QString("0"));
            QCOMPARE(w->ui->lbStatus->text(), QString("Conta da UH 05 limpa: UH liberada"));
        }
        const QDateTime nova = agora.addSecs(-300);
        if (novaEstadia) {
            // The same room gets a new stay, entered 5 minutes before agora. Without a tick, the
            // list still shows the old one.
            Db::exec(outra, "update aptos set situacao = '1', datahora_e = :e, datahora_s = null where codigo = :c",
                     {{"e", nova}, {"c", c}});
            Db::commit(outra);
            if (tique)
                fireOnce(w->Timer4);
        }
        // In every row the click refuses, as the room no longer holds the stay that was chosen.
        d.expect("UH não está mais ocupado com esta hospedagem!");
        QTest::mouseClick(w->ui->buFecharconta, Qt::LeftButton);
        QVERIFY_DIALOGS(d);
        QVERIFY(!w->ui->buSair->isEnabled());
        QVERIFY(!w->conta().quarto);
        QCOMPARE(w->ui->edTotal->text(), QString("0,00"));
        // Nothing renewed, nothing handed to the guest's monitor.
        Db::commit(outra);
        // No occupied room has an exit time, so nothing was renewed. An empty tconsumo and
        // tmovaptos reading "|0" (numero '' and situacao 0) show nothing reached the monitor.
        QCOMPARE(Db::scalar(outra, "select count(*) from aptos where datahora_s is not null and situacao = '1'").toInt(), 0);
        QCOMPARE(Db::scalar(outra, "select count(*) from tconsumo").toInt(), 0);
        QCOMPARE(Db::scalar(outra, "select concat(numero, '|', situacao) from tmovaptos").toString(), QString("|0"));
        // Ends the read so later reads on this connection see new commits.
        Db::commit(outra);
        // Once the list has read the new stay, room 01, chosen next, is billed
        // without the discount typed for room 05.
        fireOnce(w->Timer4);
        // After the tick no row is current and the percent is back at 0, so a room must be chosen
        // again.
        QCOMPARE(w->qyOcupados().current(), -1);
        QCOMPARE(w->ui->edPercDesc->text(), QString("0"));
        QVERIFY(w->qyOcupados().locate("numero", "01"));
        QTest::mouseClick(w->ui->buFecharconta, Qt::LeftButton);
        QVERIFY_DIALOGS(d);
        QCOMPARE(w->conta().quarto->numero, QString("01"));
        QCOMPARE(w->ui->edTotal->text(), QString("100,00"));
    }

    // Another station closes the stay while one of the bill's questions is open,
    // and the board's tick sees the room leave the list: nothing reaches the
    // guest's monitor, the room keeps what that station wrote, and the box says why.
    void stayClosedWhileAQuestionIsOpen_data()
    {
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<int>("resposta"); // to the renewal
        const QStringList perguntas{descontoHospede, renovar, pernoite, tipoHospede, monitor};
        for (const QString &p : perguntas)
            for (const int r : {int(Dialogs::Yes), int(Dialogs::No)})
                if (p != descontoHospede || r == Dialogs::Yes)
                    QTest::addRow("%s, exit %s", qPrintable(QString(p).replace('\r', ' ')),
                                  r == Dialogs::Yes ? "renewed" : "kept")
                        << p << r;
    }
    void stayClosedWhileAQuestionIsOpen()
    {
        QFETCH(QString, pergunta);
        QFETCH(int, resposta);
        FakeClock clock(agora);
        const int c = room("01");
        room("02");
        const QDateTime porta = agora.addSecs(-600), fechou = agora.addSecs(-60);
        // Guest 7, tipohosp '10', entered 5 hours ago with the door's exit 10 minutes ago, so the
        // discount, renewal and guest-type questions all come up.
        Db::exec(db(), "update aptos set datahora_e = :e, datahora_s = :s, idhospede = 7, tipohosp = '10' where codigo = :c",
                 {{"e", agora.addSecs(-5 * 3600)}, {"s", porta}, {"c", c}});
        // Another bill, numero 99, stands on the monitor; the refused click must leave tmovaptos
        // and tconsumo as they are.
        Db::exec(db(), "update tmovaptos set numero = '99', total_conta = 7, situacao = 1");
        Db::exec(db(), "insert into tconsumo (numero, codigo, descricao, quantidade, valor) values (99, '1', 'na tela', 1, 7)");
        Db::commit(db());
        IniFile ini(m_home.filePath("sistema.ini"));
        ini.writeBool("CONFIG", "MostraPergMonitorExterno", true);
        // The scope guard turns the monitor question off again even when a failing check returns
        // early.
        const auto volta = qScopeGuard([&ini] { ini.writeBool("CONFIG", "MostraPergMonitorExterno", false); });
        auto w = window();
        m_dm->TabelaPrecos = "02"; // asks whether to charge an overnight stay
        w->AtualizaOcupados();
        QVERIFY(w->qyOcupados().locate("codigo", c));

        ScriptedDialogs d;
        d.when = pergunta;
        // Another station closes the stay, sets tmovaptos situacao to 2 and commits. The board's
        // tick then runs while the box is still open.
        d.meanwhile = [&] {
            QSqlDatabase outra = m_db->second();
            Db::exec(outra, "update aptos set situacao = '2', datahora_e = null, datahora_s = :s, idhospede = 0, "
                            "tipohosp = '' where codigo = :c",
                     {{"s", fechou}, {"c", c}});
            Db::exec(outra, "update tmovaptos set situacao = 2");
            Db::commit(outra);
            w->Timer4Timer();
        };
        d.expect(descontoHospede, Dialogs::No).expect(renovar, resposta);
        // Closed at the discount or renewal box, the click stops after the renewal. Closed at a
        // later box, all the remaining questions are still asked first.
        if (pergunta != descontoHospede && pergunta != renovar)
            d.expect(pernoite, Dialogs::No).expect(tipoHospede, Dialogs::No).expect(monitor, Dialogs::Yes);
        // Every row ends with this refusal box.
        d.expect("Conta já encerrada ou alterada. Refaça a conta.");
        w->buFecharcontaClick();
        QVERIFY_DIALOGS(d);

        QSqlDatabase outra = m_db->second();
        Db::commit(outra);
        QSqlQuery t = Db::exec(outra, "select numero, cast(total_conta as double), situacao from tmovaptos");
        QVERIFY(t.next());
        // tmovaptos keeps the other bill (99, 7,00) and the situacao the other station wrote.
        QCOMPARE(t.value(0).toString(), QString("99"));
        QCOMPARE(t.value(1).toDouble(), 7.0);
        QCOMPARE(t.value(2).toInt(), 2);
        QCOMPARE(Db::scalar(outra, "select group_concat(descricao) from tconsumo").toString(), QString("na tela"));
        // The exit is the other station's, not a renewal to agora.
        QCOMPARE(Db::scalar(outra, "select datahora_s from aptos where codigo = :c", {{"c", c}}).toDateTime(), fechou);
        // The bill was not cleared under the click: the box said why, and no bill stands.
        QCOMPARE(w->ui->lbStatus->text(), QString());
        QVERIFY(!w->ui->buSair->isEnabled());
        QVERIFY(!w->conta().quarto);
    }

    // A second bill of a room refused because its stay was closed meanwhile: the
    // first bill, back in the panel, is cleared as soon as the click ends.
    void refusedBillOfAStayThatLeftIsCleared()
    {
        FakeClock clock(agora);
        const int c = room("01");
        auto w = window();
        w->AtualizaOcupados();
        QVERIFY(w->qyOcupados().locate("codigo", c));
        ScriptedDialogs d;
        // A first bill of room 01 stands in the panel before the second click.
        w->buFecharcontaClick();
        QVERIFY(w->ui->buSair->isEnabled());
        d.when = renovar;
        d.meanwhile = [&] {
            Db::exec(m_db->second(), "update aptos set situacao = '2' where codigo = :c", {{"c", c}});
            Db::commit(m_db->second());
            w->Timer4Timer();
            QVERIFY(w->ui->buSair->isEnabled()); // not under the click
        };
        // Yes to the renewal, then refusal, because the stay was closed under the box.
        d.expect(renovar, Dialogs::Yes).expect("Conta já encerrada ou alterada. Refaça a conta.");
        w->buFecharcontaClick();
        QVERIFY_DIALOGS(d);
        QVERIFY(!w->ui->buSair->isEnabled());
        QVERIFY(!w->conta().quarto);
        QCOMPARE(w->ui->edTotal->text(), QString("0,00"));
        // Once the click ends, the clearing the tick found runs, and the status line names the
        // room.
        QCOMPARE(w->ui->lbStatus->text(), QString("Conta da UH 01 limpa: UH liberada"));
    }

    void counterSaleSwitchFollowsTheGrid()
    {
        FakeClock clock(agora);
        const int c = room("01");
        // One line for the room and one for the counter sale, which is numero 0.
        Db::exec(db(), "insert into consumo (numero, produto, descricao, quantidade, valor) values "
                       "(:n, 1, 'Do quarto', 1, 50), (0, 2, 'Balcão', 2, 8.5)",
                 {{"n", c}});
        Db::commit(db());
        auto w = window();
        w->AtualizaOcupados();
        w->AtualizaConsumo();
        // The grid shows only the current room's line.
        QCOMPARE(w->qyConsumo().count(), 1);
        ScriptedDialogs d;
        QTest::mouseClick(w->ui->buFecharconta, Qt::LeftButton);
        QVERIFY(w->ui->buSair->isEnabled());

        // Switching to counter sales drops the room bill, retitles the group box, disables
        // edFiadorec and shows the counter lines.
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
        // The total is the line's valor 8,50, not multiplied by its quantity 2.
        QCOMPARE(w->ui->edTotal->text(), QString("8,50"));
        QVERIFY(w->ui->buSair->isEnabled());

        // Back to rooms: the title and grid return to the room, and the counter bill is dropped.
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
        // Class 00001 gives 10 points a visit and sets a courtesy at 50.
        Db::exec(db(), "update classif set pontuacaoporvisita = 10, pontuacaocortesia = 50");
        // Two rows of 30 available sum to 60, shown in DBText2 against the 50 in DBText3.
        Db::exec(db(), "insert into vippontuacao (idhospede, pontuacao, pontuacaodisponivel) values (7, 30, 30), (7, 30, 30)");
        const int c = room("01");
        Db::exec(db(), "update aptos set idhospede = 7 where codigo = :c", {{"c", c}});
        Db::commit(db());
        IniFile(m_home.filePath("sistema.ini")).writeBool("CONFIG", "VIP", true);
        auto w = window();
        // VIP was just written to the file, so the window's settings reread it.
        w->config().leVIP();
        w->qyOcupados().tag = 0;
        w->AtualizaOcupados();
        // Fills the courtesy box for the current row, enabling btCortesia as 60 reaches 50.
        w->dsqyOcupadosDataChange();
        QVERIFY(w->ui->gbCortesia->isEnabled());
        QCOMPARE(w->ui->DBText2->text(), QString("60"));
        QCOMPARE(w->ui->DBText3->text(), QString("50"));
        QVERIFY(w->ui->btCortesia->isEnabled());
        QTest::mouseClick(w->ui->btCortesia, Qt::LeftButton);
        QVERIFY(!w->ui->btCortesia->isEnabled());
        // Run once by hand; Label39 then reads CORTESIA.
        w->tmAPAGARTimer();
        QCOMPARE(w->ui->Label39->text(), QString("CORTESIA"));
        ScriptedDialogs d;
        d.expect("Deseja usar o desconto pré cadastrado para o hospede?", Dialogs::No);
        QTest::mouseClick(w->ui->buFecharconta, Qt::LeftButton);
        QVERIFY_DIALOGS(d);
        // No lodging and no consumption leave a total of 0,00.
        QCOMPARE(w->ui->edValHosp->text(), QString("0,00"));
        QCOMPARE(w->ui->edTotal->text(), QString("0,00"));
        IniFile(m_home.filePath("sistema.ini")).writeBool("CONFIG", "VIP", false);
    }
};

// Widgets are created, so the tests need a full QApplication.
QTEST_MAIN(TestBillWindow)
#include "tst_billwindow.moc"
