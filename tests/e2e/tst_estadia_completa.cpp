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
    QMap<QString, QString> tela() const
    {
        QMap<QString, QString> r;
        QFile f(m_monitor.file("tela.txt"));
        if (f.open(QIODevice::ReadOnly))
            for (const QString &l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
                r.insert(l.section('=', 0, 0), l.section('=', 1));
        return r;
    }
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
    static QString portas(QChar porta1)
    {
        QString s = QString(48, 'A');
        s[0] = porta1;
        s[23] = 'F'; // the line check
        return s;
    }
    void porta(QChar estado) { SimulatedDoorBoard(m_frente.file("placa.txt")).setDoors(portas(estado)); }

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
        porta('A');
        Doors::setBoard(nullptr);

        // The bill monitor, which tells what it shows in tela.txt.
        m_db->writeSettings(m_monitor.file("SISTEMA.INI"));
        QProcessEnvironment env = m_monitor.environment();
        env.insert("MOTEL_CONTA_DUMP", m_monitor.file("tela.txt"));
        m_conta.setProcessEnvironment(env);
        m_conta.setProcessChannelMode(QProcess::ForwardedChannels);
        m_conta.start(CONTA_EXE, {});
        QVERIFY(m_conta.waitForStarted());

        // The ticket printer on COM1, a pseudo-terminal.
        m_impressora.writeBanco(m_db->settings());
        m_serial = std::make_unique<PtyPair>(m_impressora.com(1));
        QVERIFY(m_impressora.start(m_ticket, IMPRESSORA_EXE));
        QTRY_COMPARE_WITH_TIMEOUT(pagina(), QString("0"), 10000);
    }
    void cleanupTestCase()
    {
        for (QProcess *p : {&m_conta, &m_ticket}) {
            p->kill();
            p->waitForFinished();
        }
        m_serial.reset();
        Doors::setBoard(nullptr);
    }

    void fromTheDoorToTheCashBook()
    {
        FakeClock relogio(T.addSecs(-10));
        auto dm = loggedIn(Login::Program::Operacao, "ANA");
        dm->leParametros();
        dm->DireitoCaixa = true;
        dm->DireitoFaxina = true;
        ScriptedDialogs d;
        TfmMain w;
        for (QTimer *t : w.timers())
            t->stop();
        w.CalculaDiaPreco();
        const int codigo = val("select codigo from aptos where numero = '01'").toInt();

        // The door closes on the free room: the stay opens on the next poll.
        porta('F');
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
        w.ui->TabbedNotebook1->setCurrentWidget(w.ui->TabSheet2);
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
        porta('A');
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
        QCOMPARE(conta.value("dbnumero"), QString("01"));
        QCOMPARE(conta.value("dbdescricao"), QString("Suíte 01"));
        QCOMPARE(conta.value("dbdatahora_e"), QString("05/05/2026 22:00:00"));
        QCOMPARE(conta.value("dbdatahora_s"), QString("05/05/2026 23:30:00"));
        QCOMPARE(conta.value("dbv_hospedagem"), QString("R$ 40,00"));
        QCOMPARE(conta.value("dbv_consumo"), QString("R$ 33,90"));
        QCOMPARE(conta.value("dbtotal_conta"), QString("R$ 73,90"));
        QCOMPARE(conta.value("DBGrid1[0]"), QString("2|CERVEJA|R$ 15,00"));
        QCOMPARE(conta.value("DBGrid1[1]"), QString("1|PORÇÃO DE FRITAS - 05/05/26 22:20|R$ 18,90"));

        // Paid in cash with change, then closed.
        w.ui->edDinheiro->setText("100,00");
        w.pagamentoExit(operacao::Bill::Pagamento::Dinheiro);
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
        w.AtualizaDesocupados();
        QVERIFY(w.qyDesocupados().locate("numero", "01"));
        QVERIFY_DIALOGS(d);
    }
};

QTEST_MAIN(TestEstadiaCompleta)
#include "tst_estadia_completa.moc"
