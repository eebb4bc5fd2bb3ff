#include "dados.h"
#include "database.h"
#include "doorboard.h"
#include "fakeclock.h"
#include "fmlistaprecos.h"
#include "fmlistpratos.h"
#include "fmmain.h"
#include "formats.h"
#include "inifile.h"
#include "loggedin.h"
#include "modal.h"
#include "ptypair.h"
#include "scripteddialogs.h"
#include "station.h"
#include "testdb.h"
#include "ui_fmmain.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QtTest>

using operacao::TfmMain;

// One stay from the door to the cash book: the front desk driven through its
// window with a set clock and the simulated board file, the real bill monitor
// and ticket printer running beside it on their own station folders, all on one
// database of the real server.
class TestEstadiaCompleta : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;
    Station m_frente, m_monitor, m_impressora;
    std::unique_ptr<PtyPair> m_serial;
    QProcess m_conta, m_ticket;
    // Tuesday: the demo's price of 2 hours is 40,00.
    const QDateTime T{QDate(2026, 5, 5), QTime(22, 0)};

    // As another program sees the data: only what was committed.
    QSqlDatabase outro() { return m_db->connection("outro", Db::Mode::Autocommit); }
    QVariant val(const QString &sql, const Db::Binds &b = {}) { return Db::scalar(outro(), sql, b); }
    QSqlRecord linha(const QString &sql, const Db::Binds &b = {})
    {
        QSqlQuery q = Db::exec(outro(), sql, b);
        return q.next() ? q.record() : QSqlRecord();
    }
    static qint64 centavos(const QVariant &reais) { return Dinheiro::fromReais(reais.toDouble()).emCentavos(); }
    QStringList coluna(const QString &sql)
    {
        QStringList r;
        QSqlQuery q = Db::exec(outro(), sql);
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

    // What the bill monitor shows, as its program wrote it last.
    QMap<QString, QString> tela() const { return m_monitor.tela(); }
    QString pagina() const { return tela().value("Notebook1"); }

    void demo()
    {
        QFile f(qEnvironmentVariable("MOTEL_SOURCE_DIR") + "/sql/demo.sql");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QString sql;
        for (const QString &l : QString::fromUtf8(f.readAll()).split('\n'))
            if (!l.startsWith("--"))
                sql += l + '\n';
        for (const QString &s : sql.split(";\n"))
            if (!s.trimmed().isEmpty())
                Db::exec(m_db->db(), s);
        Db::commit(m_db->db());
    }
    // Doors 1, 2, 3… as given, the others open, the line check closed.
    void porta(const QString &inicio)
    {
        QString s = QString(48, 'A').replace(0, inicio.size(), inicio);
        s[23] = 'F';
        SimulatedDoorBoard(m_frente.file("placa.txt")).setDoors(s);
    }

    // Picks `texto` in the picker that `abre` opens.
    template <class Picker>
    static void escolhe(TfmMain &w, const QString &texto, void (TfmMain::*abre)())
    {
        whenModal<Picker>([texto](Picker *p) {
            p->busca->query.locate("descricao", texto);
            p->accept();
        });
        (w.*abre)();
    }

    // A front-desk station: its folder, data module and window. Several live in this
    // process; the one in use is the data module the handlers reach.
    struct Frente {
        Station pasta;
        std::unique_ptr<TdmDados> dm;
        std::unique_ptr<TfmMain> w;
        void usa() { dmDados = dm.get(); }
        ~Frente()
        {
            usa();
            w.reset();
            dm.reset();
        }
    };
    void abre(Frente &f, const QString &conexao, const QString &operador)
    {
        QFile::copy(m_frente.file("sistema.ini"), f.pasta.file("sistema.ini"));
        qputenv("MOTEL_HOME", QFile::encodeName(f.pasta.path()));
        f.dm = loggedIn(Login::Program::Operacao, operador, conexao);
        qputenv("MOTEL_HOME", QFile::encodeName(m_frente.path()));
        f.usa();
        f.dm->leParametros();
        f.dm->DireitoCaixa = true;
        f.dm->DireitoFaxina = true;
        f.w = std::make_unique<TfmMain>();
        for (QTimer *t : f.w->timers())
            t->stop();
        f.w->ui->TabbedNotebook1->setCurrentWidget(f.w->ui->TabSheet2);
    }
    // The bill of `numero` on the station, paid in cash to the cent.
    void fechaConta(Frente &f, const QString &numero)
    {
        f.usa();
        QVERIFY(f.w->qyOcupados().locate("numero", numero));
        f.w->buFecharcontaClick();
        f.w->pagamentoDblClick(operacao::Conta::Pagamento::Dinheiro);
        QVERIFY(f.w->ui->buSair->isEnabled());
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDb>("estadia_completa");
        demo();
        Db::exec(m_db->db(), "update parametr set idrecibo = 500, atualizaconta = 1");
        Db::exec(m_db->db(), "insert into estoque (codigo, descricao, venda, quantidade, minimo, imprimir) "
                             "values ('CER', 'CERVEJA', 7.5, 10, 0, -1)");
        Db::exec(m_db->db(), "insert into pratos (descricao, valor, imprimir) values ('PORÇÃO DE FRITAS', 18.9, 0)");
        Db::commit(m_db->db());

        // The front desk: drives the doors, closes stays, asks before showing a bill.
        m_db->writeSettings(m_frente.file("sistema.ini"));
        IniFile ini(m_frente.file("sistema.ini"));
        for (const auto &[k, v] : {std::pair{"COMUNICAPORTA", "1"}, {"USARCONTROLEDEPORTAS", "1"},
                                   {"MostraPergMonitorExterno", "1"}, {"USARIMPRESSORASERIAL", "1"},
                                   {"TEMPOFAXINA", "00:10:00"}, {"faxinaautomatica", "S"}})
            ini.writeString("CONFIG", k, v);
        for (const char *k : {"MOTEL_HOME", "MOTEL_DRIVE_C", "MOTEL_WINDIR"})
            qputenv(k, QFile::encodeName(m_frente.path()));
        porta("AAA");
        Doors::setBoard(nullptr);

        // The bill monitor, which tells what it shows in tela.txt.
        m_db->writeSettings(m_monitor.file("SISTEMA.INI"));
        QVERIFY(m_monitor.startConta(m_conta, CONTA_EXE));

        // The ticket printer on COM1, a pseudo-terminal.
        m_impressora.writeBanco(m_db->settings());
        m_serial = std::make_unique<PtyPair>(m_impressora.com(1));
        QVERIFY(m_impressora.start(m_ticket, IMPRESSORA_EXE));
        QTRY_COMPARE_WITH_TIMEOUT(pagina(), QString("0"), 10000);
    }
    void cleanupTestCase()
    {
        Doors::setBoard(nullptr);
        QVERIFY_STOP(m_conta);
        QVERIFY_STOP(m_ticket);
        m_serial.reset();
    }

    void fromTheDoorToTheCashBook()
    {
        FakeClock relogio(T.addSecs(-10));
        ScriptedDialogs d;
        Frente frente;
        abre(frente, "ConexaoBD", "ANA");
        TfmMain &w = *frente.w;
        w.CalculaDiaPreco();
        const int codigo = val("select codigo from aptos where numero = '01'").toInt();

        // The door closes on the free room: the stay opens on the next poll.
        porta("F");
        relogio.setNow(T);
        w.Timer1Timer();
        const QSqlRecord aberto = linha("select situacao, datahora_e from aptos where codigo = :c", {{"c", codigo}});
        QCOMPARE(aberto.value("situacao").toString(), "1");
        QCOMPARE(aberto.value("datahora_e").toDateTime(), T);
        QCOMPARE(val("select idrecibo from parametr").toInt(), 501);
        QCOMPARE(coluna("select concat(codigo, tipo, ' ', descricao) from anormal order by contador"),
                 (QStringList{"003O UH saiu de arrumando para ocupado 01 05/05/26 22:00",
                              "003O Entrada UH 01 05/05/26 22:00"}));
        QCOMPARE(w.qyOcupados().count(), 1);
        QVERIFY(!w.qyDesocupados().locate("numero", "01"));

        // A product and a dish; the dish goes to the kitchen through the ticket printer.
        QVERIFY(w.qyOcupados().locate("codigo", codigo));
        relogio.setNow(T.addSecs(20 * 60 + 9));
        w.Timer1Timer(); // the desk's time moves on with its door poll
        escolhe<operacao::TfmListaPrecos>(w, "CERVEJA", &TfmMain::Button2Click);
        w.ui->edQtd->setText("2");
        w.Button3Click();
        escolhe<operacao::TfmListPratos>(w, "PORÇÃO DE FRITAS", &TfmMain::Button4Click);
        w.Button5Click();
        QVERIFY_DIALOGS(d);
        const QByteArray voucher = "APTO\n\r01 - Su\xedte 01\n\r\n\r05/05/26 22:20:09\n\r\n\r"
                                   "Qtde: 1  -       POR\xc7\xc3O DE FRITAS\n\r\n\r"
                                   "Atendente:_______________________\n\r\n\rVALOR: 18,90\n\r\n\r\n\r\n\r\n\r";
        QCOMPARE(m_serial->read(voucher.size(), 10000), voucher);
        QTRY_COMPARE(val("select count(*) from impressao").toInt(), 0);
        QCOMPARE(val("select count(*) from consumo where numero = :c", {{"c", codigo}}).toInt(), 2);

        // The door opens: the exit time.
        porta("A");
        relogio.setNow(T.addSecs(90 * 60));
        w.Timer1Timer();
        QCOMPARE(linha("select datahora_s from aptos where codigo = :c", {{"c", codigo}}).value(0).toDateTime(),
                 T.addSecs(90 * 60));

        // The bill, on the desk and on the guest's screen.
        relogio.setNow(T.addSecs(91 * 60));
        w.Timer1Timer();
        QVERIFY(w.qyOcupados().locate("codigo", codigo));
        // Billed up to the exit time the door gave.
        d.expect("Atenção\rRenovar data de Saída ?", Dialogs::No).expect("Exibir esta conta no monitor externo?", Dialogs::Yes);
        QTest::mouseClick(w.ui->buFecharconta, Qt::LeftButton);
        QVERIFY_DIALOGS(d);
        QCOMPARE(w.ui->edHorasGastas->text(), QString("02:00"));
        QCOMPARE(w.ui->edValHosp->text(), QString("40,00"));
        QCOMPARE(w.ui->edConsumo->text(), QString("33,90"));
        QCOMPARE(w.ui->edTotal->text(), QString("73,90"));
        QTRY_COMPARE_WITH_TIMEOUT(pagina(), QString("1"), 10000);
        const QMap<QString, QString> conta = tela();
        QCOMPARE(conta.value("Label12"), QString("Confira sua conta"));
        QCOMPARE(conta.value("dbnumero"), QString("01"));
        QCOMPARE(conta.value("dbdescricao"), QString("Suíte 01"));
        QCOMPARE(conta.value("dbdatahora_e"), QString("05/05/2026 22:00:00"));
        QCOMPARE(conta.value("dbdatahora_s"), QString("05/05/2026 23:30:00"));
        QCOMPARE(conta.value("dbqtd_horas"), QString("2"));
        QCOMPARE(conta.value("dbv_hospedagem"), QString("R$ 40,00"));
        QCOMPARE(conta.value("dbv_consumo"), QString("R$ 33,90"));
        QCOMPARE(conta.value("dbtotal_conta"), QString("R$ 73,90"));
        QCOMPARE(conta.value("DBGrid1[0]"), QString("2|CERVEJA|R$ 15,00"));
        QCOMPARE(conta.value("DBGrid1[1]"), QString("1|PORÇÃO DE FRITAS - 05/05/26 22:20|R$ 18,90"));

        // Paid in cash with change, then closed.
        w.ui->edDinheiro->setText("100,00");
        w.pagamentoExit(operacao::Conta::Pagamento::Dinheiro);
        QCOMPARE(w.ui->edTroco->text(), QString("26,10"));
        relogio.setNow(T.addSecs(92 * 60));
        w.Timer1Timer();
        QTest::mouseClick(w.ui->buSair, Qt::LeftButton);
        QVERIFY_DIALOGS(d);

        const QSqlRecord mov = linha("select numero, datahora_e, datahora_s, qtd_horas, cast(v_hospedagem as double) vh, "
                                     "cast(v_consumo as double) vc, cast(total_conta as double) tc, "
                                     "cast(dinheiro as double) di, cast(troco as double) tr, operador from movaptos");
        QCOMPARE(mov.value("numero").toString(), "01");
        QCOMPARE(mov.value("datahora_e").toDateTime(), T);
        QCOMPARE(mov.value("datahora_s").toDateTime(), T.addSecs(90 * 60));
        QCOMPARE(centavos(mov.value("vh")), 4000);
        QCOMPARE(centavos(mov.value("vc")), 3390);
        QCOMPARE(centavos(mov.value("tc")), 7390);
        QCOMPARE(centavos(mov.value("di")), 10000);
        QCOMPARE(centavos(mov.value("tr")), 2610);
        QCOMPARE(mov.value("operador").toString(), "ANA");
        // The door log of the stay: closed at the entry, opened at the exit, no alert.
        QCOMPARE(coluna("select concat_ws('|', quarto, fechamentoporta, aberturaporta, abreconta, fechaconta, "
                        "diferencaabre, diferencafecha, alertaabre, alertafecha, usuario) from logportas"),
                 QStringList{"01|2026-05-05 22:00:00|2026-05-05 23:30:00|2026-05-05 22:00:00|2026-05-05 23:30:00|"
                             "00:00:00|00:00:00|-1|-1|ANA"});
        QCOMPARE(val("select problemaporta from movaptos").toInt(), -1);
        QCOMPARE(coluna("select concat(descricao, '|', quantidade) from movest order by 1"),
                 (QStringList{"CERVEJA|2", "PORÇÃO DE FRITAS - 05/05/26 22:20|1"}));
        QCOMPARE(val("select quantidade from estoque where codigo = 'CER'").toInt(), 8);
        const QSqlRecord caixa = linha("select descricao, cast(entrada as double) entrada, cast(saldo as double) saldo, "
                                       "count(*) over () linhas from caixa");
        QCOMPARE(caixa.value("linhas").toInt(), 1);
        QCOMPARE(caixa.value("descricao").toString(), "Ocupação de quarto 01");
        QCOMPARE(centavos(caixa.value("entrada")), 7390);
        QCOMPARE(centavos(caixa.value("saldo")), 7390);
        QCOMPARE(val("select situacao from aptos where codigo = :c", {{"c", codigo}}).toString(), "2");
        QCOMPARE(w.qyOcupados().count(), 0);
        QVERIFY(w.qyArrumando().locate("numero", "01"));
        QCOMPARE(val("select count(*) from consumo").toInt(), 0);
        QCOMPARE(coluna("select codigo from anormal order by contador"), (QStringList{"003", "003", "004"}));

        // The guest's screen thanks, then waits again.
        QTRY_COMPARE_WITH_TIMEOUT(pagina(), QString("2"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pagina(), QString("0"), 10000);
        QCOMPARE(val("select situacao from tmovaptos").toInt(), 0);
        QCOMPARE(val("select count(*) from tconsumo").toInt(), 0);

        // Cleaning ends by itself; the room is free again and in the free list.
        relogio.setNow(T.addSecs(103 * 60));
        w.Timer1Timer();
        w.TmFaxinaTimer();
        QCOMPARE(val("select situacao from aptos where codigo = :c", {{"c", codigo}}).toString(), "0");
        QVERIFY(w.qyDesocupados().locate("numero", "01"));
        QCOMPARE(w.qyArrumando().count(), 0);
        QVERIFY_DIALOGS(d);
    }

    // Two front desks on the one database: each sees the other's stays at its
    // next list refresh, one room is closed once, and the cash book adds up.
    void twoStations()
    {
        const QDateTime T2 = T.addSecs(2 * 3600);
        FakeClock relogio(T2);
        ScriptedDialogs d;
        // 03 does not follow its door: it is checked in by hand.
        Db::exec(m_db->db(), "update aptos set usarporta = -1 where numero = '03'");
        Db::commit(m_db->db());
        Frente a, b;
        abre(a, "ConexaoBD", "ANA");
        abre(b, "ConexaoB", "BETO");

        // A's door opens a stay in 02; B checks 03 in by hand.
        a.usa();
        porta("AF");
        a.w->Timer1Timer();
        b.usa();
        b.w->Timer4Timer();
        QVERIFY(b.w->qyOcupados().locate("numero", "02"));
        QVERIFY(b.w->qyDesocupados().locate("numero", "03"));
        b.w->Button1Click();
        QVERIFY_DIALOGS(d);
        a.usa();
        a.w->Timer4Timer();
        QVERIFY(a.w->qyOcupados().locate("numero", "03"));
        QVERIFY(!a.w->qyDesocupados().locate("numero", "03"));
        // One receipt counter for both.
        QCOMPARE(coluna("select idrecibo from aptos where numero in ('02', '03') order by numero"),
                 (QStringList{"502", "503"}));

        // Both bill 02 after its door opened; the first to close wins.
        relogio.setNow(T2.addSecs(50 * 60));
        porta("AA");
        a.w->Timer1Timer();
        d.expect("Atenção\rRenovar data de Saída ?", Dialogs::No).expect("Exibir esta conta no monitor externo?", Dialogs::No);
        fechaConta(a, "02");
        b.usa();
        b.w->Timer4Timer();
        d.expect("Atenção\rRenovar data de Saída ?", Dialogs::No).expect("Exibir esta conta no monitor externo?", Dialogs::No);
        fechaConta(b, "02");
        QVERIFY_DIALOGS(d);
        const QString total = a.w->ui->edTotal->text();
        QCOMPARE(b.w->ui->edTotal->text(), total);
        a.usa();
        a.w->buSairClick();
        b.usa();
        d.expect("Conta já encerrada ou alterada. Refaça a conta.");
        b.w->buSairClick();
        QVERIFY_DIALOGS(d);
        QCOMPARE(val("select count(*) from movaptos where numero = '02'").toInt(), 1);
        QCOMPARE(val("select operador from movaptos where numero = '02'").toString(), "ANA");

        // B closes its own stay in 03.
        b.w->Timer4Timer();
        d.expect("Exibir esta conta no monitor externo?", Dialogs::No);
        fechaConta(b, "03");
        b.w->buSairClick();
        QVERIFY_DIALOGS(d);
        QCOMPARE(val("select count(*) from aptos where situacao = '2'").toInt(), 2);

        // Every row of the cash book carries the running balance of the rows before it.
        QSqlQuery q = Db::exec(outro(), "select descricao, cast(entrada as double), cast(saida as double), "
                                        "cast(saldo as double), login from caixa order by idcaixa");
        qint64 saldo = 0;
        QStringList linhas;
        while (q.next()) {
            saldo += centavos(q.value(1)) - centavos(q.value(2));
            QCOMPARE(centavos(q.value(3)), saldo);
            linhas << q.value(0).toString() + "|" + q.value(4).toString();
        }
        QCOMPARE(linhas, (QStringList{"Ocupação de quarto 01|ANA", "Ocupação de quarto 02|ANA",
                                      "Ocupação de quarto 03|BETO"}));
        QCOMPARE(saldo, 7390 + 2 * 4000);
    }
};

QTEST_MAIN(TestEstadiaCompleta)
#include "tst_estadia_completa.moc"
