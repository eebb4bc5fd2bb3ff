#include "database.h"
#include "formats.h"
#include "tcpforwarder.h"
#include "testdb.h"

#include <QtTest>

// The database layer: what comes back is what was stored.
class TestDatabase : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;

private slots:
    void initTestCase() { m_db = std::make_unique<TestDb>("database"); }

    void floatMoneyKeepsItsCentavos_data()
    {
        QTest::addColumn<double>("valor");
        QTest::newRow("five digits") << 12345.67;
        QTest::newRow("small") << 0.1;
        QTest::newRow("seven digits") << 99999.99;
    }
    void floatMoneyKeepsItsCentavos()
    {
        QFETCH(double, valor);
        QSqlDatabase db = m_db->db();
        Db::exec(db, "delete from consumo");
        Db::exec(db, "insert into consumo (descricao, valor) values ('x', :v)", {{"v", valor}});
        const double lido = Db::scalar(db, "select " + Db::dinheiro("consumo.valor") + " from consumo").toDouble();
        QSqlQuery q = Db::exec(db, "select " + Db::dinheiro("valor") + " from consumo where descricao = :d", {{"d", "x"}});
        QVERIFY(q.next());
        Db::rollback(db);
        QCOMPARE(Dinheiro::fromReais(lido), Dinheiro::fromReais(valor));
        QCOMPARE(Dinheiro::fromReais(q.value("valor").toDouble()), Dinheiro::fromReais(valor));
    }

    // The driver never reconnects on its own: a statement after the connection
    // dropped fails, so a caller cannot carry on in a session that lost its unit.
    void lostConnectionIsNotReopenedBehindTheCaller()
    {
        TcpForwarder rede(TestDb::server().host, quint16(TestDb::server().port));
        Db::Settings s = m_db->settings();
        s.host = TestDb::server().host;
        s.port = rede.port();
        s.socket.clear();
        {
            QSqlDatabase c = Db::prepare("perdida", s, Db::Mode::Main);
            Db::open(c, Db::Mode::Main);
            Db::exec(c, "set @unidade = 1");
            rede.cut();
            rede.restore();
            for (int i = 0; i < 2; ++i) {
                try {
                    const QVariant v = Db::scalar(c, "select @unidade");
                    QFAIL(qPrintable("the statement ran on a new session: " + v.toString()));
                } catch (const DbError &e) {
                    QVERIFY2(i > 0 || e.isConnectionError(), qPrintable(QString::number(e.number()) + " " + e.text()));
                }
            }
            QCOMPARE(rede.connections(), 0);
            c.close();
            Db::open(c, Db::Mode::Main);
            QVERIFY(Db::scalar(c, "select @unidade").isNull());
            c.close();
        }
        QSqlDatabase::removeDatabase("perdida");
    }

    void likeLiteralMatchesOnlyTheText()
    {
        QSqlDatabase db = m_db->db();
        Db::exec(db, "insert into feriados (dia, descricao) values ('2026-01-01', '100% festa'), ('2026-01-02', '100 festa'), "
                     "('2026-01-03', 'a_b'), ('2026-01-04', 'axb')");
        QCOMPARE(Db::scalar(db, "select count(*) from feriados where descricao like :t",
                            {{"t", Db::likeLiteral("100%") + "%"}}).toInt(), 1);
        QCOMPARE(Db::scalar(db, "select count(*) from feriados where descricao like :t",
                            {{"t", Db::likeLiteral("a_b")}}).toInt(), 1);
        Db::rollback(db);
    }

    void quotedIdentifierCannotEscape()
    {
        QCOMPARE(Db::quoteIdentifier("motel`; drop database x; --"), QStringLiteral("`motel``; drop database x; --`"));
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
