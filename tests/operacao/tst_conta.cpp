/*
 * Drives operacao::Conta's bill closing (FecharConta) and the panel handlers that run after it,
 * with no window. ScriptedDialogs supplies answers to the expected prompt texts. Its meanwhile
 * hook runs while a given prompt is open, to stand in for the door poll or another station. The
 * fixture rebuilds the rooms, price table and settings file before every test, and a FakeClock
 * pins the time to agora. Results are checked on the panel fields, on Conta's public state, and,
 * through a freshly committed second connection, on what actually reached the database.
 */
#include "conta.h"
#include "database.h"
#include "estadia.h"
#include "fakeclock.h"
#include "inifile.h"
#include "recusa.h"
#include "scripteddialogs.h"
#include "stationsettings.h"
#include "testdb.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <QtTest>
#include <functional>

using operacao::Conta;

namespace {
// A Monday. dayCodeOfTheEntry makes it a holiday whose eve is the Sunday before.
const QDate segunda(2026, 5, 4);
// The fixed "now" used by the FakeClock and by every Pedido built in param().
const QDateTime agora(segunda, QTime(16, 10));
// These prompt texts must match Conta's exactly, because ScriptedDialogs pairs each answer with
// the prompt that asked for it.
const QString renovar = "Atenção\rRenovar data de Saída ?";
const QString monitor = "Exibir esta conta no monitor externo?";
const QString descontoHospede = "Deseja usar o desconto pré cadastrado para o hospede?";
const QString tipoHospede = "Deseja usar o percentual de desconto do cadastro de hóspedes?";
} // namespace

// "&Fechar Conta" without the window: preparation, exit time, day code, totals,
// the hand-over to the bill monitor and the payment entry.
class TestConta : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    // The test database. Its second() connection stands for another station or the bill monitor.
    std::unique_ptr<TestDb> m_db;
    // m_ini and m_config are replaced together by settings(); each Conta is built from *m_config
    // as it stands at that moment.
    std::unique_ptr<IniFile> m_ini;
    std::unique_ptr<StationSettings> m_config;
    QSqlDatabase db() { return m_db->db(); }

    // Rewrites sistema.ini from scratch and reloads both objects, so the new text is what the next
    // Conta sees. settings("") leaves no keys, which makes the monitor question appear; init()
    // writes MostraPergMonitorExterno=0 to keep it away by default.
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
        // Situacao '1' with class 00001, whose prices init() sets up. A missing exit is bound as a
        // typed QDateTime null, so the column gets NULL rather than an invalid date.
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
        // Committed so that the second connection and a Conta built on db() both see the room.
        Db::commit(db());
        // The lookup by numero relies on each test using distinct room numbers, which holds
        // because init() truncates aptos.
        return Db::scalar(db(), "select codigo from aptos where numero = :n", {{"n", numero}}).toInt();
    }
    void consumo(int numero, int produto, const QString &descricao, int quantidade, double valor)
    {
        // The numero column takes the room's codigo; counterSale uses 0 for sales at the counter.
        // Valor is the line's amount, not a unit price.
        Db::exec(db(), "insert into consumo (numero, produto, descricao, quantidade, valor, operador) "
                       "values (:n, :p, :d, :q, :v, 'ANA')",
                 {{"n", numero}, {"p", produto}, {"d", descricao}, {"q", quantidade}, {"v", valor}});
        Db::commit(db());
    }
    Conta::Pedido param(int codigo, const QString &modo = "03")
    {
        // The defaults are price mode "03", the business day turning at 06:00 (horaEncerramento)
        // and a tolerancia of 15.
        Conta::Pedido p;
        p.codigo = codigo;
        p.tabelaPrecos = modo;
        p.horaEncerramento = 6;
        p.tolerancia = 15;
        p.agora = agora;
        // The stay as the occupied list shows it.
        p.entrada = Db::scalar(db(), "select datahora_e from aptos where codigo = :c", {{"c", codigo}}).toDateTime();
        return p;
    }
    QVariant second(const QString &sql, Db::Binds b = {})
    {
        // Committing the second connection first ends any transaction it had open, so the read
        // below starts a new snapshot. Without it, the database's repeatable reads would keep
        // showing rows as they were before the main connection's commits.
        Db::commit(m_db->second());
        return Db::scalar(m_db->second(), sql, b);
    }

