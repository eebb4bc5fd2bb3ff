/*
 * Runs the Db helper layer against a live server held by TestDb, and each slot checks that what a
 * statement stores or reports comes back unchanged. Most slots share the one connection from m_db
 * and end with Db::rollback, so the next slot starts with none of their rows. The two
 * connection-loss slots open their own named connection through a TcpForwarder, cut and restore
 * it, and remove that connection once the block holding its QSqlDatabase has ended. Data-driven
 * slots pair a _data function that declares columns and rows with a body that fetches them by the
 * same names.
 */
#include "database.h"
#include "formats.h"
#include "sessioncommands.h"
#include "tcpforwarder.h"
#include "testdb.h"

#include <QtTest>

// The database layer: what comes back is what was stored.
class TestDatabase : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;

private slots:
    // One TestDb serves the whole run, so every slot must undo what it writes or the next slot
    // sees it.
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
        // Clears the table so the scalar below reads only the row inserted next; the rollback
        // further down undoes both statements.
        Db::exec(db, "delete from consumo");
        Db::exec(db, "insert into consumo (descricao, valor) values ('x', :v)", {{"v", valor}});
        // Reads through Db::dinheiro with a qualified column name, while the next query passes the
        // bare name, so both spellings are covered.
        const double lido = Db::scalar(db, "select " + Db::dinheiro("consumo.valor") + " from consumo").toDouble();
        QSqlQuery q = Db::exec(db, "select " + Db::dinheiro("valor") + " from consumo where descricao = :d", {{"d", "x"}});
        QVERIFY(q.next());
        // The rollback comes before the comparisons, because a failing QCOMPARE returns from the
        // slot and would leave the row in consumo.
        Db::rollback(db);
        QCOMPARE(Dinheiro::fromReais(lido), Dinheiro::fromReais(valor));
        // q.value("valor") finds the column only if the expression from Db::dinheiro is named
        // after the bare column. Going through Dinheiro makes only the centavos count: 12345.67
        // must come back as the same amount.
        QCOMPARE(Dinheiro::fromReais(q.value("valor").toDouble()), Dinheiro::fromReais(valor));
    }

    // The driver never reconnects on its own: a statement after the connection
    // dropped fails, so a caller cannot carry on in a session that lost its unit.
    void lostConnectionIsNotReopenedBehindTheCaller()
    {
        // The forwarder sits between this connection and the server, so cut() can drop the link
        // without touching the server.
        TcpForwarder rede(TestDb::server().host, quint16(TestDb::server().port));
        Db::Settings s = m_db->settings();
        s.host = TestDb::server().host;
        s.port = rede.port();
        // Host and port point at the forwarder and the socket is cleared, so the settings leave no
        // path to the server except through it.
        s.socket.clear();
        {
            QSqlDatabase c = Db::prepare("perdida", s, Db::Mode::Main);
            Db::open(c, Db::Mode::Main);
            Db::exec(c, "set @unidade = 1");
            // Cut and then restore: the forwarder takes connections again, so a silent reconnect
            // would succeed, and the test shows that none is made.
            rede.cut();
            rede.restore();
            // Two tries. The first must report a connection error, and the second may fail any
            // way, as long as it does not run.
            for (int i = 0; i < 2; ++i) {
                try {
                    const QVariant v = Db::scalar(c, "select @unidade");
                    QFAIL(qPrintable("the statement ran on a new session: " + v.toString()));
                } catch (const DbError &e) {
                    // i > 0 lets the second try fail with any DbError; the message carries the
                    // server's number and text for diagnosis.
                    QVERIFY2(i > 0 || e.isConnectionError(), qPrintable(QString::number(e.number()) + " " + e.text()));
                }
            }
            // No connection went through the forwarder, so neither failed statement opened a new
            // session.
            QCOMPARE(rede.connections(), 0);
            c.close();
            // Only an explicit close and open reconnects, and the new session has none of the old
            // one's variables, so @unidade reads as NULL.
            Db::open(c, Db::Mode::Main);
            QVERIFY(Db::scalar(c, "select @unidade").isNull());
            c.close();
        }
        // Called after the block, so no QSqlDatabase copy of the connection is still alive when it
        // is removed.
        QSqlDatabase::removeDatabase("perdida");
    }

    // A statement with values is prepared once on its connection and then only
    // run: the driver resets it and executes it, two commands where preparing and
    // closing it each time made four. A value left out is NULL, not the last run's.
    void aStatementWithValuesIsPreparedOnce()
    {
        QSqlDatabase db = m_db->db();
        const QString sql = "select :a + 1, :b is null";
        // This first run happens before the counter starts, so the count below covers only the
        // reruns.
        QCOMPARE(Db::scalar(db, sql, {{"a", 1}, {"b", 7}}).toInt(), 2);
        // Counts the commands sent on db from here on.
        SessionCommands comandos(db);
        {
            // :b is left unbound, so the second column must be 1 (NULL) and not the 7 of the
            // previous run.
            QSqlQuery q = Db::exec(db, sql, {{"a", 2}});
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 3);
            QCOMPARE(q.value(1).toInt(), 1);
        }
        QCOMPARE(Db::scalar(db, sql, {{"a", 5}, {"b", 7}}).toInt(), 6);
        // Two runs after the counter started, each sending a reset and an execute, give 4;
        // preparing or closing on each run would raise it.
        QCOMPARE(comandos.count(), 4);
        Db::rollback(db);
    }

    // What a unit may hold decides whether the desk's periodic commit is sent.
    void pendingWorkFollowsWhatTheUnitMayHold_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("values");
        // The expected Db::pendingWork after the statement runs.
        QTest::addColumn<bool>("pendente");
        QTest::newRow("a read") << "select count(*) from feriados" << false << false;
        QTest::newRow("a read with values") << "select count(*) from feriados where dia > :d" << true << false;
        QTest::newRow("a write") << "delete from feriados where dia = '2001-01-01'" << false << true;
        QTest::newRow("a write with values") << "delete from feriados where dia = :d" << true << true;
        // The two spaces between FOR and UPDATE check that a locking read is recognised despite
        // irregular spacing.
        QTest::newRow("a locking read") << "select count(*) from feriados where dia > :d FOR  UPDATE" << true << true;
        QTest::newRow("a shared locking read") << "select count(*) from feriados lock in share mode" << false << true;
        QTest::newRow("a named lock") << "select get_lock('motel_x', 0)" << false << true;
        // Selects an unknown column, so the statement fails, and a failed statement still counts
        // as pending.
        QTest::newRow("a failed read") << "select nada from feriados" << false << true;
    }
    void pendingWorkFollowsWhatTheUnitMayHold()
    {
        QFETCH(QString, sql);
        QFETCH(bool, values);
        QFETCH(bool, pendente);
        QSqlDatabase db = m_db->db();
        // A read followed by a commit gives a known start with nothing pending.
        Db::exec(db, "select 1");
        Db::commit(db);
        QVERIFY(!Db::pendingWork(db));
        // Failing statements throw DbError; the empty catch lets the failed-read row go on to the
        // checks.
        try {
            if (values)
                Db::exec(db, sql, {{"d", "2001-01-01"}});
            else
                Db::exec(db, sql);
        } catch (const DbError &) {
        }
        QCOMPARE(Db::pendingWork(db), pendente);
        // A plain read afterwards leaves the flag as the first statement set it.
        Db::exec(db, "select 1");
        QCOMPARE(Db::pendingWork(db), pendente);
        Db::rollback(db);
        QVERIFY(!Db::pendingWork(db));
        // Releases the named lock taken by the get_lock row, which a rollback does not release,
        // then commits so nothing is pending for the next row.
        Db::exec(db, "do release_all_locks()");
        Db::commit(db);
        QVERIFY(!Db::pendingWork(db));
    }

    // A caller still reading the rows of a statement keeps them while the same
    // text runs again with other values.
    void aStatementStillBeingReadIsNotRunOver()
    {
        QSqlDatabase db = m_db->db();
        // Two rows one day apart: the outer query sees both, and the inner query, starting at the
        // second date, sees only b.
        Db::exec(db, "insert into feriados (dia, descricao) values ('2026-01-01', 'a'), ('2026-01-02', 'b')");
        const QString sql = "select descricao from feriados where dia >= :d order by dia";
        QStringList lidos;
        // fora stays open while dentro runs the same text with another value; if both shared one
        // executed statement, fora would lose its rows.
        QSqlQuery fora = Db::exec(db, sql, {{"d", "2026-01-01"}});
        while (fora.next()) {
            QSqlQuery dentro = Db::exec(db, sql, {{"d", "2026-01-02"}});
            QVERIFY(dentro.next());
            lidos << fora.value("descricao").toString() + dentro.value(0).toString();
        }
        Db::rollback(db);
        // Each entry is the outer row's descricao followed by the inner first row, which is b both
        // times: "ab", then "bb".
        QCOMPARE(lidos, QStringList({"ab", "bb"}));
    }

    // A prepared statement belongs to its session: after the connection dropped
    // and opened again, a statement with values runs on the new session.
    void preparedStatementsEndWithTheirSession()
    {
        TcpForwarder rede(TestDb::server().host, quint16(TestDb::server().port));
        Db::Settings s = m_db->settings();
        s.host = TestDb::server().host;
        s.port = rede.port();
        s.socket.clear();
        {
            QSqlDatabase c = Db::prepare("reaberta", s, Db::Mode::Autocommit);
            Db::open(c, Db::Mode::Autocommit);
            // The statement with a value is prepared on the first session.
            QCOMPARE(Db::scalar(c, "select :a", {{"a", 1}}).toInt(), 1);
            rede.cut();
            rede.restore();
            try {
                // The statement prepared on the lost session fails with a connection error instead
                // of running.
                Db::scalar(c, "select :a", {{"a", 2}});
                QFAIL("the statement ran on a lost connection");
            } catch (const DbError &e) {
                QVERIFY2(e.isConnectionError(), qPrintable(QString::number(e.number()) + " " + e.text()));
            }
            c.close();
            Db::open(c, Db::Mode::Autocommit);
            // After the reopen, the same text with a value runs, so it was prepared on the new
            // session rather than reused.
            QCOMPARE(Db::scalar(c, "select :a", {{"a", 3}}).toInt(), 3);
            c.close();
        }
        QSqlDatabase::removeDatabase("reaberta");
    }

    void likeLiteralMatchesOnlyTheText()
    {
        QSqlDatabase db = m_db->db();
        Db::exec(db, "insert into feriados (dia, descricao) values ('2026-01-01', '100% festa'), ('2026-01-02', '100 festa'), "
                     "('2026-01-03', 'a_b'), ('2026-01-04', 'axb')");
        // With % escaped, only '100% festa' matches the prefix; unescaped, the pattern "100%%"
        // would also match '100 festa'.
        QCOMPARE(Db::scalar(db, "select count(*) from feriados where descricao like :t",
                            {{"t", Db::likeLiteral("100%") + "%"}}).toInt(), 1);
        // With _ escaped, only 'a_b' matches; unescaped, _ would also match 'axb'.
        QCOMPARE(Db::scalar(db, "select count(*) from feriados where descricao like :t",
                            {{"t", Db::likeLiteral("a_b")}}).toInt(), 1);
        Db::rollback(db);
    }

    void quotedIdentifierCannotEscape()
    {
        // The backtick inside the name is doubled and the whole is wrapped in backticks, so the
        // text stays a single identifier.
        QCOMPARE(Db::quoteIdentifier("motel`; drop database x; --"), QStringLiteral("`motel``; drop database x; --`"));
    }
};

// The test uses no widgets, so it runs without a GUI application.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
