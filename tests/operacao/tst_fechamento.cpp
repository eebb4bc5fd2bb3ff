#include "conta.h"
#include "caixa.h"
#include "contapronta.h"
#include "dados.h"
#include "database.h"
#include "estadia.h"
#include "fakeclock.h"
#include "fechamento.h"
#include "fmmain.h"
#include "inifile.h"
#include "loggedin.h"
#include "password.h"
#include "scripteddialogs.h"
#include "station.h"
#include "stationsettings.h"
#include "testdb.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace operacao;

namespace {
const QDateTime entrada(QDate(2026, 5, 4), QTime(20, 0));
const QDateTime saida(QDate(2026, 5, 4), QTime(23, 0));
const QDateTime agora(QDate(2026, 5, 4), QTime(23, 1, 7));
struct Falha : std::runtime_error {
    Falha() : std::runtime_error("falha") {}
};
} // namespace

// "E&ncerrar Conta" without the window, and the cash book under several stations.
class TestFechamento : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TdmDados> m_dm;
    std::unique_ptr<IniFile> m_ini;
    std::unique_ptr<StationSettings> m_config;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    QSqlDatabase db() { return m_db->db(); }
    // The station's own connection, the one the closing and the log writers share.
    QSqlDatabase est() { return m_dm->ConexaoBD(); }
    QString path(const QString &f) const { return m_home.filePath(f); }

    int scalar(const QString &sql) { return Db::scalar(db(), sql).toInt(); }
    double real(const QString &sql) { return Db::scalar(db(), sql).toDouble(); }

    int room(const QString &numero, int idhospede = 0, const QString &hospede = {}, double adiantamento = 0,
             int usarporta = -1)
    {
        Db::exec(db(), "insert into aptos (numero, descricao, classificacao, situacao, datahora_e, idhospede, hospede, "
                       "tipohosp, adiantamento, observacao, usarporta, situacaodaporta, versaorecibo) "
                       "values (:n, 'Suíte', '00001', '1', :e, :h, :nome, '', :a, 'obs', :u, 'A', 3)",
                 {{"n", numero}, {"e", entrada}, {"h", idhospede}, {"nome", hospede}, {"a", adiantamento},
                  {"u", usarporta}});
        const int c = Db::scalar(db(), "select last_insert_id()").toInt();
        Db::commit(db());
        return c;
    }
    int produto(const QString &codigo, int quantidade)
    {
        Db::exec(db(), "insert into estoque (codigo, descricao, venda, quantidade, minimo) values (:c, 'CERVEJA', 5, :q, 0)",
                 {{"c", codigo}, {"q", quantidade}});
        const int c = Db::scalar(db(), "select last_insert_id()").toInt();
        Db::commit(db());
        return c;
    }
    void linha(int numero, int produto, int quantidade, double valor)
    {
        Db::exec(db(), "insert into consumo (numero, produto, descricao, quantidade, valor, operador, prato, datahora_e) "
                       "values (:n, :p, 'CERVEJA', :q, :v, 'ANA', 'N', :e)",
                 {{"n", numero}, {"p", produto}, {"q", quantidade}, {"v", valor}, {"e", entrada}});
        Db::commit(db());
    }
    std::unique_ptr<Conta> conta(int codigo, Dinheiro hospedagem = Dinheiro::centavos(5000))
    {
        return contaPronta(db(), *m_config, codigo, saida, hospedagem);
    }
    Fechamento::Resultado fecha(Conta &b, Caixa &caixa, std::function<void(const char *)> falha = {},
                                std::optional<QString> texto = QString("obs"))
    {
        Fechamento f(est(), *m_config, b, caixa);
        f.pedeTexto = [texto](const QString &, const QString &) { return texto; };
        f.depoisDe = std::move(falha);
        return f.buSairClick("ANA", agora);
    }
    Fechamento::Resultado fecha(Conta &b)
    {
        Caixa caixa(est());
        return fecha(b, caixa);
    }

