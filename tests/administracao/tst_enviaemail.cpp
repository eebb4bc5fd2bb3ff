/*
 * Drives the e-mail parts of the administration program end to end. Settings are written through
 * ConfMail with the password sealed by MailSecret, TfConfigEmail and TfEnviaEmail are clicked as
 * an operator would, and the messages a local SmtpServer received are inspected afterwards. Every
 * test states up front the boxes it expects through ScriptedDialogs and checks them with
 * QVERIFY_DIALOGS, so an unexpected or missing box fails it. initTestCase must run first: it
 * points MOTEL_HOME at a temporary directory, writes the settings file there, logs in and shortens
 * ThEnviaEmail's time limits, which stay in force for all later tests.
 */
#include "apptitle.h"
#include "confmail.h"
#include "dados.h"
#include "database.h"
#include "fakeclock.h"
#include "fconfigemail.h"
#include "fenviaemail.h"
#include "fmmovest.h"
#include "loggedin.h"
#include "mailsecret.h"
#include "modal.h"
#include "pdftext.h"
#include "reportform.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "showntitle.h"
#include "smtpserver.h"
#include "testdb.h"
#include "thenviaemail.h"
#include "ui_fconfigemail.h"
#include "ui_fenviaemail.h"
#include "ui_reportpreview.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtTest>

using administracao::TfConfigEmail;
using administracao::TfEnviaEmail;

namespace {
// Box texts are matched verbatim: success, the general failure, and the refusal to send a password
// without TLS. thePasswordNeverTravelsInClear compares its expected text with enviado to decide
// whether one message or none should have arrived.
const QString enviado = QStringLiteral("Email enviado com sucesso!");
const QString falhou = QStringLiteral("Não foi possível enviar o email! Verifique as configurações com o Administrador");
const QString semTls = QStringLiteral("O servidor de email não oferece conexão criptografada (TLS) e a senha não pode "
                                      "ser enviada sem ela. O email não foi enviado; verifique as configurações com o "
                                      "Administrador");
} // namespace

