#include "dados.h"
#include "database.h"
#include "fmmain.h"
#include "loggedin.h"
#include "scripteddialogs.h"
#include "station.h"
#include "testdb.h"
#include "ui_fmmain.h"

#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QtTest>

using operacao::TfmMain;

// The page "Módulo externo" of the front desk with the real bill monitor running
// as a program on the same database: its heartbeat, the bill handed over, the
// thanks of the closing, and the monitor going away.
class TestExternoConta : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;
    Station m_frente, m_monitor;
    QProcess m_conta;
    std::unique_ptr<TdmDados> m_dm;
    std::unique_ptr<TfmMain> m_w;

    QSqlDatabase outro() { return m_db->connection("outro", Db::Mode::Autocommit); }
    QVariant val(const QString &sql) { return Db::scalar(outro(), sql); }
    // What the bill monitor shows, as its program wrote it last.
    QMap<QString, QString> tela() const { return m_monitor.tela(); }
    QString pagina() const { return tela().value("Notebook1"); }
    // A tick of the front desk once the monitor has answered the last one.
    void tickComMonitorVivo()
    {
        QTRY_COMPARE_WITH_TIMEOUT(val("select ativo from tmovaptos").toInt(), 0, 12000);
        m_w->Timer2Timer();
    }
    QStringList contaNaPagina() const
    {
        return {m_w->ui->lbQuarto1->text(), m_w->ui->lbentrada1->text(), m_w->ui->lbSaida1->text(),
                m_w->ui->lbUso1->text(), m_w->ui->lbValorUso1->text(), m_w->ui->lbConsumo1->text(),
                m_w->ui->lbTotal1->text(), m_w->ui->lbAguardando1->text()};
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDb>("externo_conta");
        Db::exec(m_db->db(), "update parametr set atualizaconta = 1, mens_conta = 'Confira sua conta'");
        Db::commit(m_db->db());
        m_db->writeSettings(m_frente.file("sistema.ini"));
        for (const char *k : {"MOTEL_HOME", "MOTEL_DRIVE_C", "MOTEL_WINDIR"})
            qputenv(k, QFile::encodeName(m_frente.path()));
        m_db->writeSettings(m_monitor.file("SISTEMA.INI"));
        QVERIFY(m_monitor.startConta(m_conta, CONTA_EXE));
        QTRY_COMPARE_WITH_TIMEOUT(pagina(), QString("0"), 10000);

        m_dm = loggedIn(Login::Program::Operacao, "ANA");
        m_dm->leParametros();
        m_w = std::make_unique<TfmMain>();
        for (QTimer *t : m_w->timers())
            t->stop();
    }
    void cleanupTestCase()
    {
        m_conta.kill();
        m_conta.waitForFinished();
        m_w.reset();
        m_dm.reset();
    }

    void theDeskFollowsTheRunningMonitor()
    {
        ScriptedDialogs d;
        tickComMonitorVivo();
        QCOMPARE(m_w->ui->lbComunicaExterno->text(), QString("Comunicando..."));
        QCOMPARE(m_w->ui->lbAguardando1->text(), QString("Aguardando  Conta..."));

        // "&Fechar Conta" hands a bill over and commits.
        QSqlDatabase frente = dmDados->ConexaoBD();
        Db::exec(frente, "delete from tconsumo");
        Db::exec(frente, "insert into tconsumo (numero, codigo, descricao, quantidade, valor) "
                         "values (3, '7', 'CERVEJA', 2, 15)");
        Db::exec(frente, "update tmovaptos set numero = '12', descricao = 'Suíte 12', datahora_e = '2026-05-01 22:00:00', "
                         "datahora_s = '2026-05-02 00:05:00', qtd_horas = 2, v_hospedagem = 40, v_desconto = 0, "
                         "v_consumo = 15, subtotal = 40, total_conta = 55, tipo = '0', situacao = 1");
        dmDados->Commit();
        QTRY_COMPARE_WITH_TIMEOUT(pagina(), QString("1"), 10000);
        const QMap<QString, QString> conta = tela();
        QCOMPARE(conta.value("dbnumero"), QString("12"));
        QCOMPARE(conta.value("dbtotal_conta"), QString("R$ 55,00"));
        QCOMPARE(conta.value("DBGrid1[0]"), QString("2|CERVEJA|R$ 15,00"));
        tickComMonitorVivo();
        QCOMPARE(m_w->ui->lbComunicaExterno->text(), QString("Comunicando..."));
        QCOMPARE(contaNaPagina(), (QStringList{"QUARTO:     12", "ENTRADA:    01/05/2026 22:00",
                                               "SAÍDA:      02/05/2026 00:05", "USO (HORAS):2", "VALOR:   R$ 40,00",
                                               "CONSUMO: R$ 15,00", "TOTAL    R$ 55,00", ""}));

        // The closing: the thank-you page, then the monitor waits again with no lines.
        Db::exec(frente, "update tmovaptos set situacao = '2'");
        dmDados->Commit();
        QTRY_COMPARE_WITH_TIMEOUT(pagina(), QString("2"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pagina(), QString("0"), 10000);
        QCOMPARE(val("select situacao from tmovaptos").toInt(), 0);
        QCOMPARE(val("select count(*) from tconsumo").toInt(), 0);
        tickComMonitorVivo();
        QCOMPARE(m_w->ui->lbAguardando1->text(), QString("Aguardando  Conta..."));

        // The monitor ends: lost within two ticks.
        QVERIFY_STOP(m_conta);
        m_w->Timer2Timer();
        m_w->Timer2Timer();
        QCOMPARE(m_w->ui->lbComunicaExterno->text(), QString("Sem comunicação..."));
        QVERIFY(!m_w->ui->imgComunicaErro->isHidden());
        QCOMPARE(contaNaPagina(), QStringList(8, QString()));
        QVERIFY_DIALOGS(d);
    }
};

QTEST_MAIN(TestExternoConta)
#include "tst_externo_conta.moc"
