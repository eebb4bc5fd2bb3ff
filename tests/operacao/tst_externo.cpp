/*
 * These tests drive the main window's Timer2 handler by hand against a test database, checking the
 * external monitor page, the heartbeat it shares with a bill monitor, and the wake-up alarm pass.
 * The window helper writes a fresh settings file, logs in and builds the window with all its
 * timers stopped, so a tick runs only when a test calls Timer2Timer or fires Timer2. Rooms are
 * inserted and committed through room(), and campo() reads the committed values back on a second
 * connection. Alarmes answers each modal alarm window and records what it showed. FakeClock and
 * DataHoraAtual fix the time that each pass compares calls against.
 */
#include "dados.h"
#include "database.h"
#include "deskfixture.h"
#include "despertador.h"
#include "fakeclock.h"
#include "fmdesperta.h"
#include "firetimer.h"
#include "fmmain.h"
#include "fmshowdesp.h"
#include "loggedin.h"
#include "modal.h"
#include "scripteddialogs.h"
#include "sessioncommands.h"
#include "testdb.h"
#include "ui_fmdesperta.h"
#include "ui_fmmain.h"
#include "ui_fmshowdesp.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using operacao::TfmDesperta;
using operacao::TfmMain;
using operacao::TfmShowDesp;

namespace {

// Answers every alarm window that opens, in order, and records what it showed.
class Alarmes : public QObject {
public:
    // One alarm window as first seen: room, requested call, message and current time labels;
    // timer2Parado is true when the main window's Timer2 was not running while the window was
    // open.
    struct Visto {
        QString uh, pediu, mensagem, agora;
        bool timer2Parado = false;
    };
    // Windows in the order they were seen, one entry per window.
    QList<Visto> vistos;
    // Answer of each window in turn (OK when the list runs out) and what runs while it is open.
    QList<int> respostas;
    // Runs after the window is recorded and before it is answered, so a test can act as another
    // station while the window is still open.
    std::function<void()> enquantoAberta;
    TfmMain *janela = nullptr;

    // Polling starts here, so the object must exist before the tick that opens windows.
    explicit Alarmes(TfmMain *w) : janela(w)
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, this, [this] {
            // Any modal widget that is not a TfmShowDesp gives null here and is left alone.
            auto *a = qobject_cast<TfmShowDesp *>(QApplication::activeModalWidget());
            // The property marks a window once recorded, so later polls that find the same window
            // still open do not record or answer it twice.
            if (!a || a->property("visto").toBool())
                return;
            a->setProperty("visto", true);
            vistos << Visto{a->ui->lbUH->text(), a->ui->Label6->text(), a->ui->Label3->text(), a->ui->Label2->text(),
                            !janela->Timer2->isActive()};
            if (enquantoAberta)
                enquantoAberta();
            // Answers are taken from the front; for example respostas {ChamarDepois} clicks
            // BitBtn2 on the first window and BitBtn1 on every later one.
            const int r = respostas.isEmpty() ? int(QDialog::Accepted) : respostas.takeFirst();
            (r == TfmShowDesp::ChamarDepois ? a->ui->BitBtn2 : a->ui->BitBtn1)->click();
        });
        m_poll.start();
    }
    // A room whose two calls both ring appears twice, as in {"01", "02", "01"}.
    QStringList uhs() const
    {
        QStringList out;
        for (const Visto &v : vistos)
            out << v.uh;
        return out;
    }

private:
    QTimer m_poll;
};

} // namespace

// The page "Módulo externo" with the bill monitor's heartbeat, and the wake-up
// calls of the main window: booking, and the alarm pass of Timer2's sixth tick.
// A second connection plays the bill monitor and the other stations.
class TestExterno : public QObject, DeskFixture {
    Q_OBJECT
    QSqlDatabase db() { return m_db->db(); }
    // The bill monitor, with automatic commit.
    QSqlDatabase monitor() { return m_db->connection("monitor", Db::Mode::Autocommit); }
    // The monitor's sign of life: it sets ativo to 0 for monitor 1, and a tick that sees it writes
    // -1 back, so a test must call this before each tick that should find the monitor alive.
    void heartbeat() { Db::exec(monitor(), "update tmovaptos set ativo = 0 where numeromonitor = 1"); }

