/*
 * Drives TfmConfigConexao, the connection settings dialog, against the live server from TestDb,
 * while ScriptedDialogs answers and records each message box the dialog raises. Each slot builds a
 * fresh IniFile on the same temporary path over the shared conn, fills the fields through fill,
 * calls BitBtn1Click, and then checks the dialog's result, whether the ini file exists, and what
 * the server now holds. init deletes the ini file and closes conn before each slot. The existing
 * database's own connection counts, creates and drops schemas beside the one the dialog targets.
 */
#include "base64.h"
#include "database.h"
#include "fmconfigconexao.h"
#include "inifile.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "ui_fmconfigconexao.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The connection dialog against the real server, answered by scripted boxes.
class TestConfigConexao : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // A database that already exists; its connection inspects and changes the server apart from
    // conn.
    std::unique_ptr<TestDb> existing;
    // The connection handed to each dialog; it is shared by every slot and closed by init.
    QSqlDatabase conn;

    QString iniPath() const { return dir.filePath("sistema.ini"); }

    // Host and user always come from the test server settings. Database, password and port come
    // from the caller, so a slot can make any of them wrong.
    void fill(TfmConfigConexao &d, const QString &banco, const QString &senha, const QString &porta)
    {
        const Db::Settings s = TestDb::server();
        d.ui->edhost->setText(s.host);
        d.ui->edbanco->setText(banco);
        d.ui->edusuario->setText(s.user);
        d.ui->edsenha->setText(senha);
        d.ui->edporta->setText(porta);
    }
    QString port() const { return QString::number(TestDb::server().port); }
    QString password() const { return TestDb::server().password; }

    // Counts schemas with exactly this name, so 0 or 1.
    int databases(const QString &name)
    {
        return Db::scalar(existing->db(), "select count(*) from information_schema.schemata where schema_name = :n",
                          {{"n", name}}).toInt();
    }
    // Quoted name plus IF EXISTS, so cleanup can run both before and after a slot without failing
    // on a missing schema.
    void dropDatabase(const QString &name)
    {
        Db::exec(existing->db(), "DROP DATABASE IF EXISTS " + Db::quoteIdentifier(name));
    }