// The report e-mail against a local SMTP server: the settings row with its
// sealed password, the sending window and the preview's button.
class TestEnviaEmail : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    // m_db owns the test database and m_dm is the data module of the logged-in Administracao
    // session; cleanupTestCase drops only m_dm.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TdmDados> m_dm;
    QSqlDatabase db() { return m_db->db(); }

    // The settings row as TfConfigEmail would write it.
    void configura(const QString &host, bool autenticar = false, const QString &usuario = {},
                   const QString &senha = {}, const QString &destinatarios = {})
    {
        // Truncating first leaves exactly one settings row, whatever an earlier test wrote. The
        // password goes to grava apart from the row's fields, and the tests below read it back
        // sealed.
        m_db->truncate({"confmail"});
        ConfMail c;
        c.mailhost = host;
        c.mailusuario = usuario;
        c.mailorigem = QStringLiteral("gerencia@motel.com.br");
        c.mailnome = QStringLiteral("Gerência Lua Azul");
        c.mailautenticar = autenticar;
        c.maildestinatarios = destinatarios;
        c.grava(db(), senha);
        // Committed so the windows, which read the settings themselves, find the new row.
        Db::commit(db());
    }
    // A one-page report PDF titled `titulo`.
    QString relatorio(const QString &titulo)
    {
        Reports::ReportForm form(titulo, QPageSize::A4, QPageLayout::Portrait,
                                 {QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas"), QStringLiteral("2.1.57")});
        // prepare lays out the page before writePdf. The title is the text the test later searches
        // for in the received attachment through PdfText.
        form.QuickRep1.prepare();
        // The file lives in the temporary home under the name relatorio.pdf, which is the
        // attachment name the server must report.
        const QString path = m_home.filePath(QStringLiteral("relatorio.pdf"));
        form.QuickRep1.document().writePdf(path);
        return path;
    }
    // Sends from the window as the operator would; returns the seconds it took.
    double enviaPelaJanela(const QString &para, const QString &assunto, const QStringList &anexos = {})
    {
        // A fresh window for each call. Its fields are filled directly instead of typed, and
        // ListaAnexos takes file paths.
        TfEnviaEmail w;
        w.ui->edPara->setPlainText(para);
        w.ui->edAssunto->setText(assunto);
        w.ui->Memo1->setPlainText(QStringLiteral("Segue o relatório.\nAtenciosamente"));
        w.ListaAnexos = anexos;
        QElapsedTimer t;
        t.start();
        // The click returns only after the attempt and its message box, so the elapsed time covers
        // the whole send or failure. failuresGiveTheErrorBoxWithinTheTimeOut compares this time,
        // in seconds, with ThEnviaEmail::tempoTotal.
        w.ui->btEnviar->click();
        return t.elapsed() / 1000.0;
    }

private slots:
    void initTestCase()
    {
        // Set before TestDb, the settings file and the login are made, so the program's home for
        // this run is the temporary m_home.
        qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
        m_db = std::make_unique<TestDb>("enviaemail");
        m_db->writeSettings(m_home.filePath("sistema.ini"));
        m_dm = loggedIn(Login::Program::Administracao);
        // The time limits are cut so failing connections end quickly. tempoTotal is the bound, in
        // seconds, that the failure test checks against, and both values are static, so they hold
        // for every test after this one.
        ThEnviaEmail::tempoConexao = 5;
        ThEnviaEmail::tempoTotal = 10;
    }
    void cleanupTestCase() { m_dm.reset(); }

    // Windows captioned with the program's title show that title, and only it.
    void captionIsTheProgramsTitle()
    {
        const QString titulo = QStringLiteral("Controle de Motéis - Vormalek Reviruvi Dezodovadira");
        AppTitle::set(titulo);
        // The guard sets the title back to empty even when a QCOMPARE returns early, so later
        // tests do not see this one.
        const auto fim = qScopeGuard([] { AppTitle::set({}); });
        // No box is expected, so building the three windows must show none.
        ScriptedDialogs dialogs;
        TfEnviaEmail envia;
        TfConfigEmail config;
        TfmMovest movest(db());
        // shownTitle must equal the title exactly, so nothing may be added before or after it.
        for (QWidget *w : {static_cast<QWidget *>(&envia), static_cast<QWidget *>(&config), static_cast<QWidget *>(&movest)})
            QCOMPARE(shownTitle(w), titulo);
        QVERIFY_DIALOGS(dialogs);
    }

    void theLongestPasswordFitsSealed()
    {
        // The upgrade widens the column for the sealed text of a 100-character password.
        m_db->truncate({"confmail"});
        ConfMail c;
        c.mailhost = QStringLiteral("smtp");
        // The password is 100 copies of one non-ASCII character. It is read back through
        // ConfMail::le and opened by a MailSecret on the default key.
        c.grava(db(), QString(100, QChar(0xE7)));
        Db::commit(db());
        QCOMPARE(MailSecret().open(ConfMail::le(db()).mailsenha), std::optional<QString>(QString(100, QChar(0xE7))));
    }

    void theSealedPasswordOpensOnlyWithItsKey()
    {
        const QString chave = m_home.filePath(QStringLiteral("outra.key"));
        // The test uses a key file of its own, so the default key used by the other tests is not
        // involved.
        MailSecret segredo(chave);
        const QString selada = segredo.seal(QStringLiteral("s3nh@ Çedilha"));
        QVERIFY(MailSecret::isSealed(selada));
        // The sealed text must not carry the plain password.
        QVERIFY(!selada.contains(QStringLiteral("s3nh@")));
        QCOMPARE(segredo.open(selada), std::optional<QString>(QStringLiteral("s3nh@ Çedilha")));
        // Only the owner's read and write bits may be set on a newly made key file. ReadUser and
        // WriteUser report the same bits for the current user.
        QCOMPARE(QFile::permissions(chave),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        // Another station's key, or a damaged text, does not open it.
        QCOMPARE(MailSecret(m_home.filePath(QStringLiteral("terceira.key"))).open(selada), std::nullopt);
        QCOMPARE(segredo.open(selada.left(selada.size() - 4)), std::nullopt);
        // A row written before passwords were sealed is read as it stands.
        QCOMPARE(segredo.open(QStringLiteral("antiga")), std::optional<QString>(QStringLiteral("antiga")));
        // Every sealing takes a new nonce.
        QVERIFY(segredo.seal(QStringLiteral("x")) != segredo.seal(QStringLiteral("x")));
    }

    // Writes the settings through the window, reads them back from the second connection, then
    // reopens the window to see how the stored password is shown and kept.
    void theSettingsWindowStoresThePasswordSealedAndNeverShowsIt()
    {
        m_db->truncate({"confmail"});
        ScriptedDialogs dialogs;
        {
            TfConfigEmail w;
            // The window opens blank because confmail was emptied above.
            QVERIFY(w.ui->edHost->text().isEmpty());
            w.ui->edHost->setText(QStringLiteral("smtp.motel.com.br"));
            w.ui->edUsuario->setText(QStringLiteral("gerencia"));
            w.ui->edSenha->setText(QStringLiteral("segredo-do-dono"));
            w.ui->edEmail->setText(QStringLiteral("gerencia@motel.com.br"));
            w.ui->ckAutenticar->setChecked(true);
            w.ui->edDestinatarios->setPlainText(QStringLiteral("dono@motel.com.br"));
            w.ui->btConfirma->click();
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        // The inner block has already destroyed the first window. Reading on the second connection
        // sees the committed row without going through the program's connection.
        QSqlQuery q = Db::exec(m_db->second(), "select idmail, mailsenha, mailautenticar from confmail");
        QVERIFY(q.next());
        // The single settings row has idmail 1.
        QCOMPARE(q.value(0).toInt(), 1);
        const QString guardada = q.value(1).toString();
        // Besides differing from the password, the stored text must not contain even part of it.
        QVERIFY(guardada != QStringLiteral("segredo-do-dono") && !guardada.contains(QStringLiteral("segredo")));
        QCOMPARE(MailSecret().open(guardada), std::optional<QString>(QStringLiteral("segredo-do-dono")));
        // The checked Autenticar box is stored as 'S'.
        QCOMPARE(q.value(2).toString(), QStringLiteral("S"));
        // Ending the transaction on the second connection lets a later read there see newer data.
        Db::commit(m_db->second());

        TfConfigEmail w;
        QCOMPARE(w.ui->edHost->text(), QStringLiteral("smtp.motel.com.br"));
        // The stored password never comes back to the field: it opens empty and masked.
        QVERIFY(w.ui->edSenha->text().isEmpty());
        QCOMPARE(w.ui->edSenha->echoMode(), QLineEdit::Password);
        // An empty password keeps the stored one; "&Sair" writes nothing.
        w.ui->edNome->setText(QStringLiteral("Gerência"));
        w.ui->btConfirma->click();
        // Confirming with the field empty leaves the sealed text exactly as it was.
        QCOMPARE(ConfMail::le(db()).mailsenha, guardada);
        TfConfigEmail w2;
        w2.ui->edHost->setText(QStringLiteral("outro"));
        w2.ui->btCancelar->click();
        // Cancelar reloads the field from the stored row, while Sair, below, closes without
        // writing the change.
        QCOMPARE(w2.ui->edHost->text(), QStringLiteral("smtp.motel.com.br"));
        w2.ui->edHost->setText(QStringLiteral("outro"));
        w2.ui->btSair->click();
        QCOMPARE(ConfMail::le(db()).mailhost, QStringLiteral("smtp.motel.com.br"));
        QVERIFY_DIALOGS(dialogs);
    }

    void sendsToEveryRecipientWithTheReportAttached()
    {
        // The options, in order, are the user, the password, a list of addresses the server
        // refuses (empty here) and TLS on.
        SmtpServer server({QStringLiteral("gerencia"), QStringLiteral("segredo"), {}, true});
        QVERIFY(server.started());
        // The client is told to trust this server's own certificate, so the TLS handshake with the
        // local server can succeed.
        ThEnviaEmail::certificadosConfiaveis = server.certificate();
        configura(server.host(), true, QStringLiteral("gerencia"), QStringLiteral("segredo"));
        const QString pdf = relatorio(QStringLiteral("Movimentações de estoque"));
        ScriptedDialogs dialogs;
        dialogs.expect(enviado);
        // The recipients have leading and trailing spaces, use ';' and a line break as separators,
        // and end with an empty entry. The server must still get the three addresses, trimmed and
        // in order.
        enviaPelaJanela(QStringLiteral(" dono@motel.com.br ;socio@motel.com.br\n;contador@escritorio.com.br; "),
                        QStringLiteral("Relatório de março\r\nBcc: intruso@fora.com"), {pdf});
        QVERIFY_DIALOGS(dialogs);
        const QList<SmtpServer::Message> msgs = server.messages();
        // All recipients go in one message, not one per address.
        QCOMPARE(msgs.size(), 1);
        const SmtpServer::Message &m = msgs.first();
        QCOMPARE(m.rcptTos, (QStringList{"dono@motel.com.br", "socio@motel.com.br", "contador@escritorio.com.br"}));
        QCOMPARE(m.mailFrom, QStringLiteral("gerencia@motel.com.br"));
        QCOMPARE(m.from, QStringLiteral("Gerência Lua Azul <gerencia@motel.com.br>"));
        // The line break of the subject is gone, and with it the extra header.
        QCOMPARE(m.subject, QStringLiteral("Relatório de março Bcc: intruso@fora.com"));
        // The server must have recorded a login for the user gerencia.
        QCOMPARE(m.login, QStringLiteral("LOGIN:gerencia"));
        QVERIFY(m.tls);
        // Carriage returns are stripped before comparing, since SMTP sends lines ending in CRLF.
        QCOMPARE(m.body.trimmed().remove(QLatin1Char('\r')), QStringLiteral("Segue o relatório.\nAtenciosamente"));
        QCOMPARE(m.attachments.size(), 1);
        QCOMPARE(m.attachments.first().filename, QStringLiteral("relatorio.pdf"));
        QCOMPARE(m.attachments.first().type, QStringLiteral("application/pdf"));
        QVERIFY(PdfText::text(m.attachments.first().path).contains(QStringLiteral("Movimentações de estoque")));
    }

    void withoutAuthenticationTheAccountIsNotUsed()
    {
        SmtpServer server;
        // With authentication off in the settings, the user and password stored there must not be
        // used, even though they are present.
        configura(server.host(), false, QStringLiteral("gerencia"), QStringLiteral("segredo"));
        ScriptedDialogs dialogs;
        dialogs.expect(enviado);
        enviaPelaJanela(QStringLiteral("dono@motel.com.br"), QString());
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(server.messages().size(), 1);
        // An empty login means the client never authenticated. No attachments were passed, so none
        // arrive.
        QVERIFY(server.messages().first().login.isEmpty());
        QVERIFY(server.messages().first().attachments.isEmpty());
    }

    // A password goes only under TLS; a relay without one may be plain.
    void thePasswordNeverTravelsInClear_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("resposta");
        QTest::newRow("password, server with TLS") << true << "segredo" << enviado;
        QTest::newRow("password, server without TLS") << false << "segredo" << semTls;
        QTest::newRow("no password, relay without TLS") << false << "" << enviado;
    }
    void thePasswordNeverTravelsInClear()
    {
        QFETCH(bool, tls);
        QFETCH(QString, senha);
        QFETCH(QString, resposta);
        SmtpServer::Options opcoes;
        opcoes.tls = tls;
        // The server asks for an account only in the rows with a password. The settings always ask
        // to authenticate, with an empty password in the last row.
        if (!senha.isEmpty()) {
            opcoes.user = QStringLiteral("gerencia");
            opcoes.password = senha;
        }
        SmtpServer server(opcoes);
        QVERIFY(server.started());
        ThEnviaEmail::certificadosConfiaveis = server.certificate();
        configura(server.host(), true, QStringLiteral("gerencia"), senha);
        ScriptedDialogs dialogs;
        dialogs.expect(resposta);
        enviaPelaJanela(QStringLiteral("dono@motel.com.br"), QStringLiteral("Teste"));
        QVERIFY_DIALOGS(dialogs);
        // A refused send must not reach the server at all, and a sent one must have used TLS
        // exactly when the server offered it.
        QCOMPARE(server.messages().size(), resposta == enviado ? 1 : 0);
        if (resposta == enviado)
            QCOMPARE(server.messages().first().tls, tls);
    }

    // An older database kept the password in clear: the first save seals it.
    void aPasswordKeptInClearIsSealedAtTheFirstSave()
    {
        m_db->truncate({"confmail"});
        // A row with the password in plain text, written directly with SQL without going through
        // ConfMail.
        Db::exec(m_db->second(), "insert into confmail (idmail, mailhost, mailsenha, mailautenticar) "
                                 "values (1, 'smtp.motel.com.br', 'antiga-em-claro', 'S')");
        Db::commit(m_db->second());
        ScriptedDialogs dialogs;
        TfConfigEmail w;
        w.ui->edNome->setText(QStringLiteral("Gerência"));
        // Confirming without typing a password is enough to seal the one already stored.
        w.ui->btConfirma->click();
        QVERIFY_DIALOGS(dialogs);
        const QString guardada = ConfMail::le(m_db->second()).mailsenha;
        Db::commit(m_db->second());
        // isSealed tells the new value from the plain one, and opening it gives back the same
        // password.
        QVERIFY(MailSecret::isSealed(guardada));
        QCOMPARE(MailSecret().open(guardada), std::optional<QString>(QStringLiteral("antiga-em-claro")));
    }

    // Default recipients are refused past the column's width, never cut.
    void recipientsLongerThanTheColumnAreRefused_data()
    {
        QTest::addColumn<int>("tamanho");
        QTest::newRow("the column's width") << 100;
        QTest::newRow("one more") << 101;
    }
    void recipientsLongerThanTheColumnAreRefused()
    {
        QFETCH(int, tamanho);
        configura(QStringLiteral("smtp.motel.com.br"), false, {}, {}, QStringLiteral("dono@motel.com.br"));
        QString para;
        for (int i = 0; para.size() < tamanho; ++i)
            para += QStringLiteral("socio%1@motel.com.br;").arg(i);
        para.truncate(tamanho);
        ScriptedDialogs dialogs;
        // Only the row over 100 expects a box; at exactly 100 the text is accepted.
        if (tamanho > 100)
            dialogs.expect(QStringLiteral("Os destinatários gerais não podem passar de 100 caracteres."));
        TfConfigEmail w;
        w.ui->edDestinatarios->setPlainText(para);
        w.ui->btConfirma->click();
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(w.result(), int(tamanho > 100 ? QDialog::Rejected : QDialog::Accepted));
        // A refused text leaves the previous recipients stored, never a cut-down copy of the new
        // text.
        QCOMPARE(ConfMail::le(db()).maildestinatarios, tamanho > 100 ? QStringLiteral("dono@motel.com.br") : para);
    }

    // A damaged or unmakeable key file is told to the operator in Portuguese.
    void keyFileErrorsReachTheOperatorInPortuguese_data()
    {
        QTest::addColumn<QString>("falha");
        QTest::addColumn<bool>("envio");
        QTest::addColumn<QString>("texto");
        QTest::newRow("damaged, saving") << "danificada" << false << "O arquivo de chave do email está danificado: ";
        QTest::newRow("damaged, sending") << "danificada" << true << "O arquivo de chave do email está danificado: ";
        QTest::newRow("cannot be made, saving")
            << "pasta" << false << "Não foi possível criar o arquivo de chave do email: ";
    }
    void keyFileErrorsReachTheOperatorInPortuguese()
    {
        QFETCH(QString, falha);
        QFETCH(bool, envio);
        QFETCH(QString, texto);
        // A sealed password is stored first, so both the send and the save need the key file.
        configura(QStringLiteral("smtp.motel.com.br"), true, QStringLiteral("gerencia"), QStringLiteral("segredo"));
        const QString guardada = ConfMail::le(db()).mailsenha;
        const QString chave = MailSecret::defaultKeyFile();
        // The working key is moved aside here and put back at the end, before the dialog and
        // password checks.
        QVERIFY(QFile::rename(chave, chave + ".boa"));
        if (falha == "pasta") {
            // A directory at the key's path makes the file impossible to create. In the other case
            // the path holds a five-byte file that is not a valid key.
            QVERIFY(QDir().mkdir(chave));
        } else {
            QFile f(chave);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("curta");
        }
        ScriptedDialogs dialogs;
        // The box text ends with the key file's full path.
        dialogs.expect(texto + chave);
        if (envio) {
            enviaPelaJanela(QStringLiteral("dono@motel.com.br"), QStringLiteral("Teste"));
        } else {
            TfConfigEmail w;
            // A new password has to be sealed, which needs the key, so the save is refused.
            w.ui->edSenha->setText(QStringLiteral("nova"));
            w.ui->btConfirma->click();
            QCOMPARE(w.result(), int(QDialog::Rejected));
        }
        QVERIFY(falha == "pasta" ? QDir(chave).removeRecursively() : QFile::remove(chave));
        QVERIFY(QFile::rename(chave + ".boa", chave));
        QVERIFY_DIALOGS(dialogs);
        // Neither failure may change the stored password.
        QCOMPARE(ConfMail::le(db()).mailsenha, guardada);
    }

    void failuresGiveTheErrorBoxWithinTheTimeOut_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("refused recipient") << "recusa";
        QTest::newRow("bad credentials") << "senha";
        QTest::newRow("closed port") << "porta";
        QTest::newRow("invalid recipient") << "invalido";
        QTest::newRow("no recipient") << "vazio";
    }
    void failuresGiveTheErrorBoxWithinTheTimeOut()
    {
        QFETCH(QString, caso);
        SmtpServer server(
            {QStringLiteral("gerencia"), QStringLiteral("segredo"), {QStringLiteral("sumiu@motel.com.br")}, true});
        QVERIFY(server.started());
        ThEnviaEmail::certificadosConfiaveis = server.certificate();
        const QString host =
            caso == "porta" ? QStringLiteral("127.0.0.1:%1").arg(SmtpServer::closedPort()) : server.host();
        configura(host, true, QStringLiteral("gerencia"), caso == "senha" ? QStringLiteral("errada") : QStringLiteral("segredo"));
        QString para = QStringLiteral("dono@motel.com.br");
        // recusa adds an address the server refuses, invalido adds one that is not a valid
        // address, and vazio leaves only separators.
        if (caso == "recusa")
            para += QStringLiteral(";sumiu@motel.com.br");
        else if (caso == "invalido")
            para += QStringLiteral("; dono <x>@motel");
        else if (caso == "vazio")
            para = QStringLiteral(" ; ");
        ScriptedDialogs dialogs;
        dialogs.expect(falhou);
        const double segundos = enviaPelaJanela(para, QStringLiteral("Teste"));
        QVERIFY_DIALOGS(dialogs);
        // Every case must end, box included, within tempoTotal seconds. The failed send leaves
        // nothing on the server, even when the first recipient was accepted.
        QVERIFY2(segundos < ThEnviaEmail::tempoTotal, qPrintable(QString::number(segundos)));
        QVERIFY(server.messages().isEmpty());
    }

    // A connection lost under either window is the server away, said once in its
    // own words; the next unit opens a new connection.
    void aLostConnectionIsTheServerAway_data()
    {
        QTest::addColumn<bool>("envio");
        QTest::newRow("sending") << true;
        QTest::newRow("settings") << false;
    }
    void aLostConnectionIsTheServerAway()
    {
        QFETCH(bool, envio);
        configura(QStringLiteral("smtp.motel.com.br"));
        ScriptedDialogs dialogs;
        dialogs.expectPrefix(QStringLiteral("Sem conexão com o servidor de banco de dados"));
        // Both windows are built while the connection still works; only the send or the confirm
        // runs after the kill.
        TfEnviaEmail envia;
        TfConfigEmail config;
        m_dm->IntervaloReconexao = 0;
        // The second connection kills the program's own session by its CONNECTION_ID, so the next
        // query either window makes finds the server gone.
        Db::exec(m_db->second(), "KILL CONNECTION " +
                                     Db::scalar(m_dm->ConexaoBD(), "SELECT CONNECTION_ID()").toString());
        if (envio) {
            envia.ui->edPara->setPlainText(QStringLiteral("dono@motel.com.br"));
            envia.ui->btEnviar->click();
        } else {
            config.ui->btConfirma->click();
            QCOMPARE(config.result(), int(QDialog::Rejected));
        }
        QVERIFY_DIALOGS(dialogs);
        // Afterwards the module marks the server absent, and reconecta must open a new connection
        // so later tests can run.
        QVERIFY(m_dm->servidorAusente());
        QVERIFY(m_dm->reconecta());
    }

    void anUnconfiguredServerIsAWarning()
    {
        // With no settings row at all, the sending window has no server to use.
        m_db->truncate({"confmail"});
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("É preciso configurar o envio de email para continuar, mas você não tem "
                                      "permissão. Favor consultar o Administrador"));
        enviaPelaJanela(QStringLiteral("dono@motel.com.br"), QStringLiteral("Teste"));
        QVERIFY_DIALOGS(dialogs);
        // The box is a warning, not an error.
        QCOMPARE(dialogs.shown.first().kind, Dialogs::Warning);
    }

    void thePreviewSendsTheReportAsRelatorioPdfAndRemovesIt()
    {
        SmtpServer server;
        configura(server.host(), false, {}, {}, QStringLiteral("dono@motel.com.br"));
        // instala hooks the sending window into ReportPreview's e-mail button, and
        // setEmailSender({}) at the end unhooks it again.
        TfEnviaEmail::instala();
        Reports::ReportForm form(QStringLiteral("Vendas de produtos"), QPageSize::A4, QPageLayout::Portrait,
                                 {QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas"), QStringLiteral("2.1.57")});
        form.QuickRep1.prepare();
        ScriptedDialogs dialogs;
        dialogs.expect(enviado);
        // There are two rounds: the first sends and closes, the second only closes. So exactly one
        // message and one success box are expected, and both rounds must clean up the attachment.
        for (int vez = 0; vez < 2; ++vez) {
            ReportPreview preview(form.QuickRep1.document());
            QVERIFY(!preview.ui->EnviaEmail->isHidden());
            QString anexo, assunto, para;
            bool existia = false;
            // Runs on the sending window the preview opens, capturing what it was given while it
            // is still open.
            whenModal<TfEnviaEmail>([&](TfEnviaEmail *w) {
                anexo = w->ListaAnexos.value(0);
                existia = QFile::exists(anexo);
                assunto = w->ui->edAssunto->text();
                para = w->ui->edPara->toPlainText();
                if (vez == 0)
                    w->ui->btEnviar->click();
                w->ui->btFechar->click();
            });
            preview.ui->EnviaEmail->click();
            QCOMPARE(QFileInfo(anexo).fileName(), QStringLiteral("relatorio.pdf"));
            QVERIFY(existia);
            // After the window closes, both the PDF and the folder that held it are gone.
            QVERIFY(!QFileInfo::exists(anexo) && !QFileInfo::exists(QFileInfo(anexo).path()));
            // The subject and recipients come prefilled: a fixed subject and the default
            // recipients from the settings row.
            QCOMPARE(assunto, QStringLiteral("Envio de relatório para conferência"));
            QCOMPARE(para, QStringLiteral("dono@motel.com.br"));
        }
        ReportPreview::setEmailSender({});
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(server.messages().size(), 1);
        QVERIFY(PdfText::text(server.messages().first().attachments.value(0).path).contains("Vendas de produtos"));
    }

    void headersTravelOnOneLine_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QByteArray>("cabecalho");
        // ASCII passes as is, accented text becomes a UTF-8 base64 encoded word, and CR LF becomes
        // one space, so a header cannot be split into two.
        QTest::newRow("ascii") << "Relatorio" << QByteArray("Relatorio");
        QTest::newRow("accents") << "Relatório" << QByteArray("=?UTF-8?B?UmVsYXTDs3Jpbw==?=");
        QTest::newRow("line break") << "a\r\nb" << QByteArray("a b");
    }
    void headersTravelOnOneLine()
    {
        QFETCH(QString, texto);
        QFETCH(QByteArray, cabecalho);
        QCOMPARE(ThEnviaEmail::codificaCabecalho(texto), cabecalho);
    }
};

QTEST_MAIN(TestEnviaEmail)
#include "tst_enviaemail.moc"
