/*
 * Tests the base registration window T_FPai against a real test database, logged in as JOAO, with
 * every message box answered by ScriptedDialogs. Janela builds the window as descendants do: one
 * edit per column, bound to a Record. The suite shares a temporary home holding sistema.ini, the
 * TestDb and the TdmDados session; init rolls back and empties the tables before each test. The
 * tests cover which actions are enabled, keys and Alt letters, the delete, save and close
 * questions, audit rows in logsistema, column widths and masks, the search, and recovery after a
 * lost connection through a TcpForwarder.
 */
#include "apptitle.h"
#include "loggedin.h"
#include "modal.h"
#include "dados.h"
#include "database.h"
#include "datasets.h"
#include "datasource.h"
#include "fakeclock.h"
#include "fpai.h"
#include "fpesquisa.h"
#include "record.h"
#include "showntitle.h"
#include "scripteddialogs.h"
#include "tcpforwarder.h"
#include "inifile.h"
#include "testdb.h"
#include "ui_fpai.h"
#include "ui_fpesquisa.h"

#include <QApplication>
#include <QScopeGuard>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A registration window as the descendants build theirs: a body with one edit per
// column, bound to the record.
class Janela : public T_FPai {
public:
    // Uses setDataset(tb) before the loop, so the bindings made through DtsPadrao refer to this
    // window's record.
    Janela(const Record::Definition &def, const QString &titulo, const QStringList &colunas)
    {
        auto *form = new QFormLayout(corpo());
        tb = Datasets::create(def, this);
        setDataset(tb);
        ui->Label1->setText(titulo);
        for (const QString &c : colunas) {
            // Only the "observacao" column gets a multi-line edit; every other column gets a
            // QLineEdit.
            QWidget *w = c == "observacao" ? static_cast<QWidget *>(new QPlainTextEdit) : new QLineEdit;
            // Each edit is named "ed" plus its column, and ed() looks it up by that name.
            w->setObjectName("ed" + c);
            form->addRow(c, w);
            DtsPadrao->bind(w, c);
        }
    }
    // This returns nullptr for "observacao", because that edit is a QPlainTextEdit and not a
    // QLineEdit; roomWindowKeepsLiveColumns looks that one up by its own type.
    QLineEdit *ed(const QString &c) { return findChild<QLineEdit *>("ed" + c); }
    Record *tb;
    // This hook is empty by default. saveAudit sets it to throw, so a failure occurs inside the
    // save after the record is written.
    std::function<void(bool)> complementos;

protected:
    // The base window calls this during a save with the insert flag; without a hook it adds
    // nothing.
    void gravaComplementos(bool inserting) override
    {
        if (complementos)
            complementos(inserting);
    }
};

// Lists the icon texts of the enabled actions in toolbar order, joined by spaces. For example, a
// window browsing with no record gives "Incluir Localizar Fechar"; ActSair shows as "Fechar".
QString habilitadas(Janela &w)
{
    QStringList out;
    for (QAction *a : {w.ui->ActIncluir, w.ui->ActAlterar, w.ui->ActExcluir, w.ui->ActGravar, w.ui->ActCancelar,
                       w.ui->ActLocalizar, w.ui->ActSair})
        if (a->isEnabled())
            out << a->iconText();
    return out.join(' ');
}

} // namespace