private slots:
    void initTestCase()
    {
        // settings("") builds m_config here, because init() runs only after initTestCase.
        m_db = std::make_unique<TestDb>("bill");
        settings("");
    }
    void init()
    {
        // Tmovaptos is not truncated: it holds the monitor's single row, which tests expect to be
        // updated and never inserted, so its row is only reset below.
        m_db->truncate({"aptos", "classif", "precos", "feriados", "consumo", "tconsumo", "visitas", "descont",
                        "hospedes", "vippontuacao"});
        Db::exec(db(), "update tmovaptos set numero = '', situacao = 0, v_hospedagem = 0, total_conta = 0");
        Db::exec(db(), "insert into classif (codigo, descricao, valhextra, valhextra1) values ('00001', 'Luxo', 10, 8)");
        // Day codes 1 to 9 each get prices for 2 h, 4 h and 12 h. Only code 8, the holiday code
        // per dayCodeOfTheEntry, charges 80 instead of 30 for 2 h.
        for (int d = 1; d <= 9; ++d)
            Db::exec(db(), "insert into precos (cod_class, diasemana, qtdHora, valor) values "
                           "('00001', :d, 2, :a), ('00001', :d, 4, 50), ('00001', :d, 12, 120)",
                     {{"d", QString::number(d)}, {"a", d == 8 ? 80.0 : 30.0}});
        Db::commit(db());
        settings("[CONFIG]\nMostraPergMonitorExterno=0\n");
    }

    // ---------------------------------------------------------------- exit time

    void exitTime_data()
    {
        // With comSaida the room already has a door exit 2 h after entry, which is 40 min before
        // now. A resposta of 0 means no renewal prompt is expected.
        QTest::addColumn<bool>("comSaida");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("gravou");
        QTest::addColumn<QString>("horas");
        // A stay of 2h40 billed to now shows 03:00; billed only up to the door exit it shows
        // 02:00. Cancel leaves edHorasGastas at its reset value "0".
        QTest::newRow("no exit time: renewed without a question") << false << 0 << true << "03:00";
        QTest::newRow("Yes renews") << true << int(Dialogs::Yes) << true << "03:00";
        QTest::newRow("No bills up to the door's exit") << true << int(Dialogs::No) << true << "02:00";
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
        const QDateTime porta = entrada.addSecs(2 * 3600);
        const int c = room("01", entrada, comSaida ? porta : QDateTime());
        ScriptedDialogs d;
        if (resposta)
            d.expect(renovar, resposta);
        Conta b(db(), *m_config, d);
        // This percent is typed before the click, to prove the panel reset keeps it.
        b.painel.edPercDesc = "5";
        // FecharConta returns whether a bill was made ready.
        QCOMPARE(b.FecharConta(param(c)), gravou);
        QVERIFY_DIALOGS(d);
        QVERIFY(!b.CalculandoConta);
        QCOMPARE(b.painel.edHorasGastas, horas);
        // The exit moves to now when there was none or the answer was Yes. After No it stays at
        // the door time.
        const QDateTime esperada = !comSaida || resposta == Dialogs::Yes ? agora : porta;
        // On Cancel the stored exit must still be the door time, so nothing from the refused click
        // reached the database.
        QCOMPARE(second("select datahora_s from aptos where codigo = :c", {{"c", c}}).toDateTime(),
                 gravou ? esperada : porta);
        QCOMPARE(b.contaPronta(), gravou);
        if (gravou) {
            QCOMPARE(b.saida, esperada);
            // quarto holds the stay read for the bill, and its entry must be the one shown in the
            // list.
            QCOMPARE(b.quarto->codigo, c);
            QCOMPARE(b.quarto->datahora_e, entrada);
            // The percent typed before the click stays through the panel reset.
            QCOMPARE(b.painel.edPercDesc, QString("5"));
        } else {
            QCOMPARE(b.painel.edPercDesc, QString("5"));
            // A refused bill keeps no stay.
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
        // Empty settings bring the monitor question back, so the "No at the monitor" row can reach
        // it.
        settings("");
        FakeClock clock(agora);
        const QDateTime porta = agora.addSecs(-600);
        // The entry was 3 h ago and the door exit 10 min ago, so the renewal prompt is always
        // asked.
        const int c = room("01", agora.addSecs(-3 * 3600), porta);
        // Room 02 is free (situacao '0'), so the door poll can open a stay in it.
        Db::exec(db(), "insert into aptos (numero, classificacao, situacao) values ('02', '00001', '0')");
        Db::commit(db());
        const int livre = Db::scalar(db(), "select codigo from aptos where numero = '02'").toInt();
        // A line the monitor is still showing; a refused bill must not replace it.
        Db::exec(db(), "insert into tconsumo (numero, codigo, descricao) values (5, '1', 'na tela')");
        Db::commit(db());
        ScriptedDialogs d;
        d.when = pergunta;
        // The hook runs on the same connection as the bill, so its commit would also commit
        // anything the click had written before the prompt. The checks below prove the click had
        // written nothing yet.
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
        Conta b(db(), *m_config, d);
        QVERIFY(!b.FecharConta(param(c)));
        QVERIFY_DIALOGS(d);
        // Discards anything still pending, so the checks see only what was committed.
        Db::rollback(db()); // whatever a later failure would discard
        QCOMPARE(second("select datahora_s from aptos where codigo = :c", {{"c", c}}).toDateTime(), porta);
        // The door poll's stay in room 02 survived the refusal.
        QCOMPARE(second("select situacao from aptos where codigo = :c", {{"c", livre}}).toString(), QString("1"));
        QCOMPARE(second("select situacao from tmovaptos").toInt(), 0);
        QCOMPARE(second("select count(*) from tconsumo").toInt(), 1);
        // No at the monitor keeps the bill in the panel, ready to close.
        QCOMPARE(b.contaPronta(), pergunta == monitor);
    }

    // An exception inside the click leaves the bill as it was, and nothing written.
    void failureLeavesNoHalfState()
    {
        FakeClock clock(agora);
        const int c = room("01", agora.addSecs(-3 * 3600));
        ScriptedDialogs d;
        Conta b(db(), *m_config, d);
        // A consumption percent typed before the click.
        b.painel.Edit1 = "10";
        // Without the precos table the price lookup throws DbError in the middle of the click.
        Db::exec(db(), "rename table precos to precos_fora");
        bool falhou = false;
        try {
            b.FecharConta(param(c));
        } catch (const DbError &) {
            falhou = true;
        }
        // The table is restored before any check, because a failing QVERIFY returns at once and
        // would leave later tests without prices.
        Db::exec(db(), "rename table precos_fora to precos");
        QVERIFY(falhou);
        QVERIFY(!b.CalculandoConta);
        QVERIFY(!b.quarto);
        // "0" is the panel's reset value, so the reset ran but no hours were filled in.
        QCOMPARE(b.painel.edHorasGastas, QString("0"));
        // The typed consumption percent survives the failure, just as it survives a reset.
        QCOMPARE(b.painel.Edit1, QString("10"));
        QVERIFY(second("select datahora_s from aptos where codigo = :c", {{"c", c}}).isNull());
        QVERIFY_DIALOGS(d);
    }

    // Another station closed the stay, or renewed its exit, while a question was
    // open: the bill is refused with its reason and nothing reaches the monitor.
    void stayChangedMeanwhileIsRefused_data()
    {
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<int>("resposta"); // to the renewal
        QTest::addColumn<QString>("outraEstacao");
        // Fecha ends the stay as another station's close would: it marks situacao '2', clears the
        // entry and records the exit. Renova only moves the exit.
        const QString fecha = "update aptos set situacao = '2', datahora_e = null, datahora_s = :t where codigo = :c";
        const QString renova = "update aptos set datahora_s = :t where codigo = :c";
        QTest::newRow("closed at the renewal") << renovar << int(Dialogs::Yes) << fecha;
        QTest::newRow("closed at the monitor, exit renewed") << monitor << int(Dialogs::Yes) << fecha;
        QTest::newRow("closed at the monitor, exit kept") << monitor << int(Dialogs::No) << fecha;
        QTest::newRow("exit renewed elsewhere, exit kept") << monitor << int(Dialogs::No) << renova;
    }
    void stayChangedMeanwhileIsRefused()
    {
        QFETCH(QString, pergunta);
        QFETCH(int, resposta);
        QFETCH(QString, outraEstacao);
        settings("");
        FakeClock clock(agora);
        // The room has an exit 10 min ago, so the renewal prompt comes first. With empty settings,
        // the monitor prompt follows it.
        const int c = room("01", agora.addSecs(-3 * 3600), agora.addSecs(-600));
        Db::exec(db(), "insert into tconsumo (numero, codigo, descricao) values (5, '1', 'na tela')");
        Db::commit(db());
        const QDateTime outraHora = agora.addSecs(-60);
        ScriptedDialogs d;
        d.when = pergunta;
        d.meanwhile = [&] {
            // Runs on the second connection and commits, as another station would, while the
            // chosen prompt is open.
            Db::exec(m_db->second(), outraEstacao, {{"t", outraHora}, {"c", c}});
            Db::commit(m_db->second());
        };
        d.expect(renovar, resposta);
        // When the change happens at the renewal, the refusal comes before the monitor prompt is
        // ever asked.
        if (pergunta == monitor)
            d.expect(monitor, Dialogs::Yes);
        Conta b(db(), *m_config, d);
        QString recusa;
        try {
            b.FecharConta(param(c));
        } catch (const Recusada &e) {
            recusa = e.texto();
        }
        QVERIFY_DIALOGS(d);
        // The refusal carries this reason text as Recusada; FecharConta does not return.
        QCOMPARE(recusa, QString("Conta já encerrada ou alterada. Refaça a conta."));
        Db::rollback(db()); // the guard's rollback
        QVERIFY(!b.contaPronta());
        QVERIFY(!b.quarto);
        // The other station's exit time stands; the bill wrote no exit of its own.
        QCOMPARE(second("select datahora_s from aptos where codigo = :c", {{"c", c}}).toDateTime(), outraHora);
        QCOMPARE(second("select situacao from tmovaptos").toInt(), 0);
        // The monitor's line on screen is untouched.
        QCOMPARE(second("select group_concat(descricao) from tconsumo").toString(), QString("na tela"));
    }

    // The list showed a stay that is gone (ended; ended and a new one began in the
    // room): the bill is refused with the reason, and nothing is written.
    void billOfAnotherStayIsRefused_data()
    {
        QTest::addColumn<bool>("novaEstadia");
        QTest::newRow("stay ended") << false;
        QTest::newRow("stay ended and a new one began") << true;
    }
    void billOfAnotherStayIsRefused()
    {
        QFETCH(bool, novaEstadia);
        settings("");
        FakeClock clock(agora);
        const int c = room("01", agora.addSecs(-3 * 3600));
        // The Pedido is taken before the stay changes, so its entry belongs to the old stay.
        const Conta::Pedido p = param(c);
        Db::commit(db());
        QSqlDatabase outra = m_db->second();
        // The second connection ends the stay. In the second row it then opens a new stay with a
        // different entry, so the room is occupied again but not by the stay that was listed.
        Db::exec(outra, "update aptos set situacao = '2', datahora_e = null where codigo = :c", {{"c", c}});
        if (novaEstadia)
            Db::exec(outra, "update aptos set situacao = '1', datahora_e = :e where codigo = :c",
                     {{"e", agora.addSecs(-600)}, {"c", c}});
        Db::commit(outra);
        ScriptedDialogs d;
        Conta b(db(), *m_config, d);
        QString recusa;
        try {
            b.FecharConta(p);
        } catch (const Recusada &e) {
            recusa = e.texto();
        }
        QVERIFY_DIALOGS(d);
        // Both the ended stay and the replaced one are refused with the same reason.
        QCOMPARE(recusa, QString("UH não está mais ocupado com esta hospedagem!"));
        Db::rollback(db()); // the guard's rollback
        QVERIFY(!b.contaPronta());
        QVERIFY(!b.quarto);
        // The exit is still NULL, so the bill wrote nothing to aptos.
        QVERIFY(second("select datahora_s from aptos where codigo = :c", {{"c", c}}).isNull());
        QCOMPARE(second("select situacao from tmovaptos").toInt(), 0);
    }

    void noRoomIsRefusedSilently()
    {
        ScriptedDialogs d;
        Conta b(db(), *m_config, d);
        // A codigo of 0 yields false with no dialog and no bill made ready.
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
        // Each row gives the descont thresholds, the guest's unused visits and whether the
        // courtesy is granted. With thresholds 5 and 10, seven visits grant nothing while five or
        // eleven do. With an empty table one visit is enough, and no visits never grant it.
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
        // CORTESIA HORAS=1 sets the courtesy to one hour.
        settings("[CONFIG]\nMostraPergMonitorExterno=0\n[CORTESIA]\nHORAS=1\n");
        FakeClock clock(agora);
        // Guest 7 has a registered discount of 12.5, which the answer Yes below applies.
        Db::exec(db(), "insert into hospedes (idhospede, nome, desconto) values (7, 'JOSE', 12.5)");
        for (int q : descont)
            Db::exec(db(), "insert into descont (quantidade) values (:q)", {{"q", q}});
        for (int i = 0; i < visitas; ++i)
            Db::exec(db(), "insert into visitas (hospede, usouvisita) values ('7', 'N')");
        // A visit already used ('S') must not count toward the courtesy.
        Db::exec(db(), "insert into visitas (hospede, usouvisita) values ('7', 'S')");
        Db::commit(db());
        // The entry was 3h10 ago, which shows as 03:00; granting the one-hour courtesy brings it
        // down to 02:00.
        const int c = room("01", agora.addSecs(-3 * 3600 - 600), {}, 7);
        ScriptedDialogs d;
        d.expect(descontoHospede, Dialogs::Yes);
        Conta b(db(), *m_config, d);
        QVERIFY(b.FecharConta(param(c)));
        QVERIFY_DIALOGS(d);
        QCOMPARE(b.CortesiaVisita, cortesia);
        QCOMPARE(b.IdHospedeConta, 7);
        QCOMPARE(b.painel.edHorasGastas, cortesia ? QString("02:00") : QString("03:00"));
        // The guest's 12.5 shows with four decimals and a decimal comma.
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
        // One unused visit with an empty descont table would grant the courtesy in mode "03", as
        // in the first visitCourtesy row.
        const int c = room("01", agora.addSecs(-3600), {}, 7);
        ScriptedDialogs d;
        d.expect(descontoHospede, Dialogs::No);
        Conta b(db(), *m_config, d);
        // In mode "01" the same guest gets no courtesy.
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
        // The holiday is put on segunda, and day code 9's 2 h price becomes 90, so the two
        // possible day codes charge differently.
        Db::exec(db(), "insert into feriados (dia, descricao) values (:d, 'Feriado')", {{"d", segunda}});
        Db::exec(db(), "update precos set valor = 90 where diasemana = '9' and qtdHora = 2");
        Db::commit(db());
        const QDateTime e(segunda, entrada);
        // The door exit is 1h30 after entry. Answering No to the renewal bills up to it, which
        // falls in the 2 h band.
        const int c = room("01", e, e.addSecs(5400));
        ScriptedDialogs d;
        d.expect(renovar, Dialogs::No);
        Conta b(db(), *m_config, d);
        QVERIFY(b.FecharConta(param(c, "07")));
        QVERIFY_DIALOGS(d);
        // Mode "07" charges with the bill's day code: "8" on the holiday, "9" on the Sunday before it.
        QCOMPARE(b.painel.edValHosp.texto, valor);
    }

    // ---------------------------------------------------------------- totals and discounts

    // Lodging 100,00 (2 h), consumption 50,00, an advance of 30,00.
    void totals_data()
    {
        QTest::addColumn<QString>("percDesc");
        QTest::addColumn<QString>("valDesc");
        QTest::addColumn<QString>("edit1");
        QTest::addColumn<QString>("tipohosp");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<double>("hospedagem");
        // edValHosp, edPercDesc, edValDesc, edConsumo, edTotal; a single text: refused with it.
        QTest::addColumn<QStringList>("painel");
        // Both percent fields are refused with this same text.
        const QStringList percentual{"Desconto inválido: o percentual vai de 0 a 100."};
        const QStringList limite{Formats::valorAcimaDoLimite()};
        // Row 1: lodging 100,00 less 10 % is 90,00; consumption 50,00 less 20 % is 40,00; the
        // total is 130,00. The 30,00 advance is shown but not subtracted.
        QTest::newRow("10 % and 20 % on the consumption") << "10" << "0,00" << "20" << "" << false << 100.0
                                                          << QStringList{"100,00", "10", "10,00", "40,00", "130,00"};
        // A value of 25 on a lodging of 100 is shown back as a percent, "25,0000". The total is
        // 100 − 25 + 40 = 115,00.
        QTest::newRow("a value of 25 typed after the bill") << "0" << "25" << "20" << "" << false << 100.0
                                                            << QStringList{"100,00", "25,0000", "25", "40,00", "115,00"};
        QTest::newRow("courtesy by VIP points keeps the consumption discount") << "10" << "0,00" << "20" << "" << true << 100.0
                                                                               << QStringList{"0,00", "10", "0,00", "40,00", "40,00"};
        // Answering Yes to guest type 15 sets the percent to 15 and resets Edit1 to "0", so the
        // full consumption of 50,00 counts: 100 − 15 + 50 = 135,00.
        QTest::newRow("guest type 15 answered Yes") << "0" << "0,00" << "20" << "15" << false << 100.0
                                                    << QStringList{"100,00", "15,0000", "15,00", "50,00", "135,00"};
        QTest::newRow("a value discount on a lodging of 0 is refused") << "0" << "10" << "20" << "" << false << 0.0
                                                                       << QStringList{"0,00", "0", "0,00", "40,00", "40,00"};
        QTest::newRow("a percent above 100 is refused") << "150" << "0,00" << "20" << "" << false << 100.0 << percentual;
        QTest::newRow("a consumption percent above 100 is refused") << "10" << "0,00" << "1000" << "" << false << 100.0
                                                                    << percentual;
        QTest::newRow("a negative consumption percent is refused") << "10" << "0,00" << "-10" << "" << false << 100.0
                                                                   << percentual;
        QTest::newRow("a consumption percent of 100") << "0" << "0,00" << "100" << "" << false << 100.0
                                                      << QStringList{"100,00", "0", "0,00", "0,00", "100,00"};
        // 99999,99 is the largest amount accepted. The next row's lodging of 100000 and the last
        // row's total of 99999,99 + 40,00 both go past it.
        QTest::newRow("the largest lodging") << "0" << "0,00" << "100" << "" << false << 99999.99
                                             << QStringList{"99999,99", "0", "0,00", "0,00", "99999,99"};
        QTest::newRow("a lodging above the limit is refused") << "0" << "0,00" << "100" << "" << false << 100000.0
                                                              << limite;
        QTest::newRow("a total above the limit is refused") << "0" << "0,00" << "20" << "" << false << 99999.99
                                                            << limite;
    }
    void totals()
    {
        QFETCH(QString, percDesc);
        QFETCH(QString, valDesc);
        QFETCH(QString, edit1);
        QFETCH(QString, tipohosp);
        QFETCH(bool, vip);
        QFETCH(double, hospedagem);
        QFETCH(QStringList, painel);
        FakeClock clock(agora);
        // Every 2 h price becomes the row's lodging, so a 2 h stay charges exactly it on any day
        // code.
        Db::exec(db(), "update precos set valor = :v where qtdHora = 2", {{"v", hospedagem}});
        Db::commit(db());
        const int c = room("01", agora.addSecs(-7200), {}, 0, tipohosp, 30);
        consumo(c, 1, "Refrigerante", 2, 50);
        ScriptedDialogs d;
        // The guest-type question is asked only when the room has a tipohosp.
        if (!tipohosp.isEmpty())
            d.expect(tipoHospede, Dialogs::Yes);
        Conta b(db(), *m_config, d);
        if (vip)
            b.btCortesiaClick(c, param(c).entrada);
        // An amount typed before the bill goes with the panel reset; it counts when typed after it.
        const bool depois = valDesc != "0,00";
        b.painel.edPercDesc = percDesc;
        b.painel.Edit1 = edit1;
        // A one-entry list means the bill itself must be refused with that text.
        if (painel.size() == 1) {
            try {
                b.FecharConta(param(c));
                QFAIL("the bill was not refused");
            } catch (const Recusada &e) {
                QCOMPARE(QString::fromUtf8(e.what()), painel[0]);
            }
            QVERIFY(!b.contaPronta());
            // A refused bill keeps both typed percents and leaves the monitor untouched.
            QCOMPARE(b.painel.edPercDesc, percDesc);
            QCOMPARE(b.painel.Edit1, edit1);
            QCOMPARE(second("select situacao from tmovaptos").toInt(), 0);
            QVERIFY(!b.CalculandoConta);
            QVERIFY_DIALOGS(d);
            return;
        }
        QVERIFY(b.FecharConta(param(c)));
        QVERIFY_DIALOGS(d);
        if (depois) {
            const bool recusado = hospedagem == 0;
            // Only the row with a lodging of 0 refuses the value discount; the panel then keeps
            // its zero discount.
            if (recusado)
                QVERIFY_EXCEPTION_THROWN(b.edValDescExit(percDesc, valDesc), Recusada);
            else
                b.edValDescExit(percDesc, valDesc);
        }
        QCOMPARE((QStringList{b.painel.edValHosp.texto, b.painel.edPercDesc, b.painel.edValDesc,
                              b.painel.edConsumo.texto, b.painel.edTotal.texto}),
                 painel);
        QCOMPARE(b.painel.edAdiantamento.texto, QString("30,00"));
        // A Yes to the guest-type question resets Edit1 to "0"; otherwise the typed percent stays.
        QCOMPARE(b.painel.Edit1, tipohosp.isEmpty() ? edit1 : QString("0"));
        // ValorTotal and the edTotal text must agree.
        QCOMPARE(Formats::numero(b.ValorTotal), painel.last());
        // A ready bill enables printing and exit, and hides GroupBox5.
        QVERIFY(b.painel.buImprec && b.painel.buSair && !b.painel.GroupBox5);
    }

    // The controls after the bill: each exit works the total out again; a refused
    // discount leaves the bill as it was.
    void discountsAfterTheBill()
    {
        FakeClock clock(agora);
        Db::exec(db(), "update precos set valor = 100 where qtdHora = 2");
        // Guest 7 has an open balance of 15,00 for the edFiado toggle.
        Db::exec(db(), "insert into hospedes (idhospede, nome, saldo) values (7, 'JOSE', 15)");
        Db::commit(db());
        const int c = room("01", agora.addSecs(-7200), {}, 7);
        consumo(c, 1, "Refrigerante", 2, 50);
        ScriptedDialogs d;
        d.expect(descontoHospede, Dialogs::No);
        Conta b(db(), *m_config, d);
        b.painel.edPercDesc = "10";
        b.painel.Edit1 = "20";
        QVERIFY(b.FecharConta(param(c)));
        // 100,00 less 10 % plus 50,00 less 20 % gives 130,00.
        QCOMPARE(b.painel.edTotal.texto, QString("130,00"));

        // The guest's open balance comes in and goes out again.
        b.edFiadoDblClick();
        QCOMPARE(b.painel.edFiado.texto, QString("15,00"));
        QCOMPARE(b.painel.edTotal.texto, QString("145,00"));
        b.edFiadoDblClick();
        QCOMPARE(b.painel.edFiado.texto, QString("0,00"));
        QCOMPARE(b.painel.edTotal.texto, QString("130,00"));

        // A consumption percent of 0 puts the full 50,00 back: 90 + 50 = 140,00.
        b.Edit1Exit("0");
        QCOMPARE(b.painel.edConsumo.texto, QString("50,00"));
        QCOMPARE(b.ValorDescConsumo, Dinheiro());
        QCOMPARE(b.painel.edTotal.texto, QString("140,00"));

        // A value of 25 replaces the 10 %, giving 75 + 50 = 125,00.
        b.edValDescExit("0", "25");
        QCOMPARE(b.painel.edPercDesc, QString("25,0000"));
        QCOMPARE(b.painel.edTotal.texto, QString("125,00"));

        // The cases are a percent above 100, a negative percent, a value of 120 above the lodging
        // of 100, and a malformed number. Each is refused and leaves the 25,00 discount and the
        // total as they were.
        for (const auto &[perc, valor] : {std::pair{"150", "0,00"}, std::pair{"-1", "0,00"}, std::pair{"0", "120"},
                                          std::pair{"1,2,3", "0,00"}}) {
            QVERIFY_EXCEPTION_THROWN(b.edPercDescExit(perc, valor), Recusada);
            QCOMPARE(b.painel.edPercDesc, QString("25,0000"));
            QCOMPARE(b.painel.edValDesc, QString("25"));
            QCOMPARE(b.ValorDesconto, Dinheiro::centavos(2500));
            QCOMPARE(b.painel.edTotal.texto, QString("125,00"));
        }

        // Consumption percents outside 0 to 100 are refused and keep Edit1 at "0".
        for (const char *perc : {"1000", "-10", "100,01"}) {
            QVERIFY_EXCEPTION_THROWN(b.Edit1Exit(perc), Recusada);
            QCOMPARE(b.painel.Edit1, QString("0"));
            QCOMPARE(b.painel.edConsumo.texto, QString("50,00"));
            QCOMPARE(b.ValorDescConsumo, Dinheiro());
            QCOMPARE(b.painel.edTotal.texto, QString("125,00"));
        }

        // Courtesy by points takes the lodging and its discount out.
        b.btCortesiaClick(c, param(c).entrada);
        QCOMPARE(b.painel.edPercDesc, QString("0"));
        QCOMPARE(b.painel.edValDesc, QString("0,00"));
        QCOMPARE(b.ValorDesconto, Dinheiro());
        QCOMPARE(b.painel.edTotal.texto, QString("50,00"));

        // A balance that would take the total past the limit stays out.
        Db::exec(db(), "update hospedes set saldo = 99960 where idhospede = 7");
        Db::commit(db());
        QVERIFY_EXCEPTION_THROWN(b.edFiadoDblClick(), Recusada);
        QCOMPARE(b.painel.edFiado.texto, QString("0,00"));
        QCOMPARE(b.painel.edTotal.texto, QString("50,00"));

        // The consumption percent stays for the next bill.
        b.Edit1Exit("20");
        b.LimpaConta();
        QCOMPARE(b.painel.Edit1, QString("20"));
        QVERIFY(!b.contaPronta());
        QVERIFY_DIALOGS(d);
    }

    // Points chosen for one room's stay never make another room's stay free, nor
    // the next stay of the same room.
    void pointsCourtesyStaysWithItsRoom()
    {
        FakeClock clock(agora);
        const int a = room("01", agora.addSecs(-7200));
        const int c = room("02", agora.addSecs(-7200));
        ScriptedDialogs d;
        Conta b(db(), *m_config, d);
        b.btCortesiaClick(a, param(a).entrada);
        // Points chosen for room a do not make room c's bill free, which stays at 30,00, the 2 h
        // price.
        QVERIFY(b.FecharConta(param(c)));
        QVERIFY(!b.CortesiaPontos);
        QCOMPARE(b.painel.edValHosp.texto, QString("30,00"));
        b.btCortesiaClick(a, param(a).entrada);
        // The same room and the same stay do get the courtesy.
        QVERIFY(b.FecharConta(param(a)));
        QVERIFY(b.CortesiaPontos);
        QCOMPARE(b.painel.edValHosp.texto, QString("0,00"));
        // The stay ends at another station and a new one begins in the room.
        b.btCortesiaClick(a, param(a).entrada);
        // The main connection commits first, so the second connection's update of the same row
        // does not wait on its open transaction.
        Db::commit(db());
        Db::exec(m_db->second(), "update aptos set datahora_e = :e, datahora_s = null where codigo = :c",
                 {{"e", agora.addSecs(-7000)}, {"c", a}});
        Db::commit(m_db->second());
        // Room a now holds a new stay with another entry, so the earlier choice no longer applies.
        QVERIFY(b.FecharConta(param(a)));
        QVERIFY(!b.CortesiaPontos);
        QCOMPARE(b.painel.edValHosp.texto, QString("30,00"));
        QVERIFY_DIALOGS(d);
    }

    // ---------------------------------------------------------------- the bill monitor

    void handOverAfterTheCommit()
    {
        // Empty settings make the monitor question appear.
        settings("");
        FakeClock clock(agora);
        // This room number is longer than tmovaptos.numero allows, and it is stored cut to
        // "01234".
        const int c = room("0123456", agora.addSecs(-7200));
        consumo(c, 1000, "Vinho", 1, 12345.67);
        consumo(c, 7, "Água", 3, 9);
        // A leftover line from an earlier hand-over, which this bill must replace.
        Db::exec(db(), "insert into tconsumo (numero, codigo, descricao, quantidade, valor) values (99, '1', 'velho', 1, 1)");
        Db::commit(db());
        ScriptedDialogs d;
        d.when = monitor;
        // While the monitor question is open, tmovaptos must still be unset, because the hand-over
        // comes only after the answer.
        d.meanwhile = [&] { QCOMPARE(second("select situacao from tmovaptos").toInt(), 0); };
        d.expect(monitor, Dialogs::Yes);
        Conta b(db(), *m_config, d);
        QVERIFY(b.FecharConta(param(c)));
        QVERIFY_DIALOGS(d);
        // Ends the second connection's snapshot, so the query sees the committed hand-over.
        Db::commit(m_db->second());
        QSqlQuery t = Db::exec(m_db->second(), "select numero, descricao, datahora_e, datahora_s, qtd_horas, "
                                               "cast(v_hospedagem as double), cast(v_desconto as double), "
                                               "cast(v_consumo as double), cast(subtotal as double), "
                                               "cast(total_conta as double), tipo, situacao, numeromonitor from tmovaptos");
        QVERIFY(t.next());
        QCOMPARE(t.value(0).toString(), QString("01234"));
        QCOMPARE(t.value(1).toString(), QString("Suíte 0123456"));
        QCOMPARE(t.value(2).toDateTime(), agora.addSecs(-7200));
        QCOMPARE(t.value(3).toDateTime(), agora);
        QCOMPARE(t.value(4).toInt(), 2);
        QCOMPARE(Dinheiro::fromReais(t.value(5).toDouble()), Dinheiro::centavos(3000));
        // Consumption is 12345,67 + 9,00 = 12354,67; adding the 30,00 lodging gives 12384,67.
        QCOMPARE(Dinheiro::fromReais(t.value(7).toDouble()), Dinheiro::centavos(1235467));
        QCOMPARE(Dinheiro::fromReais(t.value(9).toDouble()), Dinheiro::centavos(1238467));
        QCOMPARE(t.value(10).toString(), QString("0"));
        QCOMPARE(t.value(11).toInt(), 1);
        QVERIFY(!t.next()); // the single row is updated, never inserted
        // The lines are ordered by descricao descending, which puts "Vinho" before "Água".
        QSqlQuery l = Db::exec(m_db->second(), "select numero, codigo, descricao, quantidade, cast(valor as double) "
                                               "from tconsumo order by descricao desc");
        QVERIFY(l.next());
        QCOMPARE(l.value(1).toString(), QString("100")); // product 1000 cut to the column
        QCOMPARE(l.value(0).toInt(), c);
        QCOMPARE(Dinheiro::fromReais(l.value(4).toDouble()), Dinheiro::centavos(1234567));
        QVERIFY(l.next());
        QCOMPARE(l.value(2).toString(), QString("Água"));
        QVERIFY(!l.next());

        // A room without consumption empties the lines and sends nothing to add.
        const int s = room("02", agora.addSecs(-7200));
        // On the same Conta, the next bill's hand-over must clear the previous room's lines.
        d.expect(monitor, Dialogs::Yes);
        d.meanwhile = {};
        QVERIFY(b.FecharConta(param(s)));
        QCOMPARE(second("select count(*) from tconsumo").toInt(), 0);
        QCOMPARE(second("select v_consumo from tmovaptos").toDouble(), 0.0);
        QCOMPARE(second("select numero from tmovaptos").toString(), QString("02"));
        QVERIFY_DIALOGS(d);
    }

    // The monitor resets its state on its own connection while bills go out:
    // both lock the lines first, so neither waits for the other's time-out.
    // The monitor shows the hours as the stay's history keeps them: whole, half up.
    void monitorHoursHalfUp_data()
    {
        QTest::addColumn<int>("minutos");
        QTest::addColumn<int>("horas");
        QTest::newRow("1,5 h") << 90 << 2;
        QTest::newRow("2,5 h") << 150 << 3;
    }
    void monitorHoursHalfUp()
    {
        QFETCH(int, minutos);
        QFETCH(int, horas);
        FakeClock clock(agora);
        const int c = room("01", agora.addSecs(-60 * minutos));
        ScriptedDialogs d;
        Conta b(db(), *m_config, d);
        // In mode "01", a room with no exit is billed without any prompt.
        QVERIFY(b.FecharConta(param(c, "01")));
        QCOMPARE(b.HorasUso, minutos / 60.0);
        // HorasUso keeps the exact fraction, but the monitor rounds half up: 1,5 h becomes 2 and
        // 2,5 h becomes 3, not the 2 that rounding to even would give.
        QCOMPARE(second("select qtd_horas from tmovaptos").toInt(), horas);
    }

    void handOverBesideTheMonitorsReset()
    {
        FakeClock clock(agora);
        const int c = room("01", agora.addSecs(-7200));
        consumo(c, 1, "Refrigerante", 1, 5);
        // A 5 s lock wait makes a lock-order conflict fail with DbError quickly instead of
        // stalling the loop.
        Db::exec(db(), "set session innodb_lock_wait_timeout = 5");
        std::atomic<bool> fim = false;
        QString erroMonitor;
        const Db::Settings conf = m_db->settings();
        // Runs the monitor's reset in a loop on its own connection. It locks the tconsumo rows
        // first, and only then turns a shown hand-over (situacao 2) back to 0 and empties the
        // lines.
        QThread *monitorThread = QThread::create([&] {
            {
                QSqlDatabase m = Db::prepare("monitor_reset", conf, Db::Mode::Autocommit);
                try {
                    Db::open(m, Db::Mode::Autocommit);
                    while (!fim) {
                        Db::exec(m, "START TRANSACTION");
                        Db::exec(m, "select numero from tconsumo for update");
                        QSqlQuery u = Db::exec(m, "update tmovaptos set situacao = 0 where situacao = 2");
                        if (u.numRowsAffected() > 0)
                            Db::exec(m, "delete from tconsumo");
                        Db::exec(m, "COMMIT");
                    }
                } catch (const DbError &e) {
                    erroMonitor = e.text();
                }
                // The connection is closed and its handle goes out of scope before removeDatabase,
                // which Qt requires for the name to be released cleanly.
                m.close();
            }
            QSqlDatabase::removeDatabase("monitor_reset");
        });
        monitorThread->start();
        ScriptedDialogs d;
        Conta b(db(), *m_config, d);
        // From the second bill on, the exit written by the previous bill brings the renewal
        // prompt.
        for (int i = 0; i < 40; ++i) {
            if (i > 0)
                d.expect(renovar, Dialogs::Yes);
            QVERIFY(b.FecharConta(param(c)));
            // Marks the hand-over as shown, which the monitor thread resets to 0.
            Db::exec(db(), "update tmovaptos set situacao = 2");
            Db::commit(db());
        }
        fim = true;
        // The thread is stopped and joined before it is deleted and its error is read.
        monitorThread->wait();
        delete monitorThread;
        QVERIFY2(erroMonitor.isEmpty(), qPrintable(erroMonitor));
        QVERIFY_DIALOGS(d);
    }

    // ---------------------------------------------------------------- counter sale and payment

    void counterSale()
    {
        FakeClock clock(agora);
        const int c = room("01", agora.addSecs(-7200), {}, 7, {}, 30);
        Conta::Pedido p = param(c);
        // soConsumo bills only the counter lines, those with numero 0.
        p.soConsumo = true;
        ScriptedDialogs d;
        d.expect(descontoHospede, Dialogs::No);
        d.expect("Nenhum Item consumido!");
        Conta b(db(), *m_config, d);
        // A room bill with a guest comes first.
        QVERIFY(b.FecharConta(param(c)));
        QCOMPARE(b.IdHospedeConta, 7);
        b.LimpaConta(); // the switch to "Só Consumo" clears the panel
        Db::exec(db(), "update tmovaptos set situacao = 0");
        Db::commit(db());
        // With no counter lines, the bill shows "Nenhum Item consumido!", returns false and leaves
        // printing and exit disabled.
        QVERIFY(!b.FecharConta(p));
        QVERIFY(!b.painel.buImprec && !b.painel.buSair);
        QVERIFY_DIALOGS(d);

        consumo(0, 1, "Cerveja", 2, 12);
        consumo(0, 2, "Amendoim", 1, 4.5);
        consumo(c, 3, "Do quarto", 1, 100);
        // Even with counter lines, FecharConta returns false, but the panel is filled and the
        // buttons are enabled.
        QVERIFY(!b.FecharConta(p));
        QVERIFY(b.painel.buImprec && b.painel.buSair);
        // Only the numero-0 lines count, 12,00 + 4,50 = 16,50; the room's own line of 100,00 is
        // left out.
        QCOMPARE(b.painel.edConsumo.texto, QString("16,50"));
        QCOMPARE(b.painel.edTotal.texto, QString("16,50"));
        QCOMPARE(b.consumo.size(), 2);
        QVERIFY(!b.quarto);
        // The guest id from the earlier room bill is cleared for the sale.
        QCOMPARE(b.IdHospedeConta, 0);
        // The change counts the sale's own advance, none, not the selected room's.
        b.pagamentoDblClick(Conta::Pagamento::Dinheiro);
        QCOMPARE(b.painel.edDinheiro.texto, QString("16,50"));
        b.pagamentoExit(Conta::Pagamento::Dinheiro, b.painel.edDinheiro.texto);
        QCOMPARE(b.painel.edTroco.texto, QString("0,00"));
        // No guest on a counter sale.
        d.expect("Hospede não registrado!");
        b.pagamentoDblClick(Conta::Pagamento::Fiado);
        // The Fiado attempt was refused, so no hand-over was made.
        QCOMPARE(second("select count(*) from tmovaptos where situacao = 1").toInt(), 0);
        QVERIFY_DIALOGS(d);
    }

    void extraiValor_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("valor"); // empty: the conversion error
        // "R$" and thousands points are dropped. A point followed by one or two digits is taken as
        // the decimal separator, and otherwise as a thousands point. A minus sign is dropped, and
        // amounts above 99.999,99 or with two commas are refused.
        QTest::newRow("currency and thousands") << "R$ 1.234,50" << "1234,50";
        QTest::newRow("whole reais") << "R$ 50" << "50,00";
        QTest::newRow("empty") << "" << "0,00";
        QTest::newRow("a minus sign is dropped") << "-5" << "5,00";
        QTest::newRow("two commas") << "1,2,3" << "";
        QTest::newRow("a decimal point and two digits") << "12.50" << "12,50";
        QTest::newRow("a decimal point and one digit") << "12.5" << "12,50";
        QTest::newRow("a thousands point") << "1.234" << "1234,00";
        QTest::newRow("40 digits") << QString(40, '9') << "";
        QTest::newRow("the largest amount") << "R$ 99.999,99" << "99999,99";
        QTest::newRow("one centavo more") << "100.000,00" << "";
        QTest::newRow("a cash payment of 99.999.999.999") << "99.999.999.999" << "";
    }
    void extraiValor()
    {
        QFETCH(QString, texto);
        QFETCH(QString, valor);
        if (valor.isEmpty())
            QVERIFY_EXCEPTION_THROWN(Conta::ExtraiValor(texto), Recusada);
        else
            QCOMPARE(Formats::numero(Conta::ExtraiValor(texto)), valor);
    }

    // Total 130,00 with an advance of 30,00.
    void paymentEntry()
    {
        FakeClock clock(agora);
        // The 2 h lodging is 100,00 and the consumption 30,00, so the total is 130,00; the advance
        // of 30,00 is kept apart.
        Db::exec(db(), "update precos set valor = 100 where qtdHora = 2");
        Db::commit(db());
        const int c = room("01", agora.addSecs(-7200), {}, 0, {}, 30);
        consumo(c, 1, "Refrigerante", 2, 30);
        ScriptedDialogs d;
        Conta b(db(), *m_config, d);
        // Before any bill a double click does nothing.
        b.pagamentoDblClick(Conta::Pagamento::Dinheiro);
        QCOMPARE(b.painel.edDinheiro.texto, QString());
        QVERIFY(b.FecharConta(param(c)));
        QCOMPARE(b.painel.edTotal.texto, QString("130,00"));

        for (auto p : {Conta::Pagamento::Dinheiro, Conta::Pagamento::Cheque}) {
            // Cash or cheque fills the total less the advance, 100,00, and the change stays blank
            // until the field is left.
            b.pagamentoDblClick(p);
            const QString &edit = p == Conta::Pagamento::Dinheiro ? b.painel.edDinheiro.texto : b.painel.edCheque.texto;
            QCOMPARE(edit, QString("100,00"));
            QCOMPARE(b.painel.edTroco.texto, QString());
            b.pagamentoExit(p, edit);
            QCOMPARE(b.painel.edTroco.texto, QString("0,00"));
        }
        // Filling the cheque emptied the cash field, so only one of them holds the remainder.
        QCOMPARE(b.painel.edDinheiro.texto, QString());
        b.pagamentoDblClick(Conta::Pagamento::Cartao);
        // The card takes the whole 130,00 and clears the cheque.
        QCOMPARE(b.painel.edCartao.texto, QString("130,00"));
        QCOMPARE(b.ValorCartao, Dinheiro::centavos(13000));
        QCOMPARE(b.painel.edCheque.texto, QString());
        QCOMPARE(b.ValorCheque, Dinheiro());
        b.pagamentoExit(Conta::Pagamento::Cartao, b.painel.edCartao.texto);
        // The change is 130 card + 30 advance − 130 total = 30,00; with 50,00 cash added, it
        // becomes 80,00.
        QCOMPARE(b.painel.edTroco.texto, QString("30,00"));

        b.pagamentoExit(Conta::Pagamento::Dinheiro, "R$ 50");
        QCOMPARE(b.painel.edDinheiro.texto, QString("50,00"));
        QCOMPARE(b.painel.edTroco.texto, QString("80,00"));
        // A text that is no amount, or an amount beyond the limit, changes nothing.
        for (const auto &[p, texto] : {std::pair{Conta::Pagamento::Cartao, "1,2,3"}, std::pair{Conta::Pagamento::Cartao, "100000"},
                                       std::pair{Conta::Pagamento::Cheque, "99999,99"}}) { // the change would pass it
            // Each rejected entry keeps the card amount, the empty cheque and the change of 80,00.
            QVERIFY_EXCEPTION_THROWN(b.pagamentoExit(p, texto), Recusada);
            QCOMPARE(b.ValorCartao, Dinheiro::centavos(13000));
            QCOMPARE(b.painel.edCartao.texto, QString("130,00"));
            QCOMPARE(b.ValorCheque, Dinheiro());
            QCOMPARE(b.painel.edTroco.texto, QString("80,00"));
        }

        // Fiado, like the open balance, needs a registered guest, and this room has none.
        d.expect("Hospede não registrado!");
        b.pagamentoDblClick(Conta::Pagamento::Fiado);
        QCOMPARE(b.painel.edFiadorec.texto, QString());
        d.expect("Hospede não registrado!");
        b.edFiadoDblClick();
        QVERIFY_DIALOGS(d);
    }
};

QTEST_GUILESS_MAIN(TestConta)
#include "tst_conta.moc"
