/*
 * Runs database creation and upgrade against a live server and checks what they leave behind
 * through information_schema. initTestCase makes one TestDb that every slot shares; QtTest runs
 * the slots in declaration order, so the checks of a fresh database come first,
 * keysRefuseWhatTheyShould rolls back its inserts, and the upgrade tests commit changes that later
 * slots see. columns() turns a table's metadata into one comparable line per column, and
 * failedCreationLeavesNoDatabase uses its own database name and connection so its failures stay
 * away from the shared one.
 */
#include "database.h"
#include "password.h"
#include "schema.h"
#include "testdb.h"

#include <QSqlRecord>
#include <QtTest>

// The creation routine against the real server: tables, columns, defaults, upgrade.
class TestSchema : public QObject {
    Q_OBJECT

    QSqlDatabase db() { return m_db->db(); }
    // Owns the shared test database for the whole run; it stays null until initTestCase, and db()
    // dereferences it.
    std::unique_ptr<TestDb> m_db;

    // table -> "col type nullable default" lines, in column order.
    QStringList columns(const QString &table)
    {
        // table_schema = database() limits the rows to the connection's current database, and
        // ordinal_position keeps the table's own column order.
        QSqlQuery q = Db::exec(db(),
            "select column_name, column_type, is_nullable, column_default, extra from information_schema.columns "
            "where table_schema = database() and table_name = :t order by ordinal_position", {{"t", table}});
        QStringList out;
        // The five fields are joined by blanks and only the ends are trimmed: an empty default
        // leaves two blanks inside, as in the aptos codigo line, while empty trailing fields
        // vanish, as in digital mediumblob NO.
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(q.value(0).toString(), q.value(1).toString(),
                                                        q.value(2).toString(), q.value(3).toString(),
                                                        q.value(4).toString()).trimmed();
        return out;
    }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDb>("schema"); }

    void splitKeepsQuotedSeparatorsAndProcedureBodies()
    {
        // Five pieces go in, a create, a comment line, an insert, a procedure under a changed
        // delimiter and a final select; four statements must come out, with the comment and
        // DELIMITER lines dropped, the terminating separator removed, and semicolons inside quotes
        // or the procedure body kept.
        const QStringList s = Schema::splitStatements(
            "create table a (b char(1) default ';');\n-- a comment; here\n"
            "insert into a values ('x;y');\nDELIMITER $$\ncreate procedure p() begin select 1; select 2; end$$\n"
            "DELIMITER ;\nselect 3;");
        QCOMPARE(s.size(), 4);
        QCOMPARE(s[1], QStringLiteral("insert into a values ('x;y')"));
        QVERIFY(s[2].contains("select 1; select 2; end"));
        QCOMPARE(s[3], QStringLiteral("select 3"));
    }

    void createsTheTablesWithTheirColumns()
    {
        QCOMPARE(Db::scalar(db(), "select count(*) from information_schema.tables where table_schema = database()").toInt(), 43);
        QCOMPARE(Schema::missingTables(db()), QStringList());
        // aptos is checked at both ends, its auto-increment key first and its last nullable
        // column, so columns added or lost at either end show up.
        const QStringList aptos = columns("aptos");
        QCOMPARE(aptos.size(), 32);
        QCOMPARE(aptos.first(), QStringLiteral("codigo int(11) NO  auto_increment"));
        QCOMPARE(aptos.last(), QStringLiteral("versaorecibo int(11) YES NULL"));
        QVERIFY(columns("aptos").contains("permitelimpeza tinyint(4) YES -1"));
        QCOMPARE(columns("hospedes").last(), QStringLiteral("saldo double(10,2) NO 0.00"));
        QCOMPARE(columns("controle").at(2), QStringLiteral("senha varchar(255) NO ''"));
        QVERIFY(columns("digital").contains("digital mediumblob NO"));
        QVERIFY(columns("controle").contains("faxina tinyint(3) YES NULL"));
        // Only the first six characters are compared, so any latin1 collation of fotoscli passes.
        QCOMPARE(Db::scalar(db(), "select table_collation from information_schema.tables "
                                  "where table_schema = database() and table_name = 'fotoscli'").toString().left(6),
                 QStringLiteral("latin1"));
    }

    void insertsTheDefaultRows()
    {
        QCOMPARE(Db::scalar(db(), "select count(*) from controle").toInt(), 1);
        QSqlQuery c = Db::exec(db(), "select * from controle");
        QVERIFY(c.next());
        QCOMPARE(c.value("login").toString(), QStringLiteral("ADMINISTRADOR"));
        // The administrator's password is stored as a hash that matches the initial administrator
        // password, not as that password in plain text.
        QVERIFY(Password::isHash(c.value("senha").toString()));
        QVERIFY(Password::matches(c.value("senha").toString(), Password::initialAdministrator()));
        // Relies on the record's column order: every column from adm through utemail, inclusive,
        // must be zero.
        for (int i = c.record().indexOf("adm"); i <= c.record().indexOf("utemail"); ++i)
            QCOMPARE(c.value(i).toInt(), 0);

        QSqlQuery p = Db::exec(db(), "select * from parametr");
        QVERIFY(p.next());
        // A second next() that fails proves parametr has exactly one row; first() then moves back
        // to it, which needs a query that can scroll backwards.
        QVERIFY(!p.next());
        p.first();
        QVERIFY(p.value("tempoencerra").isNull());
        QCOMPARE(p.value("idrecibo").toInt(), 8240);
        QCOMPARE(p.value("tabprecos").toString(), QStringLiteral("03"));
        QCOMPARE(p.value("horaencerradia").toString(), QStringLiteral("12"));
        QCOMPARE(p.value("mensrec3").toString(), QStringLiteral("Volte Sempre .         Obrigado !!!"));
        QCOMPARE(p.value("desc2").toInt(), -1);

        QSqlQuery t = Db::exec(db(), "select numeromonitor, situacao, ativo, numero from tmovaptos");
        QVERIFY(t.next());
        QCOMPARE(t.value(0).toInt(), 1);
        QCOMPARE(t.value(1).toInt(), 0);
        QCOMPARE(t.value(2).toInt(), 0);
        QCOMPARE(t.value(3).toString(), QString());
        QVERIFY(!t.next());
    }

    void keysRefuseWhatTheyShould_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("refused");
        QTest::newRow("digital: one print per finger")
            << "insert into digital (idhospede, dedo, imagemdigital, digital) values (1, 2, 'a', 'b')"
            << "insert into digital (idhospede, dedo, imagemdigital, digital) values (1, 2, 'c', 'd')" << true;
        QTest::newRow("feriados: one row per day")
            << "insert into feriados (dia) values ('2026-12-25')" << "insert into feriados (dia) values ('2026-12-25')" << true;
        QTest::newRow("exibeimag: one row per file")
            << "insert into exibeimag (foto) values ('a.jpg')" << "insert into exibeimag (foto) values ('a.jpg')" << true;
        QTest::newRow("agradeimag: same file twice")
            << "insert into agradeimag (foto) values ('a.jpg')" << "insert into agradeimag (foto) values ('a.jpg')" << false;
        QTest::newRow("movaptos.numero not null")
            << "select 1" << "insert into movaptos (numero, datahora_e) values (NULL, now())" << true;
        QTest::newRow("controle.senha not null")
            << "select 1" << "insert into controle (login, senha) values ('X', NULL)" << true;
    }

    void keysRefuseWhatTheyShould()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, refused);
        // The first statement sets up a row the second may clash with; the NOT NULL rows use
        // select 1 so only the second statement decides.
        Db::exec(db(), first);
        bool failed = false;
        try {
            Db::exec(db(), second);
        } catch (const DbError &) {
            // Only a DbError counts as refused; any other exception escapes and fails the test.
            failed = true;
        }
        // Rolling back before the comparison drops both inserts whatever the outcome, so the next
        // data row starts from the same tables.
        Db::rollback(db());
        QCOMPARE(failed, refused);
    }

    void upgradeTwiceChangesNothing()
    {
        // A database made by the old script: narrow password column, small blobs, no balance.
        Db::exec(db(), "update controle set senha = 'ADM'");
        Db::exec(db(), "ALTER TABLE controle MODIFY senha char(15) NOT NULL DEFAULT ''");
        Db::exec(db(), "ALTER TABLE digital MODIFY digital blob NOT NULL");
        Db::exec(db(), "ALTER TABLE digital MODIFY imagemdigital blob NOT NULL");
        Db::exec(db(), "ALTER TABLE hospedes DROP COLUMN saldo");
        Db::exec(db(), "ALTER TABLE logportas MODIFY diferencaabre char(8), MODIFY diferencafecha char(8)");
        // IF EXISTS keeps the setup from failing whichever indexes the creation made; the upgrade
        // must put both back.
        Db::exec(db(), "ALTER TABLE consumo DROP INDEX IF EXISTS numero");
        Db::exec(db(), "ALTER TABLE movaptos DROP INDEX IF EXISTS idhospede");
        Db::exec(db(), "insert into hospedes (nome) values ('Maria')");
        Db::exec(db(), "insert into logportas (quarto, diferencaabre) values ('101', '00:20:00')");
        Db::exec(db(), "insert into controle (login, senha) values ('JOAO', 'ABC')");
        // The old shape and its rows are committed so the upgrade starts from them as it would on
        // a real old database.
        Db::commit(db());
        try {
            Schema::upgrade(db());
        } catch (const DbError &e) {
            // Fails with the server's message so the statement the upgrade could not run is
            // visible.
            QFAIL(qPrintable(e.text()));
        }
        // The columns after one upgrade are the reference; a second upgrade must leave them
        // identical.
        const QStringList once = columns("controle") + columns("digital") + columns("hospedes") + columns("logportas");
        Schema::upgrade(db());
        QCOMPARE(columns("controle") + columns("digital") + columns("hospedes") + columns("logportas"), once);
        QCOMPARE(columns("controle").at(2), QStringLiteral("senha varchar(255) NO ''"));
        QCOMPARE(columns("hospedes").last(), QStringLiteral("saldo double(10,2) NO 0.00"));
        QVERIFY2(columns("digital").contains("imagemdigital mediumblob NO"), qPrintable(columns("digital").join('|')));
        QVERIFY2(columns("digital").contains("digital mediumblob NO"), qPrintable(columns("digital").join('|')));
        // Widening the column keeps an existing plain password as it was, and the added balance
        // column gives an old guest 0.
        QCOMPARE(Db::scalar(db(), "select senha from controle where login = 'JOAO'").toString(), QStringLiteral("ABC"));
        QCOMPARE(Db::scalar(db(), "select saldo from hospedes where nome = 'Maria'").toDouble(), 0.0);
        // A door difference of 100 hours or more fits; the room's lines and a guest's stays are found by index.
        for (const char *c : {"diferencaabre char(16) YES NULL", "diferencafecha char(16) YES NULL"})
            QVERIFY2(columns("logportas").contains(c), qPrintable(columns("logportas").join('|')));
        QCOMPARE(Db::scalar(db(), "select diferencaabre from logportas").toString(), QStringLiteral("00:20:00"));
        // One row per index, named table.index followed by a blank and its columns in key order,
        // limited to the two indexes the setup dropped.
        QSqlQuery indices = Db::exec(db(), "select concat(table_name, '.', index_name, ' '), group_concat(column_name "
                                           "order by seq_in_index) from information_schema.statistics "
                                           "where table_schema = database() and (table_name, index_name) in "
                                           "(('consumo', 'numero'), ('movaptos', 'idhospede')) "
                                           "group by table_name, index_name order by 1");
        QStringList achados;
        while (indices.next())
            achados << indices.value(0).toString() + indices.value(1).toString();
        // movaptos.idhospede must come back as a composite index on idhospede then datahora_e.
        QCOMPARE(achados, (QStringList{"consumo.numero numero", "movaptos.idhospede idhospede,datahora_e"}));
    }

    // Prints of guests deleted before their prints went with them are deleted by
    // the upgrade; a living guest's stay.
    void upgradeDeletesOrphanPrints()
    {
        // Clearing digital first leaves only the two rows inserted below, so the result can be
        // compared exactly.
        Db::exec(db(), "delete from digital");
        Db::exec(db(), "insert into hospedes (nome) values ('Viva')");
        const int viva = Db::scalar(db(), "select max(idhospede) from hospedes").toInt();
        // viva + 1000 is above the largest guest id just read, so the second print belongs to no
        // guest.
        Db::exec(db(), "insert into digital (idhospede, dedo, imagemdigital, digital) values (:v, 1, '', 'a'), "
                       "(:o, 2, '', 'b')", {{"v", viva}, {"o", viva + 1000}});
        // Committed so the upgrade sees the prints; the commit after it keeps the deletion for the
        // query below.
        Db::commit(db());
        Schema::upgrade(db());
        Db::commit(db());
        QSqlQuery q = Db::exec(db(), "select concat(idhospede, '/', dedo) from digital");
        QStringList restam;
        while (q.next())
            restam << q.value(0).toString();
        QCOMPARE(restam, QStringList{QStringLiteral("%1/1").arg(viva)});
    }

    // Whatever fails once the database exists, it is dropped again: a statement,
    // a failure that is not the server's, or the connection to the new database.
    void failedCreationLeavesNoDatabase_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        // Each row names the failure injected, the error number the CreationError must carry and,
        // when not empty, its expected text; a failure not from the server carries 0 and its own
        // message.
        QTest::newRow("statement refused between the scripts") << "statement" << 1146 << "";
        QTest::newRow("failure of another kind") << "other" << 0 << "sem memória";
        QTest::newRow("connection to the new database refused") << "reconnect" << 1226 << "";
    }
    void failedCreationLeavesNoDatabase()
    {
        QFETCH(QString, failure);
        QFETCH(int, number);
        QFETCH(QString, text);
        TestDb server("schema_fail", false);
        const QString name = server.name();
        Db::Settings settings = TestDb::server();
        // The process id makes the user name distinct for each run of the test.
        const QString user = QStringLiteral("criador_%1").arg(QCoreApplication::applicationPid());
        if (failure == "reconnect") {
            // One connection at a time: the creating one stays open, so the new
            // database cannot be reached.
            Db::exec(m_db->admin(), QStringLiteral("CREATE OR REPLACE USER '%1'@'127.0.0.1' IDENTIFIED BY 'x' "
                                                   "WITH MAX_USER_CONNECTIONS 1").arg(user));
            // Grants rights on the database about to be created, so the limited user holds them
            // before it exists.
            Db::exec(m_db->admin(), QStringLiteral("GRANT ALL ON %1.* TO '%2'@'127.0.0.1'").arg(Db::quoteIdentifier(name), user));
            settings.user = user;
            settings.password = "x";
        }
        bool thrown = false;
        {
            // Scoped so the QSqlDatabase handle is gone before removeDatabase below; the callback
            // captures conn by reference.
            QSqlDatabase conn = Db::prepare("fail", settings, Db::Mode::Main);
            try {
                Schema::createDatabase(conn, Db::Mode::Main, name, "X", [&](const QString &step) {
                    // The callback receives each step's name; the failure is injected only at the
                    // tables step, after the database exists.
                    if (step != "tables")
                        return;
                    if (failure == "statement")
                        Db::exec(conn, "select * from nowhere");
                    if (failure == "other")
                        throw std::runtime_error("sem memória");
                });
            } catch (const Schema::CreationError &e) {
                thrown = true;
                QCOMPARE(e.number(), number);
                if (!text.isEmpty())
                    QCOMPARE(e.text(), text);
            }
            // Whatever failed, the creation leaves the connection closed.
            QVERIFY(!conn.isOpen());
        }
        QSqlDatabase::removeDatabase("fail");
        if (failure == "reconnect")
            Db::exec(m_db->admin(), QStringLiteral("DROP USER '%1'@'127.0.0.1'").arg(user));
        QVERIFY(thrown);
        // The shared connection checks the server's catalogue: no schema of that name may remain.
        QCOMPARE(Db::scalar(db(), "select count(*) from information_schema.schemata where schema_name = :n",
                            {{"n", name}}).toInt(), 0);
    }
};

// Runs the private slots in declaration order, which the shared database state depends on.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