// The base registration window over real tables, answered by scripted boxes.
class TestFPai : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TdmDados> m_dm;
    QSqlDatabase db() { return m_db->db(); }
    int count(const QString &table) { return Db::scalar(db(), "SELECT COUNT(*) FROM " + table).toInt(); }
    // Returns the audit rows in insertion order as "formulario | mensagem", for example
    // "Fornecedores | Abertura do formulário".
    QStringList auditoria()
    {
        QStringList out;
        QSqlQuery q = Db::exec(db(), "SELECT formulario, mensagem FROM logsistema ORDER BY idlogsistema");
        while (q.next())
            out << q.value(0).toString() + " | " + q.value(1).toString();
        return out;
    }
    // Inserts a supplier on the test connection and commits it, so the window's own session can
    // see it. The id comes from LAST_INSERT_ID on that same connection.
    int fornecedor(const QString &razao)
    {
        Db::exec(db(), "INSERT INTO fornecedores (razao) VALUES (:r)", {{"r", razao}});
        const int id = Db::scalar(db(), "SELECT LAST_INSERT_ID()").toInt();
        Db::commit(db());
        return id;
    }
    // Showing the window writes its "Abertura do formulário" audit row. That is why most expected
    // audit lists start with `abertura`.
    std::unique_ptr<Janela> fornecedores()
    {
        auto w = std::make_unique<Janela>(Datasets::tbFornecedor(), "Fornecedores", QStringList{"razao", "uf", "email"});
        w->setPesquisa(Pesquisas::fornecedores, 4);
        w->show();
        return w;
    }
    // Logs in again through `rede`, a forwarder to the server, until the guard it
    // returns ends; then straight to the server again.
    auto atravesDe(TcpForwarder &rede)
    {
        // The session is dropped before the port in sistema.ini is rewritten, so the next login
        // reads the forwarder's port. The caller must keep the returned guard alive for as long as
        // traffic should pass through `rede`.
        const QString arquivo = m_home.filePath("sistema.ini");
        m_dm.reset();
        IniFile(arquivo).writeString("BANCO", "PORTA", QString::number(rede.port()));
        // When the guard ends, it writes the server's own port back and logs in again directly,
        // leaving later tests unaffected.
        auto volta = qScopeGuard([this, arquivo] {
            m_dm.reset();
            IniFile(arquivo).writeString("BANCO", "PORTA", QString::number(TestDb::server().port));
            m_dm = loggedIn(Login::Program::Administracao, "JOAO");
        });
        m_dm = loggedIn(Login::Program::Administracao, "JOAO");
        return volta;
    }
    // These rows are written when a Fornecedores window opens and when it closes.
    const QString abertura = "Fornecedores | Abertura do formulário";
    const QString fechamento = "Fornecedores | Fechamento do formulário";

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The session reads sistema.ini from the folder named by MOTEL_HOME, so it is pointed at
        // the temporary home.
        qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
        // Four fields, of which the window's version panel shows "2.1.57".
        QCoreApplication::setApplicationVersion("2.1.0.57");
        AppTitle::set("Administração");
        m_db = std::make_unique<TestDb>("fpai");
        m_db->writeSettings(m_home.filePath("sistema.ini"));
        m_dm = loggedIn(Login::Program::Administracao, "JOAO");
        m_dm->NomeEmpresa = "MOTEL TESTE";
        // This trigger makes the server refuse any supplier named 'FALHA' with the message
        // 'recusado'; saveAudit uses it for a refusal that comes from the server.
        Db::exec(db(), "CREATE TRIGGER recusa BEFORE INSERT ON fornecedores FOR EACH ROW "
                       "BEGIN IF NEW.razao = 'FALHA' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado'; END IF; END");
    }
    // Ends the session while the test database still exists.
    void cleanupTestCase() { m_dm.reset(); }
    void init()
    {
        // Rolls back anything a failed test left pending on the session before the tables are
        // emptied.
        Db::rollback(m_dm->ConexaoBD());
        // These three tables are emptied before every test; feriados is emptied by the test that
        // uses it.
        m_db->truncate({"fornecedores", "logsistema", "aptos"});
    }

    void windowLayout()
    {
        ScriptedDialogs dialogs;
        FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
        Janela w(Datasets::tbFornecedor(), "Fornecedores", {"razao"});
        // The window's title comes from AppTitle and not from the text passed to Janela.
        QCOMPARE(shownTitle(&w), QStringLiteral("Administração"));
        // The panels show, in order, the company name, the short version, the user and the fake
        // clock's day in long Portuguese form.
        QCOMPARE(w.painel(0), QStringLiteral("MOTEL TESTE"));
        QCOMPARE(w.painel(1), QStringLiteral("2.1.57"));
        QCOMPARE(w.painel(2), QStringLiteral("JOAO"));
        QCOMPARE(w.painel(3), QStringLiteral("Domingo, 01 de Março de 2026"));
        QStringList acoes;
        for (QAction *a : w.ui->ToolBar1->actions())
            acoes << (a->isSeparator() ? QStringLiteral("|") : a->text() + " (" + a->toolTip() + ")");
        QCOMPARE(acoes.join(' '), QStringLiteral(
            "&Incluir (Incluir novo registro) &Alterar (Alterar registro) &Excluir (Excluir registro atual) | "
            "&Gravar (Gravar as alterações) &Cancelar (Cancelar edição do registro) | "
            "&Localizar (Localizar um registro) | &Fechar (Fechar tela)"));
        // No box was expected here, so any box shown fails the test.
        QVERIFY_DIALOGS(dialogs);
    }

    // The actions follow the record; keys act only through enabled actions.
    void stateTable()
    {
        ScriptedDialogs dialogs;
        auto w = fornecedores();
        QLineEdit *razao = w->ed("razao");
        // A fresh window has no record. Only Incluir, Localizar and Fechar are enabled, and the
        // edits are read-only.
        QCOMPARE(habilitadas(*w), QStringLiteral("Incluir Localizar Fechar"));
        QVERIFY(razao->isReadOnly());

        // Escape while browsing neither closes the window nor changes the record.
        QTest::keyClick(razao, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QCOMPARE(w->tb->state(), Record::Browse);

        QTest::keyClick(razao, Qt::Key_Insert);
        QCOMPARE(w->tb->state(), Record::Insert);
        QCOMPARE(habilitadas(*w), QStringLiteral("Gravar Cancelar Fechar"));
        QVERIFY(!razao->isReadOnly());
        QTest::keyClicks(razao, "ACME");
        // A second Insert while inserting does nothing, because ActIncluir is disabled; the typed
        // text stays.
        QTest::keyClick(razao, Qt::Key_Insert);
        QCOMPARE(razao->text(), QStringLiteral("ACME"));
        QCOMPARE(w->tb->state(), Record::Insert);

        // Keyboard focus only moves within the active window, so the window is made active before
        // F3.
        QApplication::setActiveWindow(w.get());
        razao->setFocus();
        // F3 moves focus to the search edit.
        QTest::keyClick(razao, Qt::Key_F3);
        QCOMPARE(QApplication::focusWidget(), w->ui->edPesquisa);

        // Escape in the search edit cancels the insertion: the edit is cleared and nothing is
        // written.
        QTest::keyClick(w->ui->edPesquisa, Qt::Key_Escape);
        QCOMPARE(w->tb->state(), Record::Browse);
        QCOMPARE(razao->text(), QString());
        QCOMPARE(count("fornecedores"), 0);

        w->ui->ActIncluir->trigger();
        QTest::keyClicks(razao, "ACME");
        w->ui->ActGravar->trigger();
        QCOMPARE(habilitadas(*w), QStringLiteral("Incluir Alterar Excluir Localizar Fechar"));
        w->ui->ActAlterar->trigger();
        QCOMPARE(habilitadas(*w), QStringLiteral("Gravar Cancelar Fechar"));
        // Cancelling an edit leaves the single row that ActGravar saved.
        w->ui->ActCancelar->trigger();
        QCOMPARE(count("fornecedores"), 1);
        QVERIFY_DIALOGS(dialogs);
    }

    // Alt and the underlined letter of an action run it while it is enabled.
    void altLetterRunsTheAction_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QChar>("letter");
        // An empty box means no question is expected.
        QTest::addColumn<QString>("box");   // answered Yes
        QTest::addColumn<QString>("result"); // the record's state, or "closed"
        QTest::newRow("Alt+I inserts") << false << QChar('I') << "" << "Insert";
        QTest::newRow("Alt+A edits") << false << QChar('A') << "" << "Edit";
        // Deleting asks for confirmation first; answered Yes, it removes the only row.
        QTest::newRow("Alt+E deletes") << false << QChar('E') << "Confirma a exclusão do registro?" << "Browse, 0 rows";
        // In the editing rows, a new "BETA" is being inserted next to the existing "ACME", so a
        // save leaves 2 rows.
        QTest::newRow("Alt+G saves") << true << QChar('G') << "" << "Browse, 2 rows";
        QTest::newRow("Alt+C cancels") << true << QChar('C') << "" << "Browse, 1 rows";
        QTest::newRow("Alt+F closes") << false << QChar('F') << "" << "closed";
        // ActGravar is disabled while browsing, so Alt+G does nothing.
        QTest::newRow("Alt+G while browsing does nothing") << false << QChar('G') << "" << "Browse, 1 rows";
        QTest::newRow("Alt+I while editing does nothing") << true << QChar('I') << "" << "Insert";
    }
    void altLetterRunsTheAction()
    {
        QFETCH(bool, editing);
        QFETCH(QChar, letter);
        QFETCH(QString, box);
        QFETCH(QString, result);
        // Every row starts with one committed supplier, opened in the window.
        const int id = fornecedor("ACME");
        ScriptedDialogs dialogs;
        if (!box.isEmpty())
            dialogs.expect(box, Dialogs::Yes);
        auto w = fornecedores();
        w->tb->open(id);
        if (editing) {
            w->ui->ActIncluir->trigger();
            w->ed("razao")->setText("BETA");
        }
        QApplication::setActiveWindow(w.get());
        w->ed("razao")->setFocus();
        // Qt's letter key codes are consecutive, so 'E' gives Qt::Key_A + 4, which is Qt::Key_E.
        QTest::keyClick(w->ed("razao"), Qt::Key(Qt::Key_A + (letter.unicode() - 'A')), Qt::AltModifier);
        QVERIFY_DIALOGS(dialogs);
        if (result == "closed") {
            QVERIFY(!w->isVisible());
            return;
        }
        QVERIFY(w->isVisible());
        // The names are indexed by the numeric state, so their order must match Record's state
        // values.
        const char *states[] = {"Inactive", "Browse", "Edit", "Insert"};
        QString got = states[w->tb->state()];
        // Rows are counted only when browsing, for example "Browse, 2 rows".
        if (!w->tb->isEditing())
            got += QStringLiteral(", %1 rows").arg(count("fornecedores"));
        QCOMPARE(got, result);
    }

    void deleteQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No keeps the row") << int(Dialogs::No);
        QTest::newRow("Yes deletes it") << int(Dialogs::Yes);
    }
    void deleteQuestion()
    {
        QFETCH(int, answer);
        const int id = fornecedor("ACME");
        auto w = fornecedores();
        w->tb->open(id);
        ScriptedDialogs dialogs;
        dialogs.expect("Confirma a exclusão do registro?", answer);
        w->ui->ActExcluir->trigger();
        QVERIFY_DIALOGS(dialogs);
        // The only box shown is the confirmation. Its default button is No, so pressing Enter does
        // not delete.
        const Dialogs::Message &m = dialogs.shown.first();
        QCOMPARE(m.caption, QStringLiteral("Aviso"));
        QCOMPARE(m.kind, Dialogs::Confirmation);
        QCOMPARE(m.defaultButton, int(Dialogs::No));

        // A second connection sees only committed data, so its count proves the deletion was
        // committed or never made.
        QSqlDatabase other = m_db->second();
        QCOMPARE(Db::scalar(other, "SELECT COUNT(*) FROM fornecedores").toInt(), answer == Dialogs::Yes ? 0 : 1);
        QStringList expected{abertura};
        if (answer == Dialogs::Yes)
            expected << QStringLiteral("Fornecedores | Exclusão do registro (tbFornecedor) Registro: %1").arg(id);
        QCOMPARE(auditoria(), expected);
        // After a deletion there is no record left, so only the actions for an empty window stay
        // enabled.
        QCOMPARE(habilitadas(*w), answer == Dialogs::Yes ? QStringLiteral("Incluir Localizar Fechar")
                                                          : QStringLiteral("Incluir Alterar Excluir Localizar Fechar"));
    }

    // A deletion whose audit row cannot be written is rolled back, not committed
    // without it.
    void deleteWithoutAuditRolledBack()
    {
        const int id = fornecedor("ACME");
        auto w = fornecedores();
        w->tb->open(id);
        // This trigger refuses only audit rows starting with "Exclus", so the deletion's audit row
        // fails with 'log cheio' while other audit rows still go through.
        Db::exec(db(), "CREATE TRIGGER recusalog BEFORE INSERT ON logsistema FOR EACH ROW "
                       "BEGIN IF NEW.mensagem LIKE 'Exclus%' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'log cheio'; END IF; END");
        ScriptedDialogs dialogs;
        dialogs.expect("Confirma a exclusão do registro?", Dialogs::Yes);
        // The server's message is shown as its own box after the confirmation.
        dialogs.expect("log cheio");
        w->ui->ActExcluir->trigger();
        // The trigger is dropped right away, so it cannot affect later tests.
        Db::exec(db(), "DROP TRIGGER recusalog");
        QVERIFY_DIALOGS(dialogs);
        // Committing the session would store any deletion still pending. One row afterwards proves
        // the deletion was rolled back along with its audit row.
        m_dm->Commit(); // nothing of the refused deletion is left pending
        QCOMPARE(Db::scalar(m_db->second(), "SELECT COUNT(*) FROM fornecedores").toInt(), 1);
        QCOMPARE(auditoria(), QStringList{abertura});
        QCOMPARE(w->tb->value("razao").toString(), QStringLiteral("ACME"));
    }

    // The audit row of a save is written only once the save went through, and
    // commits with it.
    void saveAudit_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("razao");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("audit");
        // An empty razão is refused by a rule in the window before anything is sent to the server.
        QTest::newRow("refused by a rule") << false << "" << "Favor informar a razão social" << "";
        // "FALHA" passes the rules but is refused by the trigger `recusa`.
        QTest::newRow("refused by the server") << false << "FALHA" << "recusado" << "";
        QTest::newRow("insert") << false << "ACME" << "" << "Gravação da inserção do registro (tbFornecedor)";
        QTest::newRow("edit") << true << "ACME LTDA" << "" << "Edição registro (tbFornecedor)";
        // The hook throws after the record was written, and the row count of 0 proves that write
        // was undone.
        QTest::newRow("insert, then a failure of another kind") << false << "ACME" << "sem espaço" << "";
        QTest::newRow("edit, then a failure of another kind") << true << "ACME LTDA" << "sem espaço" << "";
    }
    void saveAudit()
    {
        QFETCH(bool, existing);
        QFETCH(QString, razao);
        QFETCH(QString, box);
        QFETCH(QString, audit);
        // The edit rows rename an existing "ACME"; the insert rows start with an empty table.
        const int id = existing ? fornecedor("ACME") : 0;
        auto w = fornecedores();
        if (box == "sem espaço")
            w->complementos = [](bool) { throw std::runtime_error("sem espaço"); };
        if (existing) {
            w->tb->open(id);
            w->ui->ActAlterar->trigger();
        } else {
            w->ui->ActIncluir->trigger();
        }
        w->ed("razao")->setText(razao);
        ScriptedDialogs dialogs;
        if (!box.isEmpty())
            dialogs.expect(box);
        // The save returns true exactly when no box is expected.
        QCOMPARE(w->ActGravarExecute(), box.isEmpty());
        QVERIFY_DIALOGS(dialogs);
        // Committing after a refusal would store anything left pending, so the row and audit
        // checks below also cover leftovers.
        m_dm->Commit(); // nothing of a refused save is left pending either
        QStringList expected{abertura};
        if (!audit.isEmpty())
            expected << "Fornecedores | " + audit;
        QCOMPARE(auditoria(), expected);
        QSqlDatabase other = m_db->second();
        // The second connection counts committed rows with the typed razão: one after a save, none
        // after a refusal.
        QCOMPARE(Db::scalar(other, "SELECT COUNT(*) FROM fornecedores WHERE razao = :r", {{"r", razao}}).toInt(),
                 box.isEmpty() ? 1 : 0);
        // A refused save keeps the record in edit with the typed text, so the operator can correct
        // it and save again.
        QCOMPARE(w->tb->isEditing(), !box.isEmpty());
        QCOMPARE(w->ed("razao")->text(), razao);
    }

    void closeQuestion_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("razao");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QStringList>("audit");
        // While browsing, closing asks nothing and writes only the closing audit row.
        QTest::newRow("browsing") << false << "" << 0 << true << QStringList{"Fechamento do formulário"};
        QTest::newRow("No discards") << true << "ACME" << int(Dialogs::No) << true
                                     << QStringList{"Fechamento do formulário"};
        QTest::newRow("Yes saves") << true << "ACME" << int(Dialogs::Yes) << true
                                   << QStringList{"Gravação da inserção do registro (tbFornecedor)", "Fechamento do formulário"};
        // Yes with an empty razão hits the rule. The window stays open in insert mode, and no
        // closing row is written.
        QTest::newRow("Yes but refused stays open") << true << "" << int(Dialogs::Yes) << false << QStringList{};
    }
    void closeQuestion()
    {
        QFETCH(bool, editing);
        QFETCH(QString, razao);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(QStringList, audit);
        auto w = fornecedores();
        ScriptedDialogs dialogs;
        if (editing) {
            w->ui->ActIncluir->trigger();
            QTest::keyClicks(w->ed("razao"), razao);
            // The save question is asked only when the record is being edited.
            dialogs.expect("Salvar as alterações?", answer);
            if (razao.isEmpty())
                dialogs.expect("Favor informar a razão social");
        }
        w->ui->ActSair->trigger();
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(w->isVisible(), !closed);
        QStringList expected{abertura};
        for (const QString &a : audit)
            expected << "Fornecedores | " + a;
        // Counting on the second connection shows that the audit rows were committed and are not
        // just pending in the session.
        QCOMPARE(Db::scalar(m_db->second(), "SELECT COUNT(*) FROM logsistema").toInt(), expected.size());
        QCOMPARE(auditoria(), expected);
        QCOMPARE(count("fornecedores"), answer == Dialogs::Yes && closed ? 1 : 0);
        if (!closed)
            QCOMPARE(w->tb->state(), Record::Insert);
    }

    // The owner's room window shows registration columns only, and never writes
    // back the live ones the front desk changed while it was open.
    void roomWindowKeepsLiveColumns()
    {
        ScriptedDialogs dialogs;
        Db::exec(db(), "INSERT INTO aptos (numero, descricao, situacao) VALUES ('101', 'Suite', '0')");
        Db::commit(db());
        const int codigo = Db::scalar(db(), "SELECT codigo FROM aptos").toInt();
        Janela w(Datasets::tbApto(), "Apartamentos", {"numero", "descricao", "observacao"});
        // Restricts the UPDATE to these columns, so situacao and datahora_e keep whatever the
        // front desk writes meanwhile.
        w.tb->setUpdateColumns({"numero", "descricao", "observacao"});
        w.show();
        w.tb->open(codigo);
        w.ui->ActAlterar->trigger();
        w.ed("descricao")->setText("Suite Luxo");
        auto *obs = w.findChild<QPlainTextEdit *>("edobservacao");
        // 120 characters are typed, but the edit keeps only 100, the column's width.
        QTest::keyClicks(obs, QString(120, 'x'));
        QCOMPARE(obs->toPlainText().size(), 100);

        QSqlDatabase desk = m_db->second();
        // The desk changes the live columns on its own connection after the window has loaded the
        // row.
        Db::exec(desk, "UPDATE aptos SET situacao = '1', datahora_e = '2026-05-01 22:00:00'");
        Db::commit(desk);

        QVERIFY(w.ActGravarExecute());
        QSqlQuery q = Db::exec(desk, "SELECT descricao, situacao, datahora_e, CHAR_LENGTH(observacao) FROM aptos");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Suite Luxo"));
        // After the save, situacao and datahora_e still hold the desk's values, while descricao
        // holds the window's.
        QCOMPARE(q.value(1).toString(), QStringLiteral("1"));
        QCOMPARE(q.value(2).toDateTime(), QDateTime(QDate(2026, 5, 1), QTime(22, 0)));
        QCOMPARE(q.value(3).toInt(), 100);
        QCOMPARE(auditoria().last(), QStringLiteral("Apartamentos | Edição registro (tbApto)"));
        QVERIFY_DIALOGS(dialogs);
    }

    void editsCappedAtColumnWidth_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("width");
        // Each row types five characters past the width, for example 7 for "uf", of which 2 are
        // kept.
        QTest::newRow("razão social") << "razao" << 60;
        QTest::newRow("state") << "uf" << 2;
        QTest::newRow("e-mail") << "email" << 100;
    }
    void editsCappedAtColumnWidth()
    {
        QFETCH(QString, column);
        QFETCH(int, width);
        ScriptedDialogs dialogs;
        auto w = fornecedores();
        w->ui->ActIncluir->trigger();
        QTest::keyClicks(w->ed(column), QString(width + 5, 'A'));
        QCOMPARE(w->ed(column)->text().size(), width);
        QVERIFY_DIALOGS(dialogs);
    }

    // The day of a holiday is typed into its mask and kept as a date.
    void holidayTypedIntoItsMask_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QDate>("stored");
        QTest::newRow("a day") << "25122026" << "" << QDate(2026, 12, 25);
        // A day that does not exist is refused with a box, nothing is stored, and MAX(dia) over
        // the empty table reads as a null date.
        QTest::newRow("no such day") << "31022026" << "'31/02/2026' não é uma data válida" << QDate();
    }
    void holidayTypedIntoItsMask()
    {
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QFETCH(QDate, stored);
        // init does not empty feriados, so it is emptied here.
        m_db->truncate({"feriados"});
        ScriptedDialogs dialogs;
        if (!box.isEmpty())
            dialogs.expect(box);
        Janela w(Datasets::tbFeriado(), "Feriados", {"dia", "descricao"});
        w.show();
        w.ui->ActIncluir->trigger();
        QLineEdit *dia = w.ed("dia");
        QCOMPARE(dia->inputMask(), QStringLiteral("00/00/9999;_"));
        dia->setFocus();
        // The cursor is moved to the start, so the typed digits fill the mask from its first
        // position.
        dia->home(false);
        QTest::keyClicks(dia, typed);
        w.ed("descricao")->setText("NATAL");
        QCOMPARE(w.ActGravarExecute(), box.isEmpty());
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(Db::scalar(m_db->second(), "SELECT MAX(dia) FROM feriados").toDate(), stored);
        // The edit keeps the typed digits with the mask's separators, even when the save was
        // refused.
        QCOMPARE(dia->text(), typed.left(2) + '/' + typed.mid(2, 2) + '/' + typed.mid(4));
    }

    void localizarOpensChosenRow_data()
    {
        QTest::addColumn<bool>("fromEdit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("razao");
        QTest::newRow("Localizar, then typing") << false << "BETA" << "BETA";
        // Typing "ACM" in the window's search edit and pressing Enter opens the search with that
        // text, and confirming chooses ACME.
        QTest::newRow("Enter in the search edit") << true << "ACM" << "ACME";
    }
    void localizarOpensChosenRow()
    {
        QFETCH(bool, fromEdit);
        QFETCH(QString, typed);
        QFETCH(QString, razao);
        fornecedor("ACME");
        fornecedor("BETA");
        ScriptedDialogs dialogs;
        auto w = fornecedores();
        QString inicial;
        // Runs when TfPesquisa opens as a modal. It records the search's initial text, optionally
        // types more, then confirms with Return.
        whenModal<TfPesquisa>([&](TfPesquisa *p) {
            inicial = p->ui->EdtIncremental->text();
            if (!fromEdit)
                QTest::keyClicks(p->ui->EdtIncremental, typed);
            QTest::keyClick(p->ui->EdtIncremental, Qt::Key_Return);
        });
        if (fromEdit) {
            QTest::keyClicks(w->ui->edPesquisa, typed);
            QTest::keyClick(w->ui->edPesquisa, Qt::Key_Return);
        } else {
            w->ui->ActLocalizar->trigger();
        }
        // The search starts empty from Localizar, and with the typed text from the search edit.
        QCOMPARE(inicial, fromEdit ? typed : QString());
        QCOMPARE(w->tb->value("razao").toString(), razao);
        // The chosen row is loaded into the record and shown in the bound edit.
        QCOMPARE(w->ed("razao")->text(), razao);
        QVERIFY_DIALOGS(dialogs);
    }

    // The search and the record it chose are one unit: the search that meets the
    // outage says so, and while the server stays away the search window does not
    // open, each search saying why; it opens again once the server answers.
    void searchWaitsForTheServer()
    {
        fornecedor("ACME");
        TcpForwarder rede(TestDb::server().host, quint16(TestDb::server().port));
        // The guard must live until the end of the test, so the session keeps going through the
        // forwarder.
        const auto volta = atravesDe(rede);
        m_dm->IntervaloReconexao = 0;
        auto w = fornecedores();
        int aberturas = 0, linhas = -1;
        QTimer vigia;
        vigia.setInterval(20);
        // Every 20 ms any modal search is counted, its row count noted, and the search rejected,
        // so no search can block the test.
        connect(&vigia, &QTimer::timeout, this, [&] {
            if (auto *p = qobject_cast<TfPesquisa *>(QApplication::activeModalWidget())) {
                ++aberturas;
                linhas = p->linhas();
                p->reject();
            }
        });
        vigia.start();

        // The link is cut before either search.
        rede.cut();
        {
            ScriptedDialogs d;
            const QString semConexao = "Sem conexão com o servidor de banco de dados. A operação em andamento foi "
                                       "desfeita; o sistema volta a funcionar sozinho quando o servidor responder.";
            // Both searches show the same box. Only the first one reaches the search window, which
            // finds 0 rows; the second does not open it.
            d.expect(semConexao).expect(semConexao);
            w->ui->ActLocalizar->trigger();
            w->ui->ActLocalizar->trigger();
            QVERIFY_DIALOGS(d);
        }
        QVERIFY(m_dm->servidorAusente());
        QCOMPARE(aberturas, 1);
        QCOMPARE(linhas, 0);

        // Once the link is back, the next Localizar opens the search without a box and finds the
        // one supplier.
        rede.restore();
        ScriptedDialogs d;
        w->ui->ActLocalizar->trigger();
        QVERIFY_DIALOGS(d);
        QCOMPARE(aberturas, 2);
        QCOMPARE(linhas, 1);
        // The window is closed while the guard still routes the session through the forwarder.
        w->close();
    }

    // The connection drops once the save's COMMIT was sent, before its answer came: the
    // outcome is unknown, so nothing says it was undone and the record stays in edit. The
    // save repeated once the server answers looks first whether the lost one stands:
    // found, the operator is told and the window shows it saved, nothing written again
    // (no second row, no second audit row); not found, the repeat saves it once.
    void aSaveWithoutAnswerIsCheckedBeforeTheRepeat_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("gravou"); // the server ran the COMMIT
        // Four rows: insert or edit, each with the lost COMMIT either run or rolled back by the
        // server.
        for (const bool existing : {false, true})
            for (const bool gravou : {true, false})
                QTest::addRow("%s, %s", existing ? "edit" : "insert", gravou ? "committed" : "rolled back")
                    << existing << gravou;
    }
    void aSaveWithoutAnswerIsCheckedBeforeTheRepeat()
    {
        QFETCH(bool, existing);
        QFETCH(bool, gravou);
        const int id = existing ? fornecedor("ACME") : 0;
        TcpForwarder rede(TestDb::server().host, quint16(TestDb::server().port));
        const auto volta = atravesDe(rede);
        m_dm->IntervaloReconexao = 0;
        auto w = fornecedores();
        if (existing) {
            w->tb->open(id);
            w->ui->ActAlterar->trigger();
        } else {
            w->ui->ActIncluir->trigger();
        }
        w->ed("razao")->setText("ACME LTDA");
        QSqlDatabase other = m_db->second();
        // Commits the second connection after each count. This ends its read snapshot, so the next
        // count sees rows committed since.
        const auto linhas = [&] {
            const int n = Db::scalar(other, "SELECT COUNT(*) FROM fornecedores WHERE razao = 'ACME LTDA'").toInt();
            Db::commit(other);
            return n;
        };
        {
            ScriptedDialogs dialogs;
            dialogs.expect(ModuloDados::TextoGravacaoIncerta);
            // The forwarder drops the link once the COMMIT is sent, and `gravou` chooses whether
            // the server still applies it.
            rede.cutAtCommit(gravou);
            // The save reports an unknown outcome, not an undo: the record stays in edit and the
            // row exists only if the server committed.
            QVERIFY(!w->ActGravarExecute());
            QVERIFY_DIALOGS(dialogs);
        }
        QVERIFY(m_dm->servidorAusente());
        QVERIFY(w->tb->isEditing());
        QCOMPARE(w->ed("razao")->text(), QStringLiteral("ACME LTDA"));
        QCOMPARE(linhas(), gravou ? 1 : 0);

        rede.restore();
        ScriptedDialogs dialogs;
        // When the lost save stands, the repeat finds it and says so instead of writing it again.
        if (gravou)
            dialogs.expect(ModuloDados::TextoGravacaoFeita);
        QVERIFY(w->ActGravarExecute());
        QVERIFY_DIALOGS(dialogs);
        QVERIFY(w->tb->isBrowsing());
        QCOMPARE(w->tb->value("razao").toString(), QStringLiteral("ACME LTDA"));
        // Either way there is exactly one such row and one table row, so nothing was written
        // twice.
        QCOMPARE(linhas(), 1);
        QCOMPARE(Db::scalar(other, "SELECT COUNT(*) FROM fornecedores").toInt(), 1);
        // The record takes the codigo of the stored row, including the row inserted by the lost
        // save.
        QCOMPARE(w->tb->value("codigo").toLongLong(),
                 Db::scalar(other, "SELECT codigo FROM fornecedores").toLongLong());
        Db::commit(other);
        // Exactly one save audit row follows the opening one in every case.
        QCOMPARE(auditoria(), QStringList({abertura, existing ? "Fornecedores | Edição registro (tbFornecedor)"
                                                              : "Fornecedores | Gravação da inserção do registro "
                                                                "(tbFornecedor)"}));
        w->close();
    }

    // The owner's windows come back from a lost connection as the front desk does:
    // the save in flight is given up and said once, the next one runs on a new connection.
    void lostConnectionIsSaidOnceAndTheNextSaveReconnects()
    {
        auto w = fornecedores();
        m_dm->IntervaloReconexao = 0;
        // The session's own connection is killed from the test connection, so the next statement
        // meets a dropped link.
        const qint64 id = Db::scalar(m_dm->ConexaoBD(), "SELECT CONNECTION_ID()").toLongLong();
        Db::exec(db(), "KILL CONNECTION " + QString::number(id));
        w->ui->ActIncluir->trigger();
        w->ed("razao")->setText("PERDIDO");
        {
            ScriptedDialogs dialogs;
            // Only the start of the lost-connection message is matched.
            dialogs.expectPrefix("Sem conexão com o servidor de banco de dados");
            QVERIFY(!w->ActGravarExecute());
            QVERIFY_DIALOGS(dialogs);
        }
        QVERIFY(m_dm->servidorAusente());
        ScriptedDialogs dialogs;
        // The next save reconnects without a box and clears the absent-server state.
        QVERIFY(w->ActGravarExecute());
        QVERIFY_DIALOGS(dialogs);
        QVERIFY(!m_dm->servidorAusente());
        QCOMPARE(Db::scalar(m_db->second(), "SELECT COUNT(*) FROM fornecedores WHERE razao = 'PERDIDO'").toInt(), 1);
        // Ends the second connection's read snapshot after the count.
        Db::commit(m_db->second());
    }
};

// Builds the application object and runs every slot of TestFPai.
QTEST_MAIN(TestFPai)
#include "tst_fpai.moc"