    // The file is removed and regenerated before `extra` is appended, so settings from one test
    // never carry into the next; a failed QVERIFY here returns from this helper only.
    void settings(const QByteArray &extra)
    {
        QFile::remove(m_home.filePath("sistema.ini"));
        m_db->writeSettings(m_home.filePath("sistema.ini"));
        QFile f(m_home.filePath("sistema.ini"));
        QVERIFY(f.open(QIODevice::Append));
        f.write("\n" + extra);
    }
    // Settings are written before login and leParametros so the parameters read come from this
    // config; by default wake-up calls are on (DESP=1).
    std::unique_ptr<TfmMain> window(const QByteArray &config = "[CONFIG]\nDESP=1\n")
    {
        settings(config);
        m_dm = loggedIn(Login::Program::Operacao, "ANA");
        m_dm->leParametros();
        auto w = std::make_unique<TfmMain>();
        for (QTimer *t : w->timers())
            t->stop();
        return w;
    }
    // Only rooms with situacao "1" get an entry time (21:00 on 1 May 2026), the others a null
    // datetime; the "Acordar" and "Segunda" descriptions tell a test which of the two calls rang.
    int room(const QString &numero, const QString &situacao, const QVariant &chamar = {}, const QVariant &chamar1 = {})
    {
        Db::exec(db(), "insert into aptos (numero, descricao, classificacao, situacao, usarporta, datahora_e, chamar, "
                       "descricaochamar, chamar1, descricaochamar1) values (:n, :n, '00001', :s, -2, :e, :c, :d, :c1, :d1)",
                 {{"n", numero}, {"s", situacao},
                  {"e", situacao == "1" ? QVariant(QDateTime(QDate(2026, 5, 1), QTime(21, 0))) : QVariant(QMetaType(QMetaType::QDateTime))},
                  {"c", chamar}, {"d", "Acordar " + numero}, {"c1", chamar1}, {"d1", "Segunda " + numero}});
        // last_insert_id is read on the same connection before the commit, and the commit makes
        // the row visible to the window's and the monitor's connections.
        const int codigo = Db::scalar(db(), "select last_insert_id()").toInt();
        Db::commit(db());
        return codigo;
    }
    // Reads on the second connection and commits afterwards, so that connection holds no open
    // transaction between reads.
    QString campo(int codigo, const char *coluna = "chamar")
    {
        const QString v = Db::scalar(m_db->second(), QString("select %1 from aptos where codigo = :c").arg(coluna),
                                     {{"c", codigo}})
                              .toString();
        Db::commit(m_db->second());
        return v;
    }
    // The labels of the page, top to bottom.
    static QStringList pagina(TfmMain &w)
    {
        return {w.ui->lbComunicaExterno->text(), w.ui->lbQuarto1->text(), w.ui->lbentrada1->text(),
                w.ui->lbSaida1->text(), w.ui->lbUso1->text(), w.ui->lbValorUso1->text(),
                w.ui->lbConsumo1->text(), w.ui->lbTotal1->text(), w.ui->lbAguardando1->text()};
    }
    // Ticks until the sixth, which runs the alarm pass.
    static void passe(TfmMain &w)
    {
        w.ContadorTimer2 = 5;
        w.Timer2Timer();
    }

private slots:
    // Opens the "externo" station once for the whole class.
    void initTestCase()
    {
        openStation("externo");
    }
    void init()
    {
        // Each test starts from these tables, and tmovaptos is then reset to a single committed
        // row for monitor 1 whose ativo of 0 reads as a heartbeat just written.
        startTest({"aptos", "classif", "tconsumo"});
        Db::exec(db(), "delete from tmovaptos");
        Db::exec(db(), "insert into tmovaptos (numero, situacao, ativo, numeromonitor) values ('', 0, 0, 1)");
        Db::commit(db());
    }
    void cleanup() { endTest(); }

