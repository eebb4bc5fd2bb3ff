/*
 * Tests Bill::FecharConta without its window, against a test database, with scripted dialog
 * answers and a fake clock. Each test seeds rooms, prices and consumption through init, room and
 * consumo, and writes sistema.ini through settings. It then runs FecharConta with param's fixed
 * parameters. It checks the return value, the panel text, the boxes asked, and what a second
 * connection sees committed. DialogsWithTimers runs database work at the moment a given box is
 * shown, acting as the other timers do while a modal question is open.
 */
#include "bill.h"
#include "database.h"
#include "estadia.h"
#include "fakeclock.h"
#include "inifile.h"
#include "scripteddialogs.h"
#include "stationsettings.h"
#include "testdb.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <functional>

using operacao::Bill;

namespace {
// Scripted answers, with something the other timers do while a box is open.
class DialogsWithTimers : public ScriptedDialogs {
public:
    // Exact text of the message whose showing triggers meanwhile.
    QString when;
    std::function<void()> meanwhile;
    // Runs meanwhile before taking the scripted answer, so its work lands while the question is
    // still open. It runs again each time a message with that exact text is shown.
    int show(const Message &m) override
    {
        if (meanwhile && m.text == when)
            meanwhile();
        return ScriptedDialogs::show(m);
    }
};

const QDate segunda(2026, 5, 4);
const QDateTime agora(segunda, QTime(16, 10));
// The box texts, \r included; when is compared with Message::text exactly.
const QString renovar = "Atenção\rRenovar data de Saída ?";
const QString monitor = "Exibir esta conta no monitor externo?";
const QString descontoHospede = "Deseja usar o desconto pré cadastrado para o hospede?";
const QString tipoHospede = "Deseja usar o percentual de desconto do cadastro de hóspedes?";
} // namespace

