#include "modal.h"
#include "database.h"
#include "fmlogin.h"
#include "login.h"
#include "password.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "ui_fmlogin.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

namespace {

// Types the given texts one attempt after another; "<cancel>" gives up.
class ScriptedPrompt : public PasswordPrompt {
public:
    explicit ScriptedPrompt(QStringList typed) : m_typed(std::move(typed)) {}
    std::optional<QString> ask() override
    {
        ++asked;
        if (m_typed.isEmpty())
            return std::nullopt;
        const QString t = m_typed.takeFirst();
        if (t == "<cancel>")
            return std::nullopt;
        return t;
    }
    void clear() override { ++cleared; }
    int asked = 0;
    int cleared = 0;

private:
    QStringList m_typed;
};

const QString notRegistered = QStringLiteral("Operador não cadastrado!");
const QString notOperacao = QStringLiteral("Operador não autorizado para acessar o módulo operação!");
const QString notAdministracao = QStringLiteral("Operador não autorizado para acessar o módulo administração!");

} // namespace

// The password login against the real server.
class TestLogin : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;
    QSqlDatabase db() { return m_db->db(); }

    static QVariant right(const QString &v) { return v == "null" ? QVariant() : QVariant(v.toInt()); }

    // "LOGIN password ope adm caixa faxina"; a password written "plain:X" is kept
    // in the clear as an old database holds it.
    void addOperator(const QString &linha)
    {
        const QStringList f = linha.split(' ');
        const QString senha = f[1].startsWith("plain:") ? f[1].mid(6) : TestDb::passwordHash(f[1]);
        Db::exec(db(), "insert into controle (login, senha, ope, adm, caixa, faxina) "
                       "values (:login, :senha, :ope, :adm, :caixa, :faxina)",
                 {{"login", f[0]}, {"senha", senha}, {"ope", right(f[2])}, {"adm", right(f[3])},
                  {"caixa", right(f[4])}, {"faxina", right(f[5])}});
    }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDb>("login"); }
    void init() { m_db->truncate({"controle"}); }

    void attempts_data()
    {
        QTest::addColumn<bool>("administracao");
        QTest::addColumn<QStringList>("operators");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("caixa");
        QTest::addColumn<bool>("faxina");
        QTest::addColumn<int>("cleared");

        const int in = int(Login::Result::LoggedIn);
        const int out = int(Login::Result::TooManyAttempts);
        const int cancel = int(Login::Result::Cancelled);
        const QStringList two = {"ANA ana123 0 0 0 0", "BETO beto456 0 0 -1 -1"};

        QTest::newRow("right password") << false << two << QStringList{"beto456"} << QStringList{} << in
                                        << "BETO" << false << false << 0;
        QTest::newRow("typed in small letters, trailing blanks")
            << false << QStringList{"ANA ANA123 0 0 0 0"} << QStringList{"ana123  "} << QStringList{} << in
            << "ANA" << true << true << 0;
        QTest::newRow("wrong three times ends")
            << false << two << QStringList{"x", "y", "z", "ana123"}
            << QStringList{notRegistered, notRegistered, notRegistered} << out << "" << false << false << 3;
        QTest::newRow("wrong, then right") << false << two << QStringList{"x", "ana123"} << QStringList{notRegistered}
                                           << in << "ANA" << true << true << 1;
        QTest::newRow("cancel") << false << two << QStringList{"<cancel>"} << QStringList{} << cancel << ""
                                << false << false << 0;
        QTest::newRow("ope -1 refused three times, text kept")
            << false << QStringList{"CAIO caio -1 0 0 0"} << QStringList{"caio", "caio", "caio"}
            << QStringList{notOperacao, notOperacao, notOperacao} << out << "" << false << false << 0;
        QTest::newRow("ope -1 refused also in administracao")
            << true << QStringList{"CAIO caio -1 -1 0 0"} << QStringList{"caio", "<cancel>"} << QStringList{notOperacao}
            << cancel << "" << false << false << 0;
        QTest::newRow("ope NULL accepted") << false << QStringList{"DINO dino null 0 0 0"} << QStringList{"dino"}
                                           << QStringList{} << in << "DINO" << true << true << 0;
        QTest::newRow("caixa and faxina NULL granted") << false << QStringList{"EVA eva 0 0 null null"}
                                                       << QStringList{"eva"} << QStringList{} << in << "EVA" << true
                                                       << true << 0;
        QTest::newRow("caixa -1, faxina 0") << false << QStringList{"EVA eva 0 0 -1 0"} << QStringList{"eva"}
                                            << QStringList{} << in << "EVA" << false << true << 0;
        QTest::newRow("same password: the server's first row wins")
            << false << QStringList{"PRIMEIRO igual 0 0 -1 0", "SEGUNDO igual 0 0 0 -1"} << QStringList{"igual"}
            << QStringList{} << in << "PRIMEIRO" << false << true << 0;
        QTest::newRow("same password, first refused: no fall-through")
            << false << QStringList{"PRIMEIRO igual -1 0 0 0", "SEGUNDO igual 0 0 0 0"} << QStringList{"igual", "<cancel>"}
            << QStringList{notOperacao} << cancel << "" << false << false << 0;
        QTest::newRow("9 characters") << false << QStringList{"LONGO abcdefghi 0 0 0 0"} << QStringList{"abcdefghi"}
                                      << QStringList{} << in << "LONGO" << true << true << 0;
        QTest::newRow("15 characters") << false << QStringList{"LONGO abcdefghijklmno 0 0 0 0"}
                                       << QStringList{"abcdefghijklmno"} << QStringList{} << in << "LONGO" << true
                                       << true << 0;
        QTest::newRow("legacy clear text") << false << QStringList{"VELHO plain:SENHA 0 0 0 0"}
                                           << QStringList{"senha"} << QStringList{} << in << "VELHO" << true << true
                                           << 0;
        QTest::newRow("adm -1 refused in administracao")
            << true << QStringList{"FABIO fabio 0 -1 0 0"} << QStringList{"fabio", "fabio", "fabio"}
            << QStringList{notAdministracao, notAdministracao, notAdministracao} << out << "" << false << false << 0;
        QTest::newRow("adm -1 accepted in operacao") << false << QStringList{"FABIO fabio 0 -1 0 0"}
                                                     << QStringList{"fabio"} << QStringList{} << in << "FABIO" << true
                                                     << true << 0;
        QTest::newRow("adm NULL accepted in administracao")
            << true << QStringList{"GIL gil 0 null 0 0"} << QStringList{"gil"} << QStringList{} << in << "GIL" << true
            << true << 0;
        QTest::newRow("empty password never logs in")
            << false << QStringList{"VAZIO plain: 0 0 0 0"} << QStringList{"", "<cancel>"} << QStringList{notRegistered}
            << cancel << "" << false << false << 1;
    }

    void attempts()
    {
        QFETCH(bool, administracao);
        QFETCH(QStringList, operators);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, boxes);
        QFETCH(int, result);
        QFETCH(QString, login);
        QFETCH(bool, caixa);
        QFETCH(bool, faxina);
        QFETCH(int, cleared);

        for (const QString &o : operators)
            addOperator(o);
        Db::commit(db());

        ScriptedDialogs dialogs;
        for (const QString &b : boxes)
            dialogs.expect(b);
        ScriptedPrompt prompt(typed);
        Login l(db(), administracao ? Login::Program::Administracao : Login::Program::Operacao);
        QCOMPARE(int(l.run(prompt, Dialogs::get())), result);
        QVERIFY_DIALOGS(dialogs);
        for (const auto &m : dialogs.shown)
            QCOMPARE(int(m.kind), int(Dialogs::Error));
        QCOMPARE(prompt.cleared, cleared);
        QVERIFY(prompt.asked <= Login::attempts);
        if (result == int(Login::Result::LoggedIn)) {
            const Operator &op = l.operatorLoggedIn();
            QCOMPARE(op.login, login);
            QCOMPARE(op.granted("caixa"), caixa);
            QCOMPARE(op.granted("faxina"), faxina);
            QVERIFY(!op.row.contains("senha"));
            QCOMPARE(op.id, Db::scalar(db(), "select idcontrole from controle where login = :l", {{"l", login}}).toInt());
        }
    }

    void legacyPasswordIsRehashedAndCommitted()
    {
        addOperator("VELHO plain:SEGREDO 0 0 0 0");
        Db::commit(db());
        Login l(db(), Login::Program::Operacao);
        QCOMPARE(l.check("segredo"), Login::Check::Accepted);

        // Another station sees the hash at once.
        const QString stored = Db::scalar(m_db->second(), "select senha from controle where login = 'VELHO'").toString();
        QVERIFY(Password::isHash(stored));
        QVERIFY(Password::matches(stored, "SEGREDO"));
        QCOMPARE(l.check("segredo"), Login::Check::Accepted);
        QCOMPARE(Db::scalar(db(), "select senha from controle where login = 'VELHO'").toString(), stored);
    }

    void loginBox()
    {
        TfmLogin box;
        QCOMPARE(box.windowTitle(), QStringLiteral("Login"));
        QCOMPARE(box.ui->Label1->text(), QStringLiteral("Entre com a senha"));
        QCOMPARE(box.ui->edit1->echoMode(), QLineEdit::Password);
        QVERIFY(box.ui->OKBtn->isDefault());
        QTest::keyClicks(box.ui->edit1, "abcdefghijklmnopq");
        QCOMPARE(box.ui->edit1->text(), QStringLiteral("abcdefghijklmno"));
        box.clear();
        QCOMPARE(box.ui->edit1->text(), QString());
    }

    void loginBoxGivesTheTypedTextOrNothing()
    {
        TfmLogin box;
        whenModal<TfmLogin>([](TfmLogin *w) {
            QTest::keyClicks(w->ui->edit1, "senha9");
            QTest::keyClick(w->ui->edit1, Qt::Key_Return);
        });
        QCOMPARE(box.ask(), std::optional<QString>("senha9"));

        whenModal<TfmLogin>([](TfmLogin *w) { w->ui->CancelBtn->click(); });
        QCOMPARE(box.ask(), std::nullopt);
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
