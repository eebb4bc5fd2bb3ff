/*
 * Posts a kitchen voucher through Consumo, runs the station's ticket printer program against a
 * pseudo-terminal on its serial port 1, and compares the exact bytes that come out. The posting is
 * left uncommitted at first, so the test can check that the program prints nothing before
 * Db::commit. After each print the impressao table must drain to zero rows. A second posting, one
 * minute later, checks that the program keeps printing after its first batch.
 */
#include "consumo.h"
#include "database.h"
#include "ptypair.h"
#include "station.h"
#include "testdb.h"

#include <QProcess>
#include <QtTest>

using namespace operacao;

// A kitchen voucher from the front desk through the real ticket printer program
// to its serial line.
class TestConsumoImpressora : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;
    Station m_station;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDb>("consumo_impressora");
        // The station's settings point at this test database, so the printer program started below
        // reads from it.
        m_station.writeBanco(m_db->settings());
    }

    void aQueuedVoucherComesOutByteForByte()
    {
        const QDateTime entrada(QDate(2026, 5, 1), QTime(21, 30));
        Db::exec(m_db->db(), "insert into aptos (numero, descricao, classificacao, situacao, datahora_e) "
                             "values ('07', 'Suíte Lua', '00001', '1', :e)",
                 {{"e", entrada}});
        Consumo::Lancamento l;
        // The room was inserted but not committed on this connection, so last_insert_id() on the
        // same connection gives its codigo.
        l.codigo = Db::scalar(m_db->db(), "select last_insert_id()").toInt();
        l.entrada = entrada;
        // 1890 centavos times the quantity "2" is the "VALOR: 37,80" line in the expected text.
        l.item = {1, "PORÇÃO DE FRITAS", Dinheiro::centavos(1890), true};
        l.quantidade = "2";
        l.agora = QDateTime(QDate(2026, 5, 1), QTime(22, 5, 9));
        l.relogio = l.agora;
        l.operador = "ANA";
        l.voucher = true;
        QVERIFY(!Consumo(m_db->db()).lanca(l));

        // The pseudo-terminal is opened before the program starts.
        PtyPair pty(m_station.com(1));
        QProcess program;
        QVERIFY(m_station.start(program, IMPRESSORA_EXE));
        // Nothing leaves before the posting commits; then the whole voucher.
        QVERIFY(pty.readAll(1500).isEmpty());
        Db::commit(m_db->db());
        // Lines end in "\n\r", and the accented letters of "Suíte" and "PORÇÃO" come out as single
        // bytes, not as UTF-8.
        const QByteArray esperado = "APTO\n\r07 - Su\xedte Lua\n\r\n\r01/05/26 22:05:09\n\r\n\r"
                                    "Qtde: 2  -       POR\xc7\xc3O DE FRITAS\n\r\n\r"
                                    "Atendente:_______________________\n\r\n\rVALOR: 37,80\n\r\n\r\n\r\n\r\n\r";
        QCOMPARE(pty.read(esperado.size(), 10000), esperado);
        // The count is read through an autocommit second connection, so each retry sees the rows
        // the printer program has since deleted.
        QTRY_COMPARE(Db::scalar(m_db->second(Db::Mode::Autocommit), "select count(*) from impressao").toInt(), 0);
        // The printer goes on after a batch: the next voucher comes out too.
        l.agora = l.agora.addSecs(60);
        l.relogio = l.agora;
        QVERIFY(!Consumo(m_db->db()).lanca(l));
        Db::commit(m_db->db());
        const QByteArray segundo = pty.read(esperado.size(), 10000);
        QVERIFY_RUNNING(program);
        // Only the clock line differs from the first voucher, because agora moved by 60 seconds.
        QCOMPARE(segundo, QByteArray(esperado).replace("22:05:09", "22:06:09"));
        QTRY_COMPARE(Db::scalar(m_db->second(Db::Mode::Autocommit), "select count(*) from impressao").toInt(), 0);
        QVERIFY_STOP(program);
    }
};

QTEST_MAIN(TestConsumoImpressora)
#include "tst_consumo_impressora.moc"