private slots:
    void initTestCase()
    {
        qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
        qputenv("MOTEL_DRIVE_C", m_home.path().toLocal8Bit());
        m_db = std::make_unique<TestDb>("fechamento");
    }
    void init()
    {
        m_db->truncate({"aptos", "classif", "consumo", "estoque", "movest", "movaptos", "caixa", "hstcaixa", "anormal",
                        "logportas", "hospedes", "visitas", "vippontuacao", "tmovaptos", "movsocon"});
        Db::exec(db(), "insert into classif (codigo, descricao, pontuacaoporvisita, pontuacaocortesia) "
                       "values ('00001', 'Standard', 10, 60)");
        Db::exec(db(), "insert into tmovaptos (numero, situacao) values ('101', 1)");
        Db::commit(db());
        QFile::remove(path("sistema.ini"));
        m_db->writeSettings(path("sistema.ini"));
        m_ini = std::make_unique<IniFile>(path("sistema.ini"));
        m_config = std::make_unique<StationSettings>(*m_ini);
        m_dm = loggedIn(Login::Program::Operacao, "ANA");
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }
    void cleanup()
    {
        QVERIFY_DIALOGS(*m_dialogs);
        m_dm.reset();
    }

    void closesARoomAsOneUnit()
    {
        Db::exec(db(), "insert into hospedes (idhospede, nome, saldo) values (7, 'JOAO', 0)");
        Db::commit(db());
        const int c = room("101", 7, "JOAO");
        const int p = produto("001", 10);
        linha(c, p, 2, 10);
        linha(c, p, 1, 5);
        const int outro = room("102");
        linha(outro, p, 1, 5);
        auto b = conta(c);
        // The station's time of the closing is 7 s old; the cash row takes the clock.
        FakeClock relogio(agora.addSecs(7));
        const auto r = fecha(*b);
        QVERIFY(r.gravou);
        QCOMPARE(Db::scalar(db(), "select datahora from caixa").toDateTime(), agora.addSecs(7));
        QCOMPARE(Db::scalar(db(), "select datahoraencerramento from movaptos").toDateTime(), agora);
        QVERIFY(!r.recusa);
        QCOMPARE(Db::scalar(db(), "select group_concat(concat_ws('|', numero, datahora_e, idproduto = :p, descricao, "
                                  "quantidade, unitario, valortot, operador, prato) order by quantidade separator ';') "
                                  "from movest", {{"p", p}}).toString(),
                 QString("101|2026-05-04 20:00:00|1|CERVEJA|1|5|5|ANA|N;101|2026-05-04 20:00:00|1|CERVEJA|2|5|10|ANA|N"));
        QCOMPARE(scalar("select quantidade from estoque"), 7);
        QCOMPARE(real("select total_conta from movaptos"), 65.0);
        QCOMPARE(Db::scalar(db(), "select descricao from caixa").toString(), QString("Ocupação de quarto 101"));
        QCOMPARE(real("select entrada from caixa"), 65.0);
        QCOMPARE(Db::scalar(db(), "select observacao from caixa").toString(),
                 QString("Entrada: 04/05/2026 20:00:00\rSaída: 04/05/2026 23:00:00\rHospedagem: R$ 50,00\r"
                         "Desconto: R$ 0,00\rConsumo: R$ 15,00\rOperador: ANA"));
        QCOMPARE(Db::scalar(db(), "select concat(situacao, '|', coalesce(datahora_e, 'nulo'), '|', idhospede, '|', "
                                  "versaorecibo) from aptos where codigo = :c", {{"c", c}}).toString(),
                 QString("2|nulo|0|0"));
        QCOMPARE(scalar("select count(*) from consumo"), 1); // the other room's line stays
        QCOMPARE(scalar("select situacao from tmovaptos"), 2);
        QCOMPARE(scalar("select count(*) from anormal where codigo = '004'"), 1);
        QCOMPARE(scalar("select count(*) from visitas"), 1);
        // The points row names the stay it was earned on.
        QCOMPARE(scalar("select idmovapto from vippontuacao"), scalar("select contador from movaptos"));
        QCOMPARE(scalar("select pontuacao from vippontuacao"), 10);
        QVERIFY(!b->contaPronta());
    }

    // A failure after any write leaves the room occupied and nothing written; a retry closes once.
    void failureRollsBackEverything_data()
    {
        QTest::addColumn<QString>("passo");
        for (const char *p : {"movest", "movaptos", "caixa", "quarto", "hospede"})
            QTest::newRow(p) << p;
    }
    void failureRollsBackEverything()
    {
        QFETCH(QString, passo);
        const int c = room("101", 0, "MARIA");
        const int p = produto("001", 10);
        linha(c, p, 2, 10);
        auto b = conta(c);
        Caixa caixa(est());
        QVERIFY_THROWS_EXCEPTION(Falha, fecha(*b, caixa, [&](const char *n) {
            if (passo == n)
                throw Falha();
        }));
        for (const char *t : {"movaptos", "movest", "caixa", "visitas", "vippontuacao", "anormal"})
            QCOMPARE(scalar(QString("select count(*) from %1").arg(t)), 0);
        QCOMPARE(scalar("select quantidade from estoque"), 10);
        QCOMPARE(scalar("select count(*) from consumo"), 1);
        QCOMPARE(Db::scalar(db(), "select situacao from aptos").toString(), QString("1"));
        QCOMPARE(scalar("select situacao from tmovaptos"), 1);
        QVERIFY(b->contaPronta());
        QVERIFY(fecha(*b, caixa).gravou);
        QCOMPARE(scalar("select count(*) from movaptos"), 1);
        QCOMPARE(scalar("select count(*) from caixa"), 1);
        QCOMPARE(scalar("select quantidade from estoque"), 8);
    }

    // A station killed in the middle of a closing (SIGKILL: no word to the server)
    // leaves nothing of it: the server rolls its unit back, the room stays occupied
    // and the retry closes once. Killed after the commit, the whole closing stands.
    void killedMidClosing_data()
    {
        QTest::addColumn<QString>("passo");
        QTest::addColumn<bool>("fechado");
        QTest::newRow("after the stay row") << "movaptos" << false;
        QTest::newRow("after the cash row") << "caixa" << false;
        QTest::newRow("after the room reset") << "quarto" << false;
        QTest::newRow("after the commit") << "fim" << true;
    }
    void killedMidClosing()
    {
        QFETCH(QString, passo);
        QFETCH(bool, fechado);
        const int c = room("101");
        const int p = produto("001", 10);
        linha(c, p, 2, 10);
        QProcess estacao;
        estacao.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        estacao.start(FECHA_E_ESPERA, {QString::number(c), passo});
        QVERIFY(estacao.waitForStarted());
        QVERIFY(estacao.waitForReadyRead(60000));
        QCOMPARE(estacao.readAllStandardOutput().trimmed(), QByteArray("parado"));
        QVERIFY_STOP(estacao);
        // Waits until the server has let the dead session's locks go.
        Db::exec(db(), "select situacao from aptos where codigo = :c for update", {{"c", c}});
        Db::commit(db());
        const int n = fechado ? 1 : 0;
        for (const char *t : {"movaptos", "movest", "caixa"})
            QCOMPARE(scalar(QString("select count(*) from %1").arg(t)), n);
        QCOMPARE(scalar("select quantidade from estoque"), fechado ? 8 : 10);
        QCOMPARE(scalar("select count(*) from consumo"), 1 - n);
        QCOMPARE(Db::scalar(db(), "select situacao from aptos").toString(), QString(fechado ? "2" : "1"));
        if (fechado)
            return;
        auto b = conta(c);
        QVERIFY(fecha(*b).gravou);
        QCOMPARE(scalar("select count(*) from movaptos"), 1);
        QCOMPARE(scalar("select count(*) from caixa"), 1);
    }

    // A second bill of the same stay, or a line posted after the bill, is refused and writes nothing.
    void staleClosingIsRefused_data()
    {
        QTest::addColumn<int>("caso");
        QTest::newRow("closed by another station") << 0;
        QTest::newRow("line posted after the bill") << 1;
        QTest::newRow("line deleted after the bill") << 2;
        QTest::newRow("advance recorded after the bill") << 3;
    }
    void staleClosingIsRefused()
    {
        QFETCH(int, caso);
        const int c = room("101");
        const int p = produto("001", 10);
        linha(c, p, 1, 5);
        auto b = conta(c);
        QSqlDatabase outra = m_db->second();
        int antes = 0;
        if (caso == 0) {
            auto b2 = conta(c);
            QVERIFY(fecha(*b2).gravou);
            antes = 1;
        } else if (caso == 3) {
            QVERIFY(Caixa(outra).adiantamento(c, entrada, Dinheiro::centavos(2000), "BIA"));
            Db::commit(outra);
            antes = 1;
        } else {
            Db::exec(outra, caso == 1 ? "insert into consumo (numero, produto, quantidade, valor) values (:c, 1, 1, 9)"
                                      : "delete from consumo where numero = :c", {{"c", c}});
            Db::commit(outra);
        }
        const auto r = fecha(*b);
        QVERIFY(!r.gravou);
        QVERIFY(r.recusa);
        QCOMPARE(r.recusa->texto, Fechamento::textoRecusaAlterada());
        // The advance's own row is the only one in the book.
        QCOMPARE(scalar("select count(*) from movaptos"), caso == 3 ? 0 : antes);
        QCOMPARE(scalar("select count(*) from caixa"), antes);
        QCOMPARE(scalar("select count(*) from movest"), caso == 3 ? 0 : antes);
    }

    // The billed stay ended at another station (and a new one began in the room)
    // before "Encerrar Conta": nothing is written, the door log included, and the
    // refusal says why.
    void closingOfAStayThatLeftWritesNothing_data()
    {
        QTest::addColumn<bool>("novaEstadia");
        QTest::newRow("stay ended") << false;
        QTest::newRow("stay ended and a new one began") << true;
    }
    void closingOfAStayThatLeftWritesNothing()
    {
        QFETCH(bool, novaEstadia);
        const int c = room("101", 0, {}, 0, 0);
        linha(c, produto("001", 10), 1, 5);
        auto b = conta(c);
        QSqlDatabase outra = m_db->second();
        Db::exec(outra, "update aptos set situacao = '2', datahora_e = null, datahora_s = :s where codigo = :c",
                 {{"s", saida}, {"c", c}});
        if (novaEstadia)
            Db::exec(outra, "update aptos set situacao = '1', datahora_e = :e, datahora_s = null where codigo = :c",
                     {{"e", agora}, {"c", c}});
        Db::commit(outra);
        const auto r = fecha(*b);
        QVERIFY(!r.gravou);
        QVERIFY(r.recusa);
        QCOMPARE(r.recusa->texto, Fechamento::textoRecusaAlterada());
        for (const char *t : {"logportas", "movaptos", "caixa", "movest", "visitas"})
            QVERIFY2(scalar(QString("select count(*) from %1").arg(t)) == 0, t);
        QCOMPARE(scalar("select count(*) from consumo"), 1);
        QCOMPARE(Db::scalar(db(), "select situacao from aptos").toString(), QString(novaEstadia ? "1" : "2"));
    }

    // Two stations closing the same room at once: the room row lock lets exactly one through.
    void twoConnectionsCloseOnce()
    {
        const int c = room("101");
        const int p = produto("001", 10);
        linha(c, p, 1, 5);
        auto b = conta(c);
        // The other station holds the room row while it closes.
        QSqlDatabase outra = m_db->second();
        Db::exec(outra, "select situacao from aptos where codigo = :c for update", {{"c", c}});
        std::thread t([&] {
            QThread::msleep(300);
            Db::exec(outra, "update aptos set situacao = '2', datahora_e = null where codigo = :c", {{"c", c}});
            Db::commit(outra);
        });
        const auto r = fecha(*b);
        t.join();
        QVERIFY(!r.gravou);
        QCOMPARE(r.recusa->texto, Fechamento::textoRecusaAlterada());
        QCOMPARE(scalar("select count(*) from movaptos"), 0);
    }

    // A closing that holds its lines and a check-in of another room at the same
    // moment both finish: the check-in finds its room's old lines without
    // passing the closing's, and the cash book's lock is not one a check-in takes.
    void closingAndCheckInBothFinish()
    {
        const int c = room("101");
        const int p = produto("001", 10);
        linha(c, p, 2, 10);
        const int livre = room("102");
        Db::exec(db(), "update aptos set situacao = '0', datahora_e = null where codigo = :c", {{"c", livre}});
        Db::commit(db());
        linha(livre, p, 1, 5); // left by its last stay
        QProcess estacao;
        estacao.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        estacao.start(FECHA_E_ESPERA, {QString::number(c), "movest"});
        QVERIFY(estacao.waitForStarted());
        QVERIFY(estacao.waitForReadyRead(60000));
        QCOMPARE(estacao.readAllStandardOutput().trimmed(), QByteArray("parado"));
        std::atomic<int> entrada{-1}; // -1 running, 0 checked in, else the server's error
        std::thread t([&] {
            {
                QSqlDatabase d = Db::prepare("entrada", m_db->settings(), Db::Mode::Main);
                try {
                    Db::open(d, Db::Mode::Main);
                    Estadia e(d);
                    const bool abriu = e.abre(*e.le(livre), agora, QString(), "BIA");
                    Db::commit(d);
                    entrada = abriu ? 0 : 1;
                } catch (const DbError &x) {
                    Db::rollbackQuietly(d);
                    entrada = x.number();
                }
                d.close();
            }
            QSqlDatabase::removeDatabase("entrada");
        });
        // The closing goes on once the check-in has finished or waits for a lock.
        QDeadlineTimer limite(60000);
        while (entrada == -1 && !limite.hasExpired() &&
               Db::scalar(m_db->admin(), "select count(*) from information_schema.innodb_trx "
                                          "where trx_state = 'LOCK WAIT'").toInt() == 0)
            QThread::msleep(10);
        estacao.write("segue\n");
        QVERIFY(estacao.waitForFinished(120000));
        t.join();
        QCOMPARE(int(entrada), 0);
        QCOMPARE(estacao.exitStatus(), QProcess::NormalExit);
        QCOMPARE(estacao.exitCode(), 0);
        QCOMPARE(Db::scalar(db(), "select group_concat(situacao order by numero) from aptos").toString(),
                 QString("2,1"));
        QCOMPARE(scalar("select count(*) from movaptos"), 1);
        QCOMPARE(scalar("select count(*) from caixa"), 1);
        QCOMPARE(scalar("select count(*) from consumo"), 0);
    }

    // A check-in's new receipt number, not yet committed, holds no cash entry back.
    void cashBookDoesNotWaitForACheckIn()
    {
        QSqlDatabase outra = m_db->second();
        Db::exec(outra, "update parametr set idrecibo = LAST_INSERT_ID(idrecibo + 1)");
        Db::exec(est(), "SET SESSION innodb_lock_wait_timeout = 1");
        Caixa caixa(est());
        caixa.LancaCaixa("Reforço", {}, Dinheiro::centavos(1000), {}, "ANA");
        Db::commit(est());
        Db::rollback(outra);
        QCOMPARE(scalar("select count(*) from caixa"), 1);
    }

    // The same guest's points pay for one courtesy: a second stay billed while
    // they were still there is refused at its closing and writes nothing.
    void pointsPayForOneCourtesy()
    {
        Db::exec(db(), "insert into hospedes (idhospede, nome, saldo) values (7, 'JOAO', 0)");
        Db::exec(db(), "insert into vippontuacao (idhospede, pontuacao, pontuacaodisponivel) values (7, 80, 80)");
        Db::commit(db());
        const int a = room("101", 7, "JOAO"), b = room("102", 7, "JOAO");
        auto ca = conta(a), cb = conta(b);
        ca->CortesiaPontos = cb->CortesiaPontos = true;
        QVERIFY(fecha(*ca).gravou);
        const auto r = fecha(*cb);
        QVERIFY(!r.gravou);
        QVERIFY(r.recusa);
        QCOMPARE(r.recusa->texto, Fechamento::textoRecusaAlterada());
        QCOMPARE(scalar("select count(*) from movaptos"), 1);
        QCOMPARE(scalar("select count(*) from caixa"), 1);
        QCOMPARE(scalar("select count(*) from visitas"), 1);
        QCOMPARE(scalar("select pontuacaodisponivel from vippontuacao"), 20);
        QCOMPARE(Db::scalar(db(), "select situacao from aptos where codigo = :c", {{"c", b}}).toString(), QString("1"));
    }

    // The hours of the stay's history are the bill's, whole, half up, as the monitor shows them.
    void hoursHalfUp_data()
    {
        QTest::addColumn<double>("horas");
        QTest::addColumn<bool>("promocao");
        QTest::addColumn<int>("gravadas");
        QTest::newRow("1,5 h") << 1.5 << false << 2;
        QTest::newRow("1,49 h") << 1.49 << false << 1;
        QTest::newRow("2,5 h") << 2.5 << false << 3;
        QTest::newRow("Sunday promotion") << 1.0 << true << 2;
    }
    void hoursHalfUp()
    {
        QFETCH(double, horas);
        QFETCH(bool, promocao);
        QFETCH(int, gravadas);
        auto b = conta(room("101"));
        b->HorasUso = horas;
        b->PromocaoAplicada = promocao;
        QVERIFY(fecha(*b).gravou);
        QCOMPARE(scalar("select qtd_horas from movaptos"), gravadas);
    }

    void payment_data()
    {
        QTest::addColumn<QString>("dinheiro");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("130,00 = 30,00 + 100,00") << "100,00" << true;
        QTest::newRow("one centavo short") << "99,99" << false;
    }
    void payment()
    {
        QFETCH(QString, dinheiro);
        QFETCH(bool, aceita);
        const int c = room("101", 0, {}, 30);
        auto b = conta(c, Dinheiro::centavos(13000));
        b->painel.edDinheiro.digita(dinheiro);
        const auto r = fecha(*b);
        QCOMPARE(r.gravou, aceita);
        if (!aceita)
            QCOMPARE(r.recusa->texto, QString("Valor recebido menor que valor da Conta!"));
        else
            QCOMPARE(real("select entrada from caixa"), 100.0); // the advance was booked already
    }

    // A payment that reads as no amount stops the closing with the conversion error.
    void unreadablePayment()
    {
        const int c = room("101");
        auto b = conta(c);
        b->painel.edDinheiro.digita("1,2,3");
        QVERIFY_THROWS_EXCEPTION(Recusada, fecha(*b));
        QCOMPARE(scalar("select count(*) from movaptos"), 0);
    }

    // The payment is refused before the reason is asked; a discount without a reason is refused.
    void discountReason()
    {
        const int c = room("101");
        auto b = conta(c);
        b->ValorDesconto = Dinheiro::centavos(500);
        b->painel.edDinheiro.digita("0");
        bool perguntou = false;
        {
            Caixa caixa(est());
            Fechamento f(est(), *m_config, *b, caixa);
            f.pedeTexto = [&](const QString &, const QString &) { perguntou = true; return std::optional<QString>(); };
            QCOMPARE(f.buSairClick("ANA", agora).recusa->texto, QString("Valor recebido menor que valor da Conta!"));
            QVERIFY(!perguntou);
        }
        b->painel.edDinheiro.digita(b->painel.edTotal.texto);
        Caixa caixa(est());
        QCOMPARE(fecha(*b, caixa, {}, std::nullopt).recusa->texto,
                 QString("É preciso informar o motivo do desconto para encerrar esta conta"));
        QCOMPARE(scalar("select count(*) from movaptos"), 0);
        QVERIFY(fecha(*b, caixa, {}, QString("cliente antigo")).gravou);
        QCOMPARE(Db::scalar(db(), "select motivodesconto from movaptos").toString(), QString("cliente antigo"));
        QCOMPARE(scalar("select count(*) from anormal where codigo = '002'"), 1);
    }

    void doorLog_data()
    {
        QTest::addColumn<int>("usarporta");
        QTest::addColumn<QDateTime>("fechou");
        QTest::addColumn<QDateTime>("abriu");
        QTest::addColumn<QString>("log"); // diferencaabre|diferencafecha|alertaabre|alertafecha
        QTest::addColumn<int>("problema");
        QTest::newRow("closed 20 min after entry") << 0 << entrada.addSecs(20 * 60) << saida.addSecs(-60)
                                                   << "00:20:00|00:00:00|0|-1" << 0;
        QTest::newRow("opened 10 min after exit") << 0 << entrada.addSecs(60) << saida.addSecs(10 * 60)
                                                  << "00:01:00|00:10:00|-1|-1" << -1;
        QTest::newRow("null door times") << 0 << QDateTime() << QDateTime() << "-|00:00:00|0|-1" << 0;
        QTest::newRow("101 h on both sides") << 0 << entrada.addSecs(101 * 3600) << saida.addSecs(101 * 3600)
                                             << "101:00:00|101:00:00|0|0" << 0;
        QTest::newRow("room does not follow its door") << -1 << entrada << saida << "" << 0;
    }
    void doorLog()
    {
        QFETCH(int, usarporta);
        QFETCH(QDateTime, fechou);
        QFETCH(QDateTime, abriu);
        QFETCH(QString, log);
        QFETCH(int, problema);
        const int c = room("101", 0, {}, 0, usarporta);
        Db::exec(db(), "update aptos set fechamentodaporta = :f, aberturadaporta = :a where codigo = :c",
                 {{"f", fechou}, {"a", abriu}, {"c", c}});
        Db::commit(db());
        auto b = conta(c);
        QVERIFY(fecha(*b).gravou);
        QCOMPARE(Db::scalar(db(), "select group_concat(concat_ws('|', coalesce(diferencaabre, '-'), diferencafecha, "
                                  "alertaabre, alertafecha)) from logportas").toString(), log);
        QCOMPARE(scalar("select problemaporta from movaptos"), problema);
    }

    // A refused try keeps its door-log row: every try writes one.
    void refusedTriesKeepTheirDoorLog()
    {
        const int c = room("101", 0, {}, 0, 0);
        auto b = conta(c);
        b->painel.edDinheiro.digita("0");
        fecha(*b);
        fecha(*b);
        QCOMPARE(scalar("select count(*) from logportas"), 2);
        QCOMPARE(scalar("select count(*) from movaptos"), 0);
    }

    void balanceAndPoints()
    {
        Db::exec(db(), "insert into hospedes (idhospede, nome, saldo) values (7, 'JOAO', 100)");
        Db::exec(db(), "insert into vippontuacao (idhospede, pontuacao, pontuacaodisponivel) values (7, 30, 30), "
                       "(7, 50, 50), (7, 40, 40)");
        Db::commit(db());
        const int c = room("101", 7, "JOAO");
        auto b = conta(c);
        b->ValorFiado = Dinheiro::centavos(1500);
        b->ValorFiadoRec = Dinheiro::centavos(4000);
        b->CortesiaPontos = true;
        QVERIFY(fecha(*b).gravou);
        QCOMPARE(real("select saldo from hospedes"), 125.0);
        QCOMPARE(Db::scalar(db(), "select group_concat(pontuacaodisponivel order by idvippontuacao) from vippontuacao")
                     .toString(), QString("0,20,40"));
        QCOMPARE(scalar("select count(*) from vippontuacao where datausocortesia is not null"), 2);
        QCOMPARE(Db::scalar(db(), "select cortesia from movaptos").toString(), QString("S"));
        QVERIFY(!b->CortesiaPontos);
    }

    void counterSale()
    {
        const int p = produto("001", 10);
        linha(0, p, 2, 10);
        linha(0, p, 1, 5);
        auto b = conta(0);
        QVERIFY(fecha(*b).gravou);
        QCOMPARE(scalar("select count(*) from movest where numero = '0'"), 2);
        QCOMPARE(scalar("select count(*) from movsocon"), 1);
        QCOMPARE(Db::scalar(db(), "select concat(descricao, '|', observacao) from caixa").toString(),
                 QString("Só consumo|04/05/2026 23:01:07"));
        QCOMPARE(scalar("select count(*) from consumo"), 0);
        QCOMPARE(scalar("select quantidade from estoque"), 7);
        // Cancelled at the observation: nothing written, the panel cleared.
        linha(0, p, 1, 5);
        auto b2 = conta(0);
        Caixa caixa(est());
        const auto r = fecha(*b2, caixa, {}, std::nullopt);
        QVERIFY(!r.gravou && r.limpaConta);
        QCOMPARE(scalar("select count(*) from movsocon"), 1);
        QCOMPARE(scalar("select count(*) from consumo"), 1);
    }

    // Two stations writing 50 rows each: every balance follows the row before it.
    void cashBookUnderTwoStations()
    {
        auto escreve = [this](const QString &nome, int vezes) {
            {
                QSqlDatabase d = Db::prepare(nome, m_db->settings(), Db::Mode::Main);
                Db::open(d, Db::Mode::Main);
                Caixa c(d);
                for (int i = 0; i < vezes; ++i) {
                    c.LancaCaixa("x", {}, Dinheiro::centavos(100), {}, nome);
                    Db::commit(d);
                }
                d.close();
            }
            QSqlDatabase::removeDatabase(nome);
        };
        std::thread a(escreve, QString("estacaoA"), 50), b(escreve, QString("estacaoB"), 50);
        a.join();
        b.join();
        QCOMPARE(scalar("select count(*) from caixa"), 100);
        QCOMPARE(real("select saldo from caixa order by idcaixa desc limit 1"), 100.0);
        QCOMPARE(scalar("select count(*) from caixa c where saldo <> (select count(*) from caixa d "
                        "where d.idcaixa <= c.idcaixa)"), 0);
    }

    // Closing the book while another station writes: every row ends in one of the two books, once.
    void closingTheBookLosesNoRow()
    {
        Caixa caixa(db());
        caixa.LancaCaixa("Reforço", {}, Dinheiro::centavos(20000), {}, "ANA");
        Db::commit(db());
        std::thread t([this] {
            {
                QSqlDatabase d = Db::prepare("estacaoC", m_db->settings(), Db::Mode::Main);
                Db::open(d, Db::Mode::Main);
                Caixa c(d);
                for (int i = 0; i < 40; ++i) {
                    c.LancaCaixa("x", {}, Dinheiro::centavos(100), {}, "C");
                    Db::commit(d);
                }
                d.close();
            }
            QSqlDatabase::removeDatabase("estacaoC");
        });
        QThread::msleep(20);
        QCOMPARE(caixa.encerra("ANA"), 1);
        Db::commit(db());
        t.join();
        QCOMPARE(scalar("select count(*) from hstcaixa where descricao <> 'Abertura do caixa'") +
                     scalar("select count(*) from caixa where descricao <> 'Abertura do caixa'"),
                 41);
        QCOMPARE(scalar("select count(*) from caixa where descricao = 'Abertura do caixa'"), 1);
        QCOMPARE(scalar("select count(distinct idhstcaixa) from hstcaixa"), 1);
        // The open book's balance starts again from the opening row.
        QCOMPARE(real("select saldo from caixa order by idcaixa desc limit 1"),
                 scalar("select count(*) from caixa where descricao = 'x'") * 1.0);
        QCOMPARE(caixa.encerra("ANA"), 2);
        Db::commit(db());
    }

    void withdrawalAndReinforcement()
    {
        Caixa caixa(est());
        QVERIFY(caixa.reforco("troco", Dinheiro::centavos(20000), "CHEFE", "ANA"));
        QVERIFY(caixa.sangria("banco", Dinheiro::centavos(5000), "CHEFE", "ANA"));
        for (const qint64 v : {0, -100}) {
            QVERIFY(!caixa.sangria("x", Dinheiro::centavos(v), "CHEFE", "ANA"));
            QVERIFY(!caixa.reforco("x", Dinheiro::centavos(v), "CHEFE", "ANA"));
        }
        Db::commit(est());
        QCOMPARE(Db::scalar(db(), "select concat(descricao, '|', cast(saida as decimal(10,2)), '|', "
                                  "cast(saldo as decimal(10,2))) from caixa order by idcaixa desc limit 1").toString(),
                 QString("Sangria: banco - Autorizado por CHEFE|50.00|150.00"));
        QCOMPARE(scalar("select count(*) from caixa"), 2);
    }

    // A second advance adds to the first; both are in the book, also on a station that does not keep it.
    void advances()
    {
        const int c = room("12");
        Caixa caixa(est());
        caixa.ativo = false;
        QVERIFY(caixa.adiantamento(c, entrada, Dinheiro::centavos(3000), "ANA"));
        QVERIFY(caixa.adiantamento(c, entrada, Dinheiro::centavos(2000), "ANA"));
        QVERIFY(!caixa.adiantamento(c, entrada, Dinheiro(), "ANA"));
        Db::commit(est());
        QCOMPARE(real("select adiantamento from aptos"), 50.0);
        QCOMPARE(Db::scalar(db(), "select group_concat(concat(descricao, '=', cast(saldo as decimal(10,2))) "
                                  "order by idcaixa) from caixa").toString(),
                 QString("Adiantamento do quarto 12=30.00,Adiantamento do quarto 12=50.00"));
    }

    void supervisorPassword_data()
    {
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("administrator") << "chefe1" << "CHEFE" << "";
        QTest::newRow("without adm") << "ana123" << "" << "Operador não autorizado para acessar o módulo operação!";
        QTest::newRow("adm without the front-desk right") << "zeca12" << "ZECA" << "";
        QTest::newRow("nobody") << "zzz" << "" << "";
    }
    void supervisorPassword()
    {
        QFETCH(QString, senha);
        QFETCH(QString, login);
        QFETCH(QString, recusa);
        m_db->truncate({"controle"});
        Db::exec(db(), "insert into controle (login, senha, adm, ope) values ('CHEFE', :a, 0, 0), ('ANA', :b, -1, 0), "
                       "('ZECA', :c, 0, -1)",
                 {{"a", TestDb::passwordHash("chefe1")},
                  {"b", TestDb::passwordHash("ana123")},
                  {"c", TestDb::passwordHash("zeca12")}});
        Db::commit(db());
        QString r = "?";
        QCOMPARE(Caixa::supervisor(est(), senha, &r).value_or(QString()), login);
        QCOMPARE(r, login.isEmpty() ? recusa : QString("?"));
    }

    // "Encerrar caixa" on the page: asked first, then the book moves to the history under its number.
    // The new book's opening row takes the station's clock, not the time the door poll saw last.
    void closingTheBookFromThePage()
    {
        m_dm->leParametros();
        m_dm->DireitoCaixa = true;
        m_dm->DataHoraAtual = agora;
        FakeClock relogio(agora.addSecs(7));
        Caixa caixa(db());
        caixa.LancaCaixa("Reforço", {}, Dinheiro::centavos(1000), {}, "ANA");
        Db::commit(db());
        TfmMain w;
        for (QTimer *t : w.timers())
            t->stop();
        auto *b = w.findChild<QPushButton *>("Button8");
        m_dialogs->expect("Deseja realmente finalizar o caixa? Todos os dados serão apagados!", Dialogs::No);
        b->click();
        QCOMPARE(scalar("select count(*) from hstcaixa"), 0);
        m_dialogs->expect("Deseja realmente finalizar o caixa? Todos os dados serão apagados!", Dialogs::Yes)
            .expect("Caixa foi finalizado com código de fechamento nº 1");
        b->click();
        QVERIFY_DIALOGS(*m_dialogs);
        QCOMPARE(scalar("select count(*) from hstcaixa where idhstcaixa = 1"), 1);
        QCOMPARE(Db::scalar(db(), "select concat(descricao, '|', saldo) from caixa").toString(),
                 QString("Abertura do caixa|0.00"));
        QCOMPARE(Db::scalar(db(), "select datahora from caixa").toDateTime(), agora.addSecs(7));
    }

    void withoutTheCashRightNothingIsWritten()
    {
        Caixa caixa(db());
        caixa.ativo = false;
        caixa.LancaCaixa("x", {}, Dinheiro::centavos(100), {}, "ANA");
        QCOMPARE(scalar("select count(*) from caixa"), 0);
    }
};

QTEST_MAIN(TestFechamento)
#include "tst_fechamento.moc"