    // Situacao 1 fills the bill labels, 0 and 2 leave them blank with a waiting or thanks message,
    // and any other value (5 here) blanks everything but the status.
    void pageShowsTheStateOfALiveMonitor_data()
    {
        QTest::addColumn<int>("situacao");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("0 waiting") << 0 << QStringList{"Comunicando...", "", "", "", "", "", "", "", "Aguardando  Conta..."};
        QTest::newRow("1 bill") << 1
                                << QStringList{"Comunicando...", "QUARTO:     12", "ENTRADA:    01/05/2026 22:00",
                                               "SAÍDA:      02/05/2026 00:05", "USO (HORAS):2",
                                               "VALOR:   R$ 12345,67", "CONSUMO: R$ 7,30", "TOTAL    R$ 12352,97", ""};
        QTest::newRow("2 thanks") << 2 << QStringList{"Comunicando...", "", "", "", "", "", "", "", "Agradecendo  Visita!"};
        QTest::newRow("any other") << 5 << QStringList{"Comunicando...", "", "", "", "", "", "", "", ""};
    }
    void pageShowsTheStateOfALiveMonitor()
    {
        QFETCH(int, situacao);
        QFETCH(QStringList, textos);
        // The window is built with the default config, so wake-up calls are on for this case.
        auto w = window();
        // A bill on show first, so every label had a text to clear.
        Db::exec(monitor(), "update tmovaptos set situacao = 1, numero = '12', datahora_e = '2026-05-01 22:00:00', "
                            "datahora_s = '2026-05-02 00:05:00', qtd_horas = 2, v_hospedagem = 12345.67, "
                            "v_consumo = 7.3, total_conta = 12352.97");
        // The first tick consumes this heartbeat by writing -1, so a second heartbeat is needed
        // before the next tick to keep the monitor counted as alive.
        heartbeat();
        w->Timer2Timer();
        Db::exec(monitor(), "update tmovaptos set situacao = :s", {{"s", situacao}});
        heartbeat();
        w->Timer2Timer();
        QCOMPARE(pagina(*w), textos);
        QVERIFY(!w->ui->imgComunicaOK->isHidden());
        QVERIFY(w->ui->imgComunicaErro->isHidden());
        // The heartbeat of this tick is committed: the monitor sees -1.
        QCOMPARE(Db::scalar(monitor(), "select ativo from tmovaptos").toInt(), -1);
    }

    // A tick that finds the -1 left by the previous tick reports the monitor lost: the first tick
    // after a heartbeat still shows "Comunicando...", the second clears the page.
    void aStoppedMonitorIsLostWithinTwoTicks()
    {
        auto w = window();
        Db::exec(monitor(), "update tmovaptos set situacao = 1, numero = '12'");
        heartbeat();
        w->Timer2Timer();
        QCOMPARE(w->ui->lbComunicaExterno->text(), QString("Comunicando..."));
        w->Timer2Timer();
        QCOMPARE(pagina(*w), (QStringList{"Sem comunicação...", "", "", "", "", "", "", "", ""}));
        QVERIFY(w->ui->imgComunicaOK->isHidden());
        QVERIFY(!w->ui->imgComunicaErro->isHidden());
        // Back as soon as it writes again.
        heartbeat();
        w->Timer2Timer();
        QCOMPARE(w->ui->lbComunicaExterno->text(), QString("Comunicando..."));
        QCOMPARE(w->ui->lbQuarto1->text(), QString("QUARTO:     12"));
    }

    // Every row holding the heartbeat already: the tick sends no update; a row the
    // monitor cleared (its own or another monitor's) is written again.
    void anUnchangedHeartbeatIsNotRewritten_data()
    {
        // The updates and commits columns are the commands SessionCommands counts on the window's
        // connection during one firing of Timer2.
        QTest::addColumn<int>("monitor1");
        QTest::addColumn<int>("monitor2");
        QTest::addColumn<bool>("pendente"); // a write a handler left uncommitted
        QTest::addColumn<int>("updates");
        QTest::addColumn<int>("commits");
        // Rows trace the rule: with both rows already at -1 nothing is written; a pending write
        // still gets one commit, which also commits usarporta = 0 (checked below); any row at 0
        // costs one update and one commit.
        QTest::newRow("both lost") << -1 << -1 << false << 0 << 0;
        QTest::newRow("both lost, a write pending") << -1 << -1 << true << 0 << 1;
        QTest::newRow("monitor 1 alive") << 0 << -1 << false << 1 << 1;
        QTest::newRow("monitor 2 alive") << -1 << 0 << false << 1 << 1;
    }
    void anUnchangedHeartbeatIsNotRewritten()
    {
        QFETCH(int, monitor1);
        QFETCH(int, monitor2);
        QFETCH(bool, pendente);
        QFETCH(int, updates);
        QFETCH(int, commits);
        Db::exec(monitor(), "delete from tmovaptos");
        Db::exec(monitor(), "insert into tmovaptos (numero, situacao, ativo, numeromonitor) values ('', 0, :a, 1), ('', 0, :b, 2)",
                 {{"a", monitor1}, {"b", monitor2}});
        const int quarto = room("01", "0");
        auto w = window();
        // A counter of 0 makes the single firing an ordinary tick rather than the alarm pass.
        w->ContadorTimer2 = 0;
        if (pendente)
            Db::exec(m_dm->ConexaoBD(), "update aptos set usarporta = 0");
        // Created after the setup statements, so it counts only what the tick sends.
        SessionCommands comandos(m_dm->ConexaoBD());
        fireOnce(w->Timer2);
        QCOMPARE(comandos.updates(), updates);
        QCOMPARE(comandos.commits(), commits);
        QCOMPARE(m_db->committed("select ativo from tmovaptos order by numeromonitor"), (QStringList{"-1", "-1"}));
        QCOMPARE(campo(quarto, "usarporta"), pendente ? QString("0") : QString("-2"));
        // The page follows monitor 1's row only: with monitor 2 alive and monitor 1 lost it still
        // reads "Sem comunicação...".
        QCOMPARE(w->ui->lbComunicaExterno->text(), monitor1 == 0 ? QString("Comunicando...") : QString("Sem comunicação..."));
    }

