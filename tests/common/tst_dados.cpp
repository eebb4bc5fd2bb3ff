/*
 * Starts TdmDados against a test database, with the settings file kept under a temporary home. It
 * checks the start-up values, the login paths, the upgrade of an old password column, and the
 * writers for the anormal, logsistema, movsocon and movest tables. ScriptedPrompt answers the
 * password prompt once with a fixed text, or with nothing to cancel. Each test must end with no
 * global dmDados left, which cleanup checks, and tests that change the schema or the parameters
 * call recreate afterwards. The last tests cut the connection through a TCP forwarder to check how
 * failed units are rolled back, reported and recovered from.
 */
#include "modal.h"
#include "base64.h"
#include "dados.h"
#include "database.h"
#include "fakeclock.h"
#include "fmconfigconexao.h"
#include "fmlogin.h"
#include "inifile.h"
#include "loggedin.h"
#include "password.h"
#include "record.h"
#include "recusa.h"
#include "scripteddialogs.h"
#include "tcpforwarder.h"
#include "testdb.h"
#include "ui_fmlogin.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

class ScriptedPrompt : public PasswordPrompt {
public:
    explicit ScriptedPrompt(std::optional<QString> typed) : m_typed(std::move(typed)) {}
    // Returns the scripted text on the first call only; std::exchange leaves nullopt behind, so a
    // second ask reads as a cancel, as endsWithoutLogin's cancelled row relies on.
    std::optional<QString> ask() override { return std::exchange(m_typed, std::nullopt); }
    void clear() override {}

private:
    std::optional<QString> m_typed;
};

} // namespace