// "&Fechar Conta" without the window: preparation, exit time, day code, totals,
// the hand-over to the bill monitor and the payment entry.
class TestBill : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    // Owns the test database; second() is another connection, used to read only what has been
    // committed.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<IniFile> m_ini;
    std::unique_ptr<StationSettings> m_config;
    QSqlDatabase db() { return m_db->db(); }

    // Replaces the whole configuration each call: the file is truncated and rewritten, and IniFile
    // and StationSettings are rebuilt over it. An empty texto leaves an empty file.
    void settings(const QByteArray &texto)
    {
        QFile f(m_home.filePath("sistema.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
        f.close();
        m_ini = std::make_unique<IniFile>(m_home.filePath("sistema.ini"));
        m_config = std::make_unique<StationSettings>(*m_ini);
    }
    // An occupied room of class 00001; returns its codigo.
    int room(const QString &numero, const QDateTime &entrada, const QDateTime &saida = {}, int idhospede = 0,
             const QString &tipohosp = {}, double adiantamento = 0)
    {
        // An occupied room (situacao '1', usarporta -1). An invalid saida is bound as a null
        // QDateTime, leaving datahora_s null.
        Db::exec(db(), "insert into aptos (numero, descricao, classificacao, situacao, datahora_e, datahora_s, idhospede, "
                       "tipohosp, adiantamento, observacao, usarporta) "
                       "values (:n, :d, '00001', '1', :e, :s, :h, :t, :a, '', -1)",
                 {{"n", numero},
                  {"d", "Suíte " + numero},
                  {"e", entrada},
                  {"s", saida.isValid() ? QVariant(saida) : QVariant(QMetaType(QMetaType::QDateTime))},
                  {"h", idhospede},
                  {"t", tipohosp},
                  {"a", adiantamento}});
        // Committed so FecharConta and the second connection both see the room.
        Db::commit(db());
        // codigo is assigned by the database, so it is read back by numero.
        return Db::scalar(db(), "select codigo from aptos where numero = :n", {{"n", numero}}).toInt();
    }
    void consumo(int numero, int produto, const QString &descricao, int quantidade, double valor)
    {
        Db::exec(db(), "insert into consumo (numero, produto, descricao, quantidade, valor, operador) "
                       "values (:n, :p, :d, :q, :v, 'ANA')",
                 {{"n", numero}, {"p", produto}, {"d", descricao}, {"q", quantidade}, {"v", valor}});
        Db::commit(db());
    }
    // The business day turns at 06:00, with 15 minutes of tolerance and agora as the current time.
    // modo picks the price mode, "03" by default.
    Bill::Parametros param(int codigo, const QString &modo = "03")
    {
        Bill::Parametros p;
        p.codigo = codigo;
        p.tabelaPrecos = modo;
        p.horaEncerramento = 6;
        p.tolerancia = 15;
        p.agora = agora;
        return p;
    }
    // Commits the second connection first, ending its read, so the query sees what the first
    // connection has committed since.
    QVariant second(const QString &sql, Db::Binds b = {})
    {
        Db::commit(m_db->second());
        return Db::scalar(m_db->second(), sql, b);
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDb>("bill");
        // Creates m_config before any test, so init can rely on it.
        settings("");
    }
    void init()
    {
        m_db->truncate({"aptos", "classif", "precos", "feriados", "consumo", "tconsumo", "visitas", "descont",
                        "hospedes", "vippontuacao"});
        // tmovaptos keeps its row and is only reset. An empty numero with situacao 0 is what tests
        // later read back as "nothing handed to the monitor".
        Db::exec(db(), "update tmovaptos set numero = '', situacao = 0, v_hospedagem = 0, total_conta = 0");
        Db::exec(db(), "insert into classif (codigo, descricao, valhextra, valhextra1) values ('00001', 'Luxo', 10, 8)");
        // For each day code 1 to 9, class 00001 costs 30 for 2 hours (80 on code 8), 50 for 4
        // hours and 120 for 12.
        for (int d = 1; d <= 9; ++d)
            Db::exec(db(), "insert into precos (cod_class, diasemana, qtdHora, valor) values "
                           "('00001', :d, 2, :a), ('00001', :d, 4, 50), ('00001', :d, 12, 120)",
                     {{"d", QString::number(d)}, {"a", d == 8 ? 80.0 : 30.0}});
        Db::commit(db());
        // The monitor question is switched off, so tests not about it need not answer it.
        settings("[CONFIG]\nMostraPergMonitorExterno=0\n");
    }

    // ---------------------------------------------------------------- exit time

    void exitTime_data()
    {
        QTest::addColumn<bool>("comSaida");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("gravou");
        QTest::addColumn<QString>("horas");
        // The room entered 2h40 before agora. Renewing moves the exit to agora and shows 03:00.
        // Keeping the door's exit, 2h after entry, shows 02:00.
        QTest::newRow("no exit time: renewed without a question") << false << 0 << true << "03:00";
        QTest::newRow("Yes renews") << true << int(Dialogs::Yes) << true << "03:00";
        QTest::newRow("No bills up to the door's exit") << true << int(Dialogs::No) << true << "02:00";
        // Cancel refuses the bill: FecharConta returns false and edHorasGastas stays at "0".
        QTest::newRow("Cancel refuses") << true << int(Dialogs::Cancel) << false << "0";
    }
    void exitTime()
    {
        QFETCH(bool, comSaida);
        QFETCH(int, resposta);
        QFETCH(bool, gravou);
        QFETCH(QString, horas);
        FakeClock clock(agora);
        const QDateTime entrada = agora.addSecs(-(2 * 3600 + 40 * 60)); // 2h40 ago
        // The door's exit, 40 minutes before agora. Only a room with an exit time raises the
        // renewal question.
        const QDateTime porta = entrada.addSecs(2 * 3600);
        const int c = room("01", entrada, comSaida ? porta : QDateTime());
        ScriptedDialogs d;
        // resposta 0 scripts no box, since a room without an exit time is renewed silently.
        if (resposta)
            d.expect(renovar, resposta);
        Bill b(db(), *m_config);
        b.painel.edPercDesc = "5";
        QCOMPARE(b.FecharConta(param(c)), gravou);
        QVERIFY_DIALOGS(d);
        QVERIFY(!b.CalculandoConta);
        QCOMPARE(b.painel.edHorasGastas, horas);
        // No exit at all, or Yes, gives agora; No keeps the door's time.
        const QDateTime esperada = !comSaida || resposta == Dialogs::Yes ? agora : porta;
        // A refusal must leave the stored exit at porta.
        QCOMPARE(second("select datahora_s from aptos where codigo = :c", {{"c", c}}).toDateTime(),
                 gravou ? esperada : porta);
        QCOMPARE(b.contaPronta(), gravou);
        if (gravou) {
            QCOMPARE(b.saida, esperada);
            QCOMPARE(b.quarto->codigo, c);
            QCOMPARE(b.quarto->datahora_e, entrada);
            // The percent typed before the click stays through the panel reset.
            QCOMPARE(b.painel.edPercDesc, QString("5"));
        } else {
            QCOMPARE(b.painel.edPercDesc, QString("5"));
            QVERIFY(!b.quarto);
        }
    }

    // A refusal leaves nothing behind, and what the door poll wrote while the
    // question was open stays.
    void refusalKeepsTheDoorPollsWork_data()
    {
        QTest::addColumn<QString>("pergunta");
        QTest::newRow("Cancel at the renewal") << renovar;
        QTest::newRow("No at the monitor") << monitor;
    }
    void refusalKeepsTheDoorPollsWork()
    {
        QFETCH(QString, pergunta);
        // With no MostraPergMonitorExterno key, the monitor question comes up, as the second row
        // scripts it.
        settings("");
        FakeClock clock(agora);
        const QDateTime porta = agora.addSecs(-600);
        const int c = room("01", agora.addSecs(-3 * 3600), porta);
        // Room 02 is free (situacao '0'); meanwhile opens a stay in it and commits.
        Db::exec(db(), "insert into aptos (numero, classificacao, situacao) values ('02', '00001', '0')");
        Db::commit(db());
        const int livre = Db::scalar(db(), "select codigo from aptos where numero = '02'").toInt();
        DialogsWithTimers d;
        d.when = pergunta;
        d.meanwhile = [&] {
            // Timer1: a door closed on room 02, its stay opens and the tick commits.
            operacao::Estadia e(db());
            QVERIFY(e.abre(*e.le(livre), agora, "00:10:00", "ANA"));
            Db::commit(db());
        };
        if (pergunta == renovar) {
            d.expect(renovar, Dialogs::Cancel);
        } else {
            d.expect(renovar, Dialogs::Yes);
            d.expect(monitor, Dialogs::No);
        }
        Bill b(db(), *m_config);
        QVERIFY(!b.FecharConta(param(c)));
        QVERIFY_DIALOGS(d);
        Db::rollback(db()); // whatever a later failure would discard
        // The refused room keeps its door exit, while room 02 keeps the stay committed under the
        // open box. tmovaptos still at situacao 0 shows nothing reached the monitor.
        QCOMPARE(second("select datahora_s from aptos where codigo = :c", {{"c", c}}).toDateTime(), porta);
        QCOMPARE(second("select situacao from aptos where codigo = :c", {{"c", livre}}).toString(), QString("1"));
        QCOMPARE(second("select situacao from tmovaptos").toInt(), 0);
        // No at the monitor keeps the bill in the panel, ready to close.
        QCOMPARE(b.contaPronta(), pergunta == monitor);
    }

    // An exception inside the click leaves the bill as it was, and nothing written.
    void failureLeavesNoHalfState()
    {
        FakeClock clock(agora);
        const int c = room("01", agora.addSecs(-3 * 3600));
        ScriptedDialogs d;
        Bill b(db(), *m_config);
        // Set before the click; it must survive the failure unchanged.
        b.painel.Edit1 = "10";
        // With precos gone, the click's price lookup fails and throws DbError partway through.
        Db::exec(db(), "rename table precos to precos_fora");
        bool falhou = false;
        try {
            b.FecharConta(param(c));
        } catch (const DbError &) {
            falhou = true;
        }
        // Restored before any check, so a failing QVERIFY cannot leave later tests without the
        // table.
        Db::exec(db(), "rename table precos_fora to precos");
        QVERIFY(falhou);
        QVERIFY(!b.CalculandoConta);
        QVERIFY(!b.quarto);
        QCOMPARE(b.painel.edHorasGastas, QString("0"));
        QCOMPARE(b.painel.Edit1, QString("10"));
        // Still null on the second connection: nothing the click wrote before the failure was
        // committed.
        QVERIFY(second("select datahora_s from aptos where codigo = :c", {{"c", c}}).isNull());
        QVERIFY_DIALOGS(d);
    }

    // The stay closed by another station while the renewal question was open.
    void stayGoneMeanwhileIsRefused()
    {
        FakeClock clock(agora);
        const int c = room("01", agora.addSecs(-3 * 3600), agora.addSecs(-60));
        DialogsWithTimers d;
        d.when = renovar;
        d.meanwhile = [&] {
            // Another station closes the stay and commits while the renewal box is open.
            Db::exec(m_db->second(), "update aptos set situacao = '2' where codigo = :c", {{"c", c}});
            Db::commit(m_db->second());
        };
        d.expect(renovar, Dialogs::Yes);
        Bill b(db(), *m_config);
        // Even Yes to the renewal ends in refusal, because the stay is no longer open.
        QVERIFY(!b.FecharConta(param(c)));
        QVERIFY(!b.contaPronta());
        QVERIFY_DIALOGS(d);
    }

    void noRoomIsRefusedSilently()
    {
        ScriptedDialogs d;
        Bill b(db(), *m_config);
        // Code 0 names no room: refused with no box at all.
        QVERIFY(!b.FecharConta(param(0)));
        QVERIFY(!b.contaPronta());
        QVERIFY_DIALOGS(d);
    }

    // ---------------------------------------------------------------- guest and day code

    void visitCourtesy_data()
    {
        QTest::addColumn<QList<int>>("descont");
        QTest::addColumn<int>("visitas");
        QTest::addColumn<bool>("cortesia");
        // Rows pair thresholds with unused visits. No visits grants nothing. An empty table grants
        // on one visit. With 5 and 10, counts 5 and 11 grant and 7 does not.
        QTest::newRow("empty table, one visit") << QList<int>{} << 1 << true;
        QTest::newRow("5 and 10, 7 visits") << QList<int>{5, 10} << 7 << false;
        QTest::newRow("5 and 10, exactly 5") << QList<int>{5, 10} << 5 << true;
        QTest::newRow("5 and 10, 11 visits") << QList<int>{5, 10} << 11 << true;
        QTest::newRow("no visits") << QList<int>{} << 0 << false;
    }
    void visitCourtesy()
    {
        QFETCH(QList<int>, descont);
        QFETCH(int, visitas);
        QFETCH(bool, cortesia);
        // HORAS=1 takes one hour off when the courtesy is granted, turning 03:00 into 02:00.
        settings("[CONFIG]\nMostraPergMonitorExterno=0\n[CORTESIA]\nHORAS=1\n");
        FakeClock clock(agora);
        Db::exec(db(), "insert into hospedes (idhospede, nome, desconto) values (7, 'JOSE', 12.5)");
        for (int q : descont)
            Db::exec(db(), "insert into descont (quantidade) values (:q)", {{"q", q}});
        for (int i = 0; i < visitas; ++i)
            Db::exec(db(), "insert into visitas (hospede, usouvisita) values ('7', 'N')");
        // One used visit ('S') is added to every row; the "no visits" row proves it is not
        // counted.
        Db::exec(db(), "insert into visitas (hospede, usouvisita) values ('7', 'S')");
        Db::commit(db());
        // Entered 3h10 before agora, with no exit time, for guest 7.
        const int c = room("01", agora.addSecs(-3 * 3600 - 600), {}, 7);
        ScriptedDialogs d;
        d.expect(descontoHospede, Dialogs::Yes);
        Bill b(db(), *m_config);
        QVERIFY(b.FecharConta(param(c)));
        QVERIFY_DIALOGS(d);
        QCOMPARE(b.CortesiaVisita, cortesia);
        QCOMPARE(b.IdHospedeConta, 7);
        QCOMPARE(b.painel.edHorasGastas, cortesia ? QString("02:00") : QString("03:00"));
        // Accepting the guest's discount shows its 12.5 with four decimals and a comma.
        QCOMPARE(b.painel.edPercDesc, QString("12,5000"));

        // The next bill, of a room without a guest, asks nothing and grants nothing.
        const int s = room("02", agora.addSecs(-3600));
        QVERIFY(b.FecharConta(param(s)));
        QVERIFY(!b.CortesiaVisita);
        QCOMPARE(b.IdHospedeConta, 0);
        QVERIFY_DIALOGS(d);
    }

    // Only mode "03" takes the visits' hours off; otherwise they are not spent.
    void visitCourtesyOnlyWhenApplied()
    {
        FakeClock clock(agora);
        Db::exec(db(), "insert into visitas (hospede, usouvisita) values ('7', 'N')");
        Db::commit(db());
        const int c = room("01", agora.addSecs(-3600), {}, 7);
        ScriptedDialogs d;
        d.expect(descontoHospede, Dialogs::No);
        Bill b(db(), *m_config);
        // Mode "01", with one unused visit, still grants no courtesy.
        QVERIFY(b.FecharConta(param(c, "01")));
        QVERIFY(!b.CortesiaVisita);
        QVERIFY_DIALOGS(d);
    }

    // The business day of the entry picks the prices: 05:30 on a holiday with the
    // day turning at 06:00 belongs to its eve.
    void dayCodeOfTheEntry_data()
    {
        QTest::addColumn<QTime>("entrada");
        QTest::addColumn<QString>("valor");
        QTest::newRow("06:00 on the holiday") << QTime(6, 0) << "80,00";
        QTest::newRow("05:30 on the holiday belongs to its eve") << QTime(5, 30) << "90,00";
    }
    void dayCodeOfTheEntry()
    {
        QFETCH(QTime, entrada);
        QFETCH(QString, valor);
        FakeClock clock(agora);
        // segunda is a holiday. Day code 9's 2-hour price is raised to 90, so it differs from code
        // 8's 80.
        Db::exec(db(), "insert into feriados (dia, descricao) values (:d, 'Feriado')", {{"d", segunda}});
        Db::exec(db(), "update precos set valor = 90 where diasemana = '9' and qtdHora = 2");
        Db::commit(db());
        const QDateTime e(segunda, entrada);
        // Exit 1h30 after entry, kept by No at the renewal; each row shows its day code's 2-hour
        // price.
        const int c = room("01", e, e.addSecs(5400));
        ScriptedDialogs d;
        d.expect(renovar, Dialogs::No);
        Bill b(db(), *m_config);
        QVERIFY(b.FecharConta(param(c, "07")));
        QVERIFY_DIALOGS(d);
        // Mode "07" charges with the bill's day code: "8" on the holiday, "9" on the Sunday before it.
        QCOMPARE(b.painel.edValHosp, valor);
    }
};

// No widgets are needed, so the tests run under a core application.
QTEST_GUILESS_MAIN(TestBill)
#include "tst_bill.moc"