    // A unit that only read holds no rows, but while it is open no other program
    // can change its tables' structure: the tick of every minute ends it.
    void aUnitThatOnlyReadEndsOnceAMinute()
    {
        // Every monitor already lost and calls off, so no tick writes a heartbeat or runs an alarm
        // pass.
        Db::exec(monitor(), "update tmovaptos set ativo = -1");
        auto w = window("[CONFIG]\nDESP=0\n");
        // One tick runs before counting starts; the counter is then reset so exactly one of the
        // six counted firings is the per-minute one.
        w->Timer2Timer();
        w->ContadorTimer2 = 0;
        SessionCommands comandos(m_dm->ConexaoBD());
        for (int i = 0; i < 6; ++i)
            fireOnce(w->Timer2);
        QCOMPARE(comandos.commits(), 1);
        QCOMPARE(comandos.updates(), 0);
        // No transaction is left open on the window's connection after the six ticks.
        QCOMPARE(Db::scalar(m_dm->ConexaoBD(), "select @@in_transaction").toInt(), 0);
    }

    void aStationThatDoesNotWatchOnlyReads()
    {
        // With this config two ticks without a heartbeat still show "Comunicando...", and ativo
        // stays 0 because the station never writes it.
        auto w = window("[config]\ncomunicamonitor=0\n");
        w->Timer2Timer();
        w->Timer2Timer();
        QCOMPARE(w->ui->lbComunicaExterno->text(), QString("Comunicando..."));
        QCOMPARE(Db::scalar(monitor(), "select ativo from tmovaptos").toInt(), 0);
    }

    void anEmptyMonitorTableReadsAsWaiting()
    {
        // With no monitor row at all, the page reads the same as situacao 0.
        Db::exec(monitor(), "delete from tmovaptos");
        auto w = window();
        w->Timer2Timer();
        QCOMPARE(pagina(*w), (QStringList{"Comunicando...", "", "", "", "", "", "", "", "Aguardando  Conta..."}));
    }