// Start-up of the data module and its log and sale writers, against the real server.
class TestDados : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<TestDb> m_db;
    QSqlDatabase db() { return m_db->db(); }
    QString ini() const { return m_home.filePath("sistema.ini"); }
    // The initial administrator's password; startUp types it lower-cased and the login still
    // accepts it.
    const QString admin = Password::initialAdministrator();

    // A data module connected as after the start-up, without the login (any box fails the test).
    std::unique_ptr<TdmDados> connected() { return loggedIn(Login::Program::Operacao, "ADMINISTRADOR"); }
    // The table name is pasted into the SQL text, so callers pass only fixed names.
    int count(const QString &table) { return Db::scalar(db(), "select count(*) from " + table).toInt(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
        m_db = std::make_unique<TestDb>("dados");
    }
    void init()
    {
        // Removed before rewriting, so no key changed by the previous test survives.
        QFile::remove(ini());
        m_db->writeSettings(ini());
    }
    // Every data module made by a test must be gone by the end of that test.
    void cleanup() { QVERIFY(!dmDados); }

    void versaoPrograma_data()
    {
        QTest::addColumn<QString>("fileVersion");
        QTest::addColumn<QString>("text");
        QTest::newRow("a.b.c.d gives a.b.d") << "2.1.0.57" << "2.1.57";
        QTest::newRow("leading zeros") << "02.01.09.007" << "2.1.7";
        QTest::newRow("no version") << "" << "";
        QTest::newRow("three numbers") << "2.1.57" << "";
        QTest::newRow("not a number") << "2.1.x.57" << "";
    }
    void versaoPrograma()
    {
        QFETCH(QString, fileVersion);
        QFETCH(QString, text);
        QCOMPARE(VersaoPrograma(fileVersion), text);
    }

    void cortaTextoCountsCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("cut");
        QTest::newRow("shorter") << "abc" << 5 << "abc";
        QTest::newRow("longer") << "abcdef" << 3 << "abc";
        // Width counts characters, not UTF-16 units: each accented letter counts once, and a
        // surrogate pair counts as one character that is never split.
        QTest::newRow("accents") << "ãéíõú" << 2 << "ãé";
        QTest::newRow("pair kept whole") << QString::fromUtf8("a\U0001F600b") << 2 << QString::fromUtf8("a\U0001F600");
        QTest::newRow("pair not split") << QString::fromUtf8("\U0001F600\U0001F600") << 1 << QString::fromUtf8("\U0001F600");
    }
    void cortaTextoCountsCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, cut);
        QCOMPARE(cortaTexto(text, width), cut);
    }

    void startUp_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("arrumacao");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<int>("hora");
        QTest::addColumn<int>("tolerancia");
        QTest::addColumn<QString>("empresa");
        // With the row intact, every value comes from parametr and TempoCancelamento is 10. In
        // "hour not a number", TempoArrumacao and TabelaPrecos still read 15 and "03", while the
        // hour, the tolerance and the company name stay 0 or empty. With no row at all, every
        // value stays empty and the box shows an empty text.
        QTest::newRow("parameter row") << "" << "" << 15 << "03" << 12 << 10 << "Motel Recanto das Flores";
        QTest::newRow("hour not a number")
            << "update parametr set horaencerradia = 'abc'" << "'abc' não é um valor inteiro válido" << 15 << "03"
            << 0 << 0 << "";
        QTest::newRow("no parameter row") << "delete from parametr" << "'' não é um valor inteiro válido" << 0 << ""
                                          << 0 << 0 << "";
    }
    void startUp()
    {
        QFETCH(QString, setup);
        QFETCH(QString, box);
        QFETCH(int, arrumacao);
        QFETCH(QString, tabela);
        QFETCH(int, hora);
        QFETCH(int, tolerancia);
        QFETCH(QString, empresa);
        if (!setup.isEmpty()) {
            Db::exec(db(), setup);
            Db::commit(db());
        }
        QCoreApplication::setApplicationVersion("3.4.5.6");
        ScriptedDialogs dialogs;
        if (!box.isEmpty())
            dialogs.expect(box);
        ScriptedPrompt prompt(admin.toLower());
        {
            TdmDados dm(Login::Program::Operacao);
            // Constructing TdmDados sets the global dmDados to it, and destroying it at the end of
            // the block clears it for cleanup.
            QCOMPARE(dmDados, &dm);
            QVERIFY(dm.DataModule1Create(&prompt));
            QVERIFY_DIALOGS(dialogs);
            QCOMPARE(dm.VersaoSistema, QStringLiteral("3.4.6"));
            QCOMPARE(dm.PastaPrograma, m_home.path() + "/");
            QCOMPARE(dm.NomeOperador, QStringLiteral("ADMINISTRADOR"));
            QVERIFY(dm.DireitoCaixa);
            QVERIFY(dm.DireitoFaxina);
            QCOMPARE(dm.TempoArrumacao, arrumacao);
            QCOMPARE(dm.TempoCancelamento, arrumacao ? 10 : 0);
            QCOMPARE(dm.TabelaPrecos, tabela);
            QCOMPARE(dm.HoraEncerramentoDia, hora);
            QCOMPARE(dm.TempoTolerancia, tolerancia);
            QCOMPARE(dm.NomeEmpresa, empresa);
            // The start-up also switches the default locale to a comma decimal point.
            QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
            QVERIFY(!dm.DataHoraAtual.isValid());
        }
        QCoreApplication::setApplicationVersion({});
        // Tests that changed parametr rebuild the database, so later tests see the original row.
        if (!setup.isEmpty())
            m_db->recreate();
    }

    void startUpThroughTheLoginWindow()
    {
        TdmDados dm(Login::Program::Administracao);
        ScriptedDialogs dialogs;
        dialogs.expect("Operador não cadastrado!");
        const QString password = admin;
        // The first login window gets a wrong password, which shows the expected "not registered"
        // box. The nested whenModal, registered inside the first handler, answers the second
        // window: its field must be empty, and it gets the right password.
        whenModal<TfmLogin>([password](TfmLogin *w) {
            QTest::keyClicks(w->ui->edit1, "errada");
            w->ui->OKBtn->click();
            whenModal<TfmLogin>([password](TfmLogin *w) {
                QCOMPARE(w->ui->edit1->text(), QString());
                QTest::keyClicks(w->ui->edit1, password);
                w->ui->OKBtn->click();
            });
        });
        QVERIFY(dm.DataModule1Create());
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(dm.NomeOperador, QStringLiteral("ADMINISTRADOR"));
        QVERIFY(dm.operador.granted("cadastro"));
    }

    void noSettingsOpensTheDialogAndCancelEnds()
    {
        // With no settings file the connection dialog opens; rejecting it ends the start-up with
        // exit code 0, with no connection open and no file written.
        QFile::remove(ini());
        TdmDados dm(Login::Program::Operacao);
        ScriptedDialogs dialogs;
        bool shown = false;
        whenModal<TfmConfigConexao>([&shown](TfmConfigConexao *w) {
            shown = true;
            w->reject();
        });
        QVERIFY(!dm.DataModule1Create());
        QVERIFY(shown);
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(dm.exitCode(), 0);
        QVERIFY(!dm.ConexaoBD().isOpen());
        QVERIFY(!QFile::exists(ini()));
    }

    void endsWithoutLogin_data()
    {
        QTest::addColumn<QString>("key"); // of [BANCO]
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("box"); // "~" is the settings file
        QTest::addColumn<int>("exitCode");
        // Base64 of a wrong password, so the server refuses the login with an error, exit code 1.
        const QString wrong = CodificaBase64("wrong");
        const QString conecta = "Erro ao conectar ao servidor\n";
        QTest::newRow("server refuses the connection")
            << "PASSWORD" << wrong << false << conecta + "Access denied for user" << 1;
        QTest::newRow("login cancelled") << "" << "" << true << "" << 0;
        // Never the operating-system user: a file that names no usable user is refused.
        QTest::newRow("USER not Base64") << "USER" << "bW90ZW*=" << false
                                         << conecta + "Arquivo ~, seção [BANCO], chave USER: o valor não está em Base64 válido." << 1;
        QTest::newRow("USER empty") << "USER" << "" << false
                                    << conecta + "Arquivo ~, seção [BANCO], chave USER: o usuário do banco de dados está vazio." << 1;
        QTest::newRow("PASSWORD not Base64") << "PASSWORD" << "senha" << false
                                             << conecta + "Arquivo ~, seção [BANCO], chave PASSWORD: o valor não está em Base64 válido." << 1;
    }
    void endsWithoutLogin()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, cancel);
        QFETCH(QString, box);
        QFETCH(int, exitCode);
        // The box texts name the settings file as ~, which is replaced with the real path here.
        box.replace("~", ini());
        if (!key.isEmpty()) {
            IniFile settings(ini());
            settings.writeString("BANCO", key, value);
        }
        ScriptedDialogs dialogs;
        if (!box.isEmpty())
            dialogs.expectPrefix(box);
        ScriptedPrompt prompt(cancel ? std::nullopt : std::optional<QString>(admin));
        TdmDados dm(Login::Program::Operacao);
        QVERIFY(!dm.DataModule1Create(&prompt));
        QVERIFY_DIALOGS(dialogs);
        if (key == "PASSWORD") // the secret, stored or decoded, is never shown
            QVERIFY(!dialogs.shown.value(0).text.contains(value) && !dialogs.shown.value(0).text.contains("wrong"));
        QCOMPARE(dm.exitCode(), exitCode);
        QVERIFY(!dm.ConexaoBD().isOpen());
        QVERIFY(dm.NomeOperador.isEmpty());
    }

    void oldDatabaseIsUpgradedAndItsClearPasswordHashed()
    {
        // Turns controle into an older shape: a 15-character column holding the clear password
        // CLARA.
        m_db->truncate({"controle"});
        Db::exec(db(), "alter table controle modify senha char(15) not null default ''");
        Db::exec(db(), "insert into controle (login, senha) values ('ANTIGO', 'CLARA')");
        Db::commit(db());
        // Typed lower-case, as for the administrator, and still accepted against the clear
        // password.
        ScriptedPrompt prompt(QStringLiteral("clara"));
        ScriptedDialogs dialogs;
        {
            TdmDados dm(Login::Program::Operacao);
            QVERIFY(dm.DataModule1Create(&prompt));
            QCOMPARE(dm.NomeOperador, QStringLiteral("ANTIGO"));
        }
        QVERIFY_DIALOGS(dialogs);
        // After the start-up, the column is varchar(255) and holds a hash instead of the clear
        // text.
        QCOMPARE(Db::scalar(db(), "select column_type from information_schema.columns where table_schema = database() "
                                  "and table_name = 'controle' and column_name = 'senha'").toString(),
                 QStringLiteral("varchar(255)"));
        QVERIFY(Password::isHash(Db::scalar(db(), "select senha from controle").toString()));
        m_db->recreate();
    }

    void geraanormal_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("rows");
        // Only the value 0 turns the abnormal log off; a missing key or any other text, even one
        // that is not a number, leaves it on, so the write makes one row.
        QTest::newRow("missing") << "<none>" << true << 1;
        QTest::newRow("0") << "0" << false << 0;
        QTest::newRow("1") << "1" << true << 1;
        QTest::newRow("not a number") << "sim" << true << 1;
    }
    void geraanormal()
    {
        QFETCH(QString, value);
        QFETCH(bool, active);
        QFETCH(int, rows);
        if (value != "<none>")
            IniFile(ini()).writeString("config", "geraanormal", value);
        m_db->truncate({"anormal"});
        {
            auto dm = connected();
            QCOMPARE(dm->AnormalAtivo, active);
            dm->GravaAnormal("Entrada no módulo Operação", dm->NomeOperador, "O", "001");
        }
        QCOMPARE(count("anormal"), rows);
    }

    void writersStoreTheirValues()
    {
        m_db->truncate({"anormal", "logsistema", "movsocon", "movest"});
        // The fake clock gives the time GravaAnormal stamps; movsocon and movest take the sale
        // time passed in instead.
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(23, 59, 58)));
        const QDateTime venda(QDate(2026, 5, 1), QTime(21, 30, 5));
        {
            auto dm = connected();
            dm->GravaAnormal("UH 12 entrou em faxina em 01/05/2026 23:59", "ANA", "A", "004");
            dm->GravaLogSistema("Cadastro de aptos", "Abertura do formulário");
            // Amounts go in as centavos and are read back as reais, then converted. Consumption
            // 1500 less a discount of 150 is a total of 1350, and 2000 paid gives 650 change.
            dm->GravaMovSoCon("ANA", "balcão", venda, 10, Dinheiro::centavos(150), Dinheiro::centavos(1500),
                              Dinheiro::centavos(0), Dinheiro::centavos(1350), Dinheiro::centavos(2000),
                              Dinheiro::centavos(0), Dinheiro::centavos(0), Dinheiro::centavos(0),
                              Dinheiro::centavos(650));
            dm->GravaMovEst("0", 7, venda, "Água mineral", 3, Dinheiro::centavos(250), Dinheiro::centavos(750), "ANA",
                            "N");
            dm->Commit();
        }
        QSqlQuery a = Db::exec(db(), "select datahora, codigo, tipo, descricao, operador from anormal");
        QVERIFY(a.next());
        QCOMPARE(a.value(0).toDateTime(), clock.now());
        QCOMPARE(a.value(1).toString(), QStringLiteral("004"));
        QCOMPARE(a.value(2).toString(), QStringLiteral("A"));
        QCOMPARE(a.value(3).toString(), QStringLiteral("UH 12 entrou em faxina em 01/05/2026 23:59"));
        QCOMPARE(a.value(4).toString(), QStringLiteral("ANA"));

        QSqlQuery l = Db::exec(db(), "select usuario, formulario, mensagem, datahora is not null from logsistema");
        QVERIFY(l.next());
        // The log takes the user from the module's NomeOperador, ADMINISTRADOR, since
        // GravaLogSistema gets no operator argument.
        QCOMPARE(l.value(0).toString(), QStringLiteral("ADMINISTRADOR"));
        QCOMPARE(l.value(1).toString(), QStringLiteral("Cadastro de aptos"));
        QCOMPARE(l.value(2).toString(), QStringLiteral("Abertura do formulário"));
        QVERIFY(l.value(3).toBool());

        QSqlQuery s = Db::exec(db(), "select datahora_e, idhospede, perc_desc, v_desconto, v_consumo, total_conta, "
                                     "dinheiro, troco, operador, observacao from movsocon");
        QVERIFY(s.next());
        QCOMPARE(s.value(0).toDateTime(), venda);
        // GravaMovSoCon gets no guest, so idhospede stays NULL.
        QVERIFY(s.value(1).isNull());
        QCOMPARE(s.value(2).toInt(), 10);
        QCOMPARE(Dinheiro::fromReais(s.value(3).toDouble()), Dinheiro::centavos(150));
        QCOMPARE(Dinheiro::fromReais(s.value(4).toDouble()), Dinheiro::centavos(1500));
        QCOMPARE(Dinheiro::fromReais(s.value(5).toDouble()), Dinheiro::centavos(1350));
        QCOMPARE(Dinheiro::fromReais(s.value(6).toDouble()), Dinheiro::centavos(2000));
        QCOMPARE(Dinheiro::fromReais(s.value(7).toDouble()), Dinheiro::centavos(650));
        QCOMPARE(s.value(8).toString(), QStringLiteral("ANA"));
        QCOMPARE(s.value(9).toString(), QStringLiteral("balcão"));

        QSqlQuery e = Db::exec(db(), "select numero, datahora_e, idproduto, descricao, quantidade, unitario, valortot, "
                                     "operador, prato from movest");
        QVERIFY(e.next());
        QCOMPARE(e.value(0).toString(), QStringLiteral("0"));
        QCOMPARE(e.value(1).toDateTime(), venda);
        QCOMPARE(e.value(2).toInt(), 7);
        QCOMPARE(e.value(3).toString(), QStringLiteral("Água mineral"));
        QCOMPARE(e.value(4).toInt(), 3);
        QCOMPARE(Dinheiro::fromReais(e.value(5).toDouble()), Dinheiro::centavos(250));
        QCOMPARE(Dinheiro::fromReais(e.value(6).toDouble()), Dinheiro::centavos(750));
        QCOMPARE(e.value(7).toString(), QStringLiteral("ANA"));
        QCOMPARE(e.value(8).toString(), QStringLiteral("N"));
    }

    void longTextsAreCut_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("widths"); // "column width"
        QTest::newRow("anormal") << "anormal" << QStringList{"codigo 3", "tipo 1", "descricao 250", "operador 25"};
        QTest::newRow("logsistema") << "logsistema" << QStringList{"usuario 40", "formulario 200", "mensagem 200"};
        QTest::newRow("movsocon") << "movsocon" << QStringList{"operador 25", "observacao 250"};
        QTest::newRow("movest") << "movest" << QStringList{"numero 5", "descricao 80", "operador 25", "prato 1"};
    }
    void longTextsAreCut()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, widths);
        m_db->truncate({table});
        // 300 copies of a character that is two bytes in UTF-8, so the cut is checked in
        // characters, not bytes.
        const QString longText = QString("ç").repeated(300);
        {
            auto dm = connected();
            // Set long too, for the writers that take the operator from the module rather than
            // from an argument.
            dm->NomeOperador = longText;
            const QDateTime t = QDateTime(QDate(2026, 5, 1), QTime(22, 0));
            const Dinheiro z;
            if (table == "anormal")
                dm->GravaAnormal(longText, longText, longText, longText);
            else if (table == "logsistema")
                dm->GravaLogSistema(longText, longText);
            else if (table == "movsocon")
                dm->GravaMovSoCon(longText, longText, t, 0, z, z, z, z, z, z, z, z, z);
            else
                dm->GravaMovEst(longText, 1, t, longText, 1, z, z, longText, longText);
        }
        // Each entry is "column width"; the stored text must be exactly that many characters,
        // counted by char_length.
        for (const QString &w : widths) {
            const QStringList f = w.split(' ');
            QCOMPARE(Db::scalar(db(), QStringLiteral("select char_length(%1) from %2").arg(f[0], table)).toInt(),
                     f[1].toInt());
        }
    }

    void writtenRowsAreSeenByOthersOnlyAfterTheCommit()
    {
        m_db->truncate({"anormal", "movest"});
        QSqlDatabase other = m_db->second();
        auto dm = connected();
        dm->GravaAnormal("x", "ANA", "O", "001");
        dm->GravaMovEst("1", 1, QDateTime(QDate(2026, 5, 1), QTime(22, 0)), "x", 1, {}, {}, "ANA", "S");
        // Another connection sees neither row before the Commit.
        QCOMPARE(Db::scalar(other, "select count(*) from anormal").toInt(), 0);
        QCOMPARE(Db::scalar(other, "select count(*) from movest").toInt(), 0);
        dm->Commit();
        QCOMPARE(Db::scalar(other, "select count(*) from anormal").toInt(), 1);
        QCOMPARE(Db::scalar(other, "select count(*) from movest").toInt(), 1);

        // The orderly end commits before it disconnects.
        dm->GravaAnormal("y", "ANA", "O", "001");
        QCOMPARE(Db::scalar(other, "select count(*) from anormal").toInt(), 1);
        dm.reset();
        QCOMPARE(Db::scalar(other, "select count(*) from anormal").toInt(), 2);
    }

    // A lost connection is closed, never reused: the unit in flight went with it.
    // Each operator's action that fails meanwhile says so in a box, in the operator's
    // words only (the driver's text goes to stderr); a timer's tick says nothing but
    // the signal. A new connection opens once the server answers, and it starts clean.
    void lostConnectionIsReopenedWithoutTheLostUnit()
    {
        // The module's traffic passes through the forwarder, whose port is written into the
        // settings, so cut() drops the connection while the server keeps running.
        TcpForwarder rede(TestDb::server().host, quint16(TestDb::server().port));
        IniFile(ini()).writeString("BANCO", "PORTA", QString::number(rede.port()));
        auto dm = connected();
        dm->IntervaloReconexao = 0;
        QList<bool> sinais;
        connect(dm.get(), &TdmDados::servidorMudou, this, [&sinais](bool presente) { sinais << presente; });
        QVERIFY(dm->reconecta());
        // This unit is never committed; after the reconnection its row must not exist.
        dm->GravaAnormal("unidade perdida", "ANA", "O", "001");

        rede.cut();
        ScriptedDialogs d;
        const QString semConexao = "Sem conexão com o servidor de banco de dados. A operação em andamento foi "
                                   "desfeita; o sistema volta a funcionar sozinho quando o servidor responder.";
        // The first COMMIT met the loss: whether it reached the server is unknown to the
        // program, so it is never called undone.
        d.expect(ModuloDados::TextoGravacaoIncerta).expect(semConexao);
        // Three failing commits in a row. The first two go through desfaz, which shows the two
        // boxes expected above; the third goes through desfazTique, which shows nothing and
        // returns false. Only the first error must be a connection error, since the later ones
        // meet a closed connection.
        for (int i = 0; i < 3; ++i) {
            try {
                dm->Commit();
                QFAIL("commit on a cut connection");
            } catch (const DbError &e) {
                QVERIFY2(i > 0 || e.isConnectionError(), qPrintable(QString::number(e.number()) + " " + e.text()));
                if (i < 2)
                    dm->desfaz(e);
                else
                    QVERIFY(!dm->desfazTique(e));
            }
            QVERIFY(dm->servidorAusente());
            QVERIFY(!dm->ConexaoBD().isOpen());
            QVERIFY(!dm->reconecta());
        }
        QVERIFY_DIALOGS(d);
        // Two boxes for the two desfaz calls, the first of them an error box.
        QCOMPARE(d.shown.size(), 2);
        QCOMPARE(d.shown.first().kind, Dialogs::Error);
        // servidorMudou fired once, with false, however many commits failed.
        QCOMPARE(sinais, QList<bool>{false});

        rede.restore();
        QVERIFY(dm->reconecta());
        QVERIFY(!dm->servidorAusente());
        QCOMPARE(sinais, (QList<bool>{false, true}));
        dm->Commit();
        QCOMPARE(Db::scalar(db(), "select count(*) from anormal where descricao = 'unidade perdida'").toInt(), 0);
        // A session of the main programs again.
        QCOMPARE(Db::scalar(dm->ConexaoBD(), "select @@autocommit").toInt(), 0);
        dm.reset();
    }

    // Any other failure only rolls the unit back and shows the error box; the connection stays.
    void failedUnitIsRolledBackOnTheSameConnection()
    {
        auto dm = connected();
        dm->GravaAnormal("unidade desfeita", "ANA", "O", "001");
        ScriptedDialogs d;
        d.expect("falhou");
        // A failure that is not from the database shows its own text in a box; the connection
        // stays open, and the row is absent after the next Commit.
        dm->desfaz(std::runtime_error("falhou"));
        QVERIFY_DIALOGS(d);
        QVERIFY(!dm->servidorAusente());
        dm->Commit();
        QCOMPARE(Db::scalar(db(), "select count(*) from anormal where descricao = 'unidade desfeita'").toInt(), 0);
        dm.reset();
    }

    // A refusal thrown inside a handler's unit rolls it back like any failure and
    // is shown in its own box, after the window's words for the failure.
    void refusalIsRolledBackAndShownInItsBox_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("prefixo");
        QTest::addColumn<int>("caixa");
        QTest::newRow("information") << int(Recusa::Informacao) << QString() << int(Dialogs::Information);
        QTest::newRow("warning") << int(Recusa::Aviso) << QString() << int(Dialogs::Warning);
        QTest::newRow("plain, with the program's title") << int(Recusa::Simples) << QString() << int(Dialogs::Plain);
        QTest::newRow("error, after the prefix") << int(Recusa::Erro) << QStringLiteral("Não foi possível gravar. ")
                                                 << int(Dialogs::Error);
        // A RecordError, not a Recusada, is shown as an error box with no prefix.
        QTest::newRow("a record's refusal is an error") << -1 << QString() << int(Dialogs::Error);
    }
    void refusalIsRolledBackAndShownInItsBox()
    {
        QFETCH(int, tipo);
        QFETCH(QString, prefixo);
        QFETCH(int, caixa);
        auto dm = connected();
        ScriptedDialogs d;
        d.expect(prefixo + "Recusado!");
        // The prefix passed here is the window's words put before the refusal text in the box; it
        // is empty in every row but the error one.
        const bool ok = executaUnidade(
            [&] {
                dm->GravaAnormal("unidade recusada", "ANA", "O", "001");
                if (tipo < 0)
                    throw RecordError("Recusado!");
                throw Recusada(Recusa::Tipo(tipo), "Recusado!");
            },
            prefixo);
        QVERIFY(!ok);
        QVERIFY_DIALOGS(d);
        QCOMPARE(int(d.shown.first().kind), caixa);
        QCOMPARE(d.shown.first().caption, QString());
        QVERIFY(!dm->servidorAusente());
        dm->Commit();
        // The refused row is gone after this Commit, so the refusal rolled the unit back on the
        // same open connection.
        QCOMPARE(Db::scalar(db(), "select count(*) from anormal where descricao = 'unidade recusada'").toInt(), 0);
        dm.reset();
    }
};

QTEST_MAIN(TestDados)
#include "tst_dados.moc"
