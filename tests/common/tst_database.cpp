#include "database.h"
#include "formats.h"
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