    void dueCallsRingOneAfterTheOtherOnTheSixthTick()
    {
        // At 10:00:20, room 01's calls at 10:00 and 09:30 and room 02's at 09:58 are all due; room
        // 03's values carry prefixes the pass skips, so it never rings.
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(10, 0, 20)));
        const int a = room("01", "1", "2026/05/01 10:00", "2026/05/01 09:30");
        const int b = room("02", "1", "2026/05/01 09:58");
        const int c = room("03", "1", "*2026/05/01 09:00", "& Não chamar");
        auto w = window();
        dmDados->DataHoraAtual = clock.now();
        Alarmes alarmes(w.get());
        // Timer2 is started so timer2Parado can show it was stopped while a window was open, and
        // the later check shows it running again.
        w->Timer2->start();
        // Five ticks are not the alarm pass: nothing rings and the call stays unmarked.
        for (int i = 0; i < 5; ++i)
            w->Timer2Timer();
        QVERIFY(alarmes.vistos.isEmpty());
        QCOMPARE(campo(a), QString("2026/05/01 10:00"));
        w->Timer2Timer();
        // First calls ring before second calls, so room 01 rings again after room 02, with
        // vistos[2] showing "Segunda 01".
        QCOMPARE(alarmes.uhs(), (QStringList{"01", "02", "01"}));
        QCOMPARE(alarmes.vistos[0].pediu, QString("2026/05/01 10:00"));
        QCOMPARE(alarmes.vistos[0].mensagem, QString("Acordar 01"));
        // The current time is shown to the minute: 10:00:20 reads "01/05/2026 10:00".
        QCOMPARE(alarmes.vistos[0].agora, QString("01/05/2026 10:00"));
        QCOMPARE(alarmes.vistos[2].mensagem, QString("Segunda 01"));
        QVERIFY(alarmes.vistos[0].timer2Parado);
        QVERIFY(w->Timer2->isActive());
        // Each call that rang is stored again with a leading '*', which is what keeps the next
        // pass from raising it again.
        QCOMPARE(campo(a), QString("*2026/05/01 10:00"));
        QCOMPARE(campo(a, "chamar1"), QString("*2026/05/01 09:30"));
        QCOMPARE(campo(b), QString("*2026/05/01 09:58"));
        QCOMPARE(campo(c), QString("*2026/05/01 09:00"));
        // Raised once: the next pass rings nothing.
        passe(*w);
        QCOMPARE(alarmes.vistos.size(), 3);
    }

    void whileAnAlarmIsOpenOtherStationsDoNotWait()
    {
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(10, 0)));
        const int a = room("01", "1", "2026/05/01 10:00");
        auto w = window();
        dmDados->DataHoraAtual = clock.now();
        QSqlDatabase outra = m_db->second();
        // With a one-second lock wait, any lock the pass held on tmovaptos or on the room row
        // while its window is open would make these writes fail and fill erro.
        Db::exec(outra, "set session innodb_lock_wait_timeout = 1");
        Db::exec(monitor(), "set session innodb_lock_wait_timeout = 1");
        QString erro;
        Alarmes alarmes(w.get());
        alarmes.enquantoAberta = [&] {
            try {
                heartbeat();
                Db::exec(outra, "update tmovaptos set situacao = 1");
                Db::exec(outra, "update aptos set descricaochamar = 'outra' where codigo = :c", {{"c", a}});
                Db::commit(outra);
            } catch (const DbError &e) {
                erro = e.text();
                Db::rollbackQuietly(outra);
            }
        };
        passe(*w);
        QCOMPARE(alarmes.uhs(), QStringList{"01"});
        QCOMPARE(erro, QString());
        QCOMPARE(campo(a, "descricaochamar"), QString("outra"));
    }

    // The other station runs its own pass while this one shows room 01, finds only room 02 due and
    // claims it; tomada keeps this from running again for any later window.
    void aCallTakenByAnotherStationRingsThereOnly()
    {
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(10, 0)));
        room("01", "1", "2026/05/01 10:00");
        const int b = room("02", "1", "2026/05/01 10:00");
        auto w = window();
        dmDados->DataHoraAtual = clock.now();
        Alarmes alarmes(w.get());
        // The other station's pass finds room 02 while this one shows room 01.
        bool tomada = false;
        alarmes.enquantoAberta = [&] {
            if (tomada)
                return;
            operacao::Despertador outra(m_db->second());
            const auto l = outra.devidas(operacao::Chamada::Primeira, clock.now());
            tomada = l.size() == 1 && outra.reivindica(operacao::Chamada::Primeira, l[0]);
            // The claim is committed on the second connection before this station's pass reaches
            // room 02.
            Db::commit(m_db->second());
        };
        passe(*w);
        QVERIFY(tomada);
        QCOMPARE(alarmes.uhs(), QStringList{"01"});
        // Room 02 rang nowhere here, yet its call is marked as raised by the other station's
        // claim.
        QCOMPARE(campo(b), QString("*2026/05/01 10:00"));
    }

    // Snooze at 10:20:30 on a 10:00 call: the later of the two is 10:20:30, plus five minutes
    // gives 10:25:30, stored to the minute as "2026/05/01 10:25".
    void snoozeBooksFiveMinutesAfterTheLaterOfCallAndNow()
    {
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(10, 20, 30)));
        const int a = room("01", "1", "2026/05/01 10:00");
        auto w = window();
        dmDados->DataHoraAtual = clock.now();
        Alarmes alarmes(w.get());
        alarmes.respostas = {TfmShowDesp::ChamarDepois};
        passe(*w);
        QCOMPARE(alarmes.uhs(), QStringList{"01"});
        QCOMPARE(campo(a), QString("2026/05/01 10:25"));
        // Rings again at the first pass at or after that minute.
        dmDados->DataHoraAtual = QDateTime(QDate(2026, 5, 1), QTime(10, 24, 59));
        passe(*w);
        QCOMPARE(alarmes.vistos.size(), 1);
        dmDados->DataHoraAtual = QDateTime(QDate(2026, 5, 1), QTime(10, 25, 0));
        passe(*w);
        QCOMPARE(alarmes.vistos.size(), 2);
    }

    void withWakeUpCallsOffNothingRings()
    {
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(10, 0)));
        const int a = room("01", "1", "2026/05/01 10:00");
        auto w = window("[CONFIG]\nDESP=0\n");
        dmDados->DataHoraAtual = clock.now();
        Alarmes alarmes(w.get());
        // Twelve ticks cover two sixth ticks, and with DESP=0 neither rings or marks the call.
        for (int i = 0; i < 12; ++i)
            w->Timer2Timer();
        QVERIFY(alarmes.vistos.isEmpty());
        QCOMPARE(campo(a), QString("2026/05/01 10:00"));
        // Calls can still be booked on occupied rooms.
        QVERIFY(w->Despertar1->isEnabled());
        QVERIFY(w->Despertador21->isEnabled());
        QVERIFY(!w->Despertar2->isEnabled());
    }

    void aFailedPassLeavesTimer2Running()
    {
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(10, 0)));
        const int a = room("01", "1", "2026/05/01 10:00");
        auto w = window();
        dmDados->DataHoraAtual = clock.now();
        // A one-second lock wait makes the pass fail fast on the row the second connection locks
        // below, and the expected error dialog is the "Lock wait timeout exceeded" message.
        Db::exec(dmDados->ConexaoBD(), "set session innodb_lock_wait_timeout = 1");
        // Another station holds the room's row.
        Db::exec(m_db->second(), "select codigo from aptos where codigo = :c for update", {{"c", a}});
        m_dialogs->expectPrefix("Lock wait timeout exceeded");
        Alarmes alarmes(w.get());
        w->Timer2->start();
        passe(*w);
        // After the failed pass Timer2 is running again and nothing rang.
        QVERIFY(w->Timer2->isActive());
        QVERIFY(alarmes.vistos.isEmpty());
        // Releasing the lock lets the next pass ring room 01, and Timer2 runs again afterwards.
        Db::commit(m_db->second());
        passe(*w);
        QCOMPARE(alarmes.uhs(), QStringList{"01"});
        QVERIFY(w->Timer2->isActive());
    }

    void bookingFromTheRoomMenus()
    {
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(22, 0)));
        const int ocupado = room("01", "1");
        const int livre = room("02", "0");
        auto w = window();
        // Both room lists are loaded and positioned on their first row, which is the room each
        // menu action books for.
        w->AtualizaOcupados();
        w->AtualizaDesocupados();
        w->qyOcupados().setCurrent(0);
        w->qyDesocupados().setCurrent(0);
        whenModal<TfmDesperta>([](TfmDesperta *d) {
            // At 22:00 choosing button 2 stores "2026/05/01 23:50", and the open ocupados query
            // shows the new value without reloading.
            d->RadioGroup1.button(2)->setChecked(true);
            d->ui->Edit1->setText("Acordar cedo");
            d->ui->BitBtn1->click();
        });
        w->Despertar1->trigger();
        QCOMPARE(campo(ocupado), QString("2026/05/01 23:50"));
        QCOMPARE(campo(ocupado, "descricaochamar"), QString("Acordar cedo"));
        QCOMPARE(w->qyOcupados().value("chamar").toString(), QString("2026/05/01 23:50"));
        whenModal<TfmDesperta>([](TfmDesperta *d) {
            QCOMPARE(d->ui->lbUH->text(), QString("01"));
            d->ui->RadioButton3->setChecked(true);
            d->ui->BitBtn1->click();
        });
        // Despertador21 books the second call; RadioButton3 stores "* Não chamar" in chamar1.
        w->Despertador21->trigger();
        QCOMPARE(campo(ocupado, "chamar1"), QString("* Não chamar"));
        whenModal<TfmDesperta>([](TfmDesperta *d) {
            QCOMPARE(d->ui->edData->text(), QString("01/05/2026 22:00"));
            d->ui->BitBtn1->click();
        });
        // For a free room the dialog opens at the current 22:00 and accepting it stores "&$02:00".
        w->Despertar2->trigger();
        QCOMPARE(campo(livre), QString("&$02:00"));
        // Cancel books nothing.
        whenModal<TfmDesperta>([](TfmDesperta *d) {
            d->ui->RadioButton3->setChecked(true);
            d->ui->BitBtn2->click();
        });
        // BitBtn2 leaves the stored call as it was, whatever option was chosen.
        w->Despertar2->trigger();
        QCOMPARE(campo(livre), QString("&$02:00"));
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_MAIN(TestExterno)
#include "tst_externo.moc"