private slots:
    void initTestCase()
    {
        existing = std::make_unique<TestDb>("cfgcon");
        conn = Db::prepare("dialog", TestDb::server(), Db::Mode::Main);
    }
    // Removing the file lets each slot assert that a refused attempt wrote nothing, and closing
    // conn makes every dialog start unconnected.
    void init() { QFile::remove(iniPath()); conn.close(); }

    void firstStartShowsEmptyHostAndDefaultPort()
    {
        IniFile ini(iniPath());
        TfmConfigConexao d(ini, conn);
        QCOMPARE(d.windowTitle(), QStringLiteral("Configurar Conexão"));
        QCOMPARE(d.ui->edhost->text(), QString());
        // With no ini file, the port field starts at 3306.
        QCOMPARE(d.ui->edporta->text(), QStringLiteral("3306"));
        QVERIFY(d.ui->BitBtn1->isDefault());
    }

    void portFieldTakesOnlyDigits()
    {
        IniFile ini(iniPath());
        TfmConfigConexao d(ini, conn);
        d.ui->edporta->clear();
        // The comma, dot and letter are dropped, leaving 3306; the Backspace that follows shows
        // editing keys still pass the filter.
        QTest::keyClicks(d.ui->edporta, "33,0.6a");
        QCOMPARE(d.ui->edporta->text(), QStringLiteral("3306"));
        QTest::keyClick(d.ui->edporta, Qt::Key_Backspace);
        QCOMPARE(d.ui->edporta->text(), QStringLiteral("330"));
    }

    void refusedAttemptsWriteNothing_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<bool>("rightPassword");
        QTest::addColumn<QString>("porta");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("usuario"); // empty: the server's
        QTest::addColumn<QString>("senha");   // empty: right or wrong as above
        QTest::newRow("wrong password") << "x" << false << "" << "Acesso negado!\nUsuário ou senha inválido !!!\n" << "" << "";
        // The <empty> marker asks for an empty port field, because an empty cell already means the
        // server's port.
        QTest::newRow("empty port") << "x" << true << "<empty>" << "'' não é um valor inteiro válido" << "" << "";
        QTest::newRow("nobody listening") << "x" << true << "1" << "Não foi possivel conectar no ip  127.0.0.1\n" << "" << "";
        QTest::newRow("empty database name") << "" << true << "" << "Informe o nome do banco de dados!" << "" << "";
        QTest::newRow("user outside Latin-1")
            << "x" << true << "" << "O usuário contém caracteres que não podem ser gravados na configuração.\n"
            << QStringLiteral("Łukasz") << "";
        QTest::newRow("password outside Latin-1")
            << "x" << true << "" << "A senha contém caracteres que não podem ser gravados na configuração.\n"
            << "" << QStringLiteral("senha€");
    }
    void refusedAttemptsWriteNothing()
    {
        QFETCH(QString, banco);
        QFETCH(bool, rightPassword);
        QFETCH(QString, porta);
        QFETCH(QString, box);
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        IniFile ini(iniPath());
        TfmConfigConexao d(ini, conn);
        // For the port, an empty cell gives the server's port, <empty> gives an empty field, and
        // any other value is used as it is, such as 1 for nobody listening.
        fill(d, banco, rightPassword ? password() : "wrong", porta.isEmpty() ? port() : porta == "<empty>" ? "" : porta);
        if (!usuario.isEmpty())
            d.ui->edusuario->setText(usuario);
        if (!senha.isEmpty())
            d.ui->edsenha->setText(senha);
        ScriptedDialogs dialogs;
        // Matches only the start of the box text.
        dialogs.expectPrefix(box);
        d.BitBtn1Click();
        QVERIFY_DIALOGS(dialogs);
        // A refused attempt neither creates the ini file nor accepts the dialog.
        QVERIFY(!QFile::exists(iniPath()));
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    void missingDatabaseCancelledWritesNothing()
    {
        // The _new suffix names a schema the slot expects to be absent; the slot that creates it
        // drops it at the end.
        const QString name = existing->name() + "_new";
        IniFile ini(iniPath());
        TfmConfigConexao d(ini, conn);
        fill(d, name, password(), port());
        ScriptedDialogs dialogs;
        dialogs.expect("Banco de dados inexistente deseja criar?", Dialogs::Cancel);
        d.BitBtn1Click();
        QVERIFY_DIALOGS(dialogs);
        // The question is shown under the caption Aviso.
        QCOMPARE(dialogs.shown.first().caption, QStringLiteral("Aviso"));
        QVERIFY(!QFile::exists(iniPath()));
        // Cancelling creates no schema.
        QCOMPARE(databases(name), 0);
    }

    void missingDatabaseCreatedAndSettingsWritten()
    {
        const QString name = existing->name() + "_new";
        IniFile ini(iniPath());
        TfmConfigConexao d(ini, conn);
        fill(d, name, password(), port());
        ScriptedDialogs dialogs;
        dialogs.expect("Banco de dados inexistente deseja criar?", Dialogs::Ok);
        d.BitBtn1Click();
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // After acceptance, conn is left open on the new schema.
        QCOMPARE(Db::scalar(conn, "select database()").toString(), name);
        QCOMPARE(Db::scalar(conn, "select count(*) from information_schema.tables where table_schema = :n",
                            {{"n", name}}).toInt(), 43);
        // Read from the other connection, so the parametr row must be visible outside conn.
        QCOMPARE(Db::scalar(existing->db(), "select count(*) from " + Db::quoteIdentifier(name) + ".parametr").toInt(), 1);
        QCOMPARE(ini.readString("BANCO", "HOSTNAME"), TestDb::server().host);
        QCOMPARE(ini.readString("BANCO", "DATABASE"), name);
        QCOMPARE(ini.readString("BANCO", "PORTA"), port());
        // User and password are stored Base64-encoded, and decoding gives back what was typed.
        QCOMPARE(DecodificaBase64(ini.readString("BANCO", "USER")), TestDb::server().user);
        QCOMPARE(DecodificaBase64(ini.readString("BANCO", "PASSWORD")), password());
        // Each of these three CONFIG keys is written as 0.
        for (const char *k : {"modulomesa", "COMUNICAPORTA", "USARCONTROLEDEPORTAS"})
            QCOMPARE(ini.readString("CONFIG", k), QStringLiteral("0"));
        // conn is closed before the schema it is using is dropped.
        conn.close();
        dropDatabase(name);
    }

    // A database that exists without the tables the creation makes (an empty one,
    // or one left half-built) is never accepted.
    void databaseWithoutTheTablesRefused_data()
    {
        QTest::addColumn<int>("tables");
        QTest::addColumn<QString>("missing");
        // The missing names are listed alphabetically, five at most, followed by "..."; with
        // agradeimag created, the list starts at the next name.
        QTest::newRow("empty database") << 0 << "agradeimag, anormal, aptos, caixa, classif, ...";
        QTest::newRow("one table only") << 1 << "anormal, aptos, caixa, classif, confmail, ...";
    }
    void databaseWithoutTheTablesRefused()
    {
        QFETCH(int, tables);
        QFETCH(QString, missing);
        const QString name = existing->name() + "_vazio";
        // Dropped first, so a schema left by an earlier failed run does not break CREATE DATABASE.
        dropDatabase(name);
        Db::exec(existing->db(), "CREATE DATABASE " + Db::quoteIdentifier(name));
        if (tables > 0)
            Db::exec(existing->db(), "CREATE TABLE " + Db::quoteIdentifier(name) + ".agradeimag LIKE agradeimag");
        IniFile ini(iniPath());
        TfmConfigConexao d(ini, conn);
        fill(d, name, password(), port());
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("O banco de dados %1 não tem as tabelas do sistema.\nTabelas ausentes: %2").arg(name, missing));
        d.BitBtn1Click();
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(iniPath()));
        // A refused database also leaves conn closed.
        QVERIFY(!conn.isOpen());
        dropDatabase(name);
    }

    // A settings file that was open to everyone becomes private once it holds the credentials.
    void existingDatabaseRunsNoScript()
    {
        // A second committed controle row; a count of 2 afterwards shows that the dialog neither
        // added nor removed rows.
        Db::exec(existing->db(), "insert into controle (login, senha) values ('OUTRO', 'x')");
        Db::commit(existing->db());
        {
            QFile f(iniPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A key in another section, which must survive the dialog's write.
            f.write("[CONFIG]\nIMPRIMEEM=LPT1\n");
        }
        // Group and others can read the file before the dialog runs.
        QVERIFY(QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                     QFile::ReadOther));
        IniFile ini(iniPath());
        TfmConfigConexao d(ini, conn);
        fill(d, existing->name(), password(), port());
        ScriptedDialogs dialogs;
        // No expectations: accepting a complete existing database raises no box.
        d.BitBtn1Click();
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(Db::scalar(existing->db(), "select count(*) from controle").toInt(), 2);
        QCOMPARE(ini.readString("BANCO", "DATABASE"), existing->name());
        QCOMPARE(ini.readString("CONFIG", "IMPRIMEEM"), QStringLiteral("LPT1"));
        // Every group and other permission bit is clear after the write.
        QCOMPARE(QFile::permissions(iniPath()) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                                  QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
                 QFile::Permissions());
    }
};

// QTEST_MAIN, because the dialog needs a widget application.
QTEST_MAIN(TestConfigConexao)
#include "tst_fmconfigconexao.moc"
