#include "cadastro.h"
#include "fmsenha.h"
#include "login.h"
#include "password.h"
#include "record.h"
#include "scripteddialogs.h"
#include "ui_fmsenha.h"
#include "ui_fpai.h"

#include <QTreeWidget>

using namespace administracao;

// The operators window: rights as a tri-state tree, passwords hashed and never shown.
class TestFmSenha : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

    int operador(const QString &login, const QString &senha)
    {
        c->outra("INSERT INTO controle (login, senha) VALUES (:l, :s)",
                 {{"l", login}, {"s", TestDb::passwordHash(senha)}});
        return c->valor("SELECT MAX(idcontrole) FROM controle").toInt();
    }
    // Who logs in with `senha` at that program, or "" when nobody does.
    QString entra(const QString &senha, Login::Program p = Login::Program::Operacao)
    {
        Login login(c->db->second(), p);
        const bool ok = login.check(senha) == Login::Check::Accepted;
        Db::commit(c->db->second());
        return ok ? login.operatorLoggedIn().login : QString();
    }
    void clica(TfmSenha &w, const QString &coluna)
    {
        QTreeWidgetItem *item = w.caixas.value(coluna);
        w.form->trvDireitos->setCurrentItem(item);
        QTest::keyClick(w.form->trvDireitos, Qt::Key_Space);
    }

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("fmsenha"); }
    void cleanupTestCase() { c.reset(); }
    void init() { c->limpa({"controle"}); }

    // Saved without a click: the table's defaults, and the operator logs in to both programs.
    void newOperatorDefaults()
    {
        ScriptedDialogs dialogs;
        const int dono = operador("DONO", "DONO1");
        c->dm->operador.id = dono;
        TfmSenha w;
        w.show();
        QCOMPARE(w.tbControle->value("login").toString(), QStringLiteral("DONO"));
        QVERIFY(w.form->edSenha->text().isEmpty());
        QVERIFY(!w.form->edSenha->isEnabled());
        w.ui->ActIncluir->trigger();
        QTest::keyClicks(w.form->DBEdit1, "ana");
        QCOMPARE(w.form->DBEdit1->text(), QStringLiteral("ANA"));
        QCOMPARE(w.caixas.value("relcaixa")->checkState(0), Qt::PartiallyChecked);
        QTest::keyClicks(w.form->edSenha, "flor ");
        QVERIFY(w.ActGravarExecute());
        QVERIFY(w.form->edSenha->text().isEmpty());
        QString direitos;
        for (const Direito &d : TfmSenha::direitos())
            direitos += QStringLiteral("%1=%2 ").arg(QString::fromLatin1(d.coluna),
                                                       c->valor(QStringLiteral("SELECT %1 FROM controle WHERE login = 'ANA'").arg(d.coluna)));
        QString esperado;
        for (const Direito &d : TfmSenha::direitos()) {
            const QString col = QString::fromLatin1(d.coluna);
            const QString v = col == "ope" || col == "adm" ? "0"
                : col == "faxina" || col == "caixa" || col == "relcaixa" ? "" : "-1";
            esperado += QStringLiteral("%1=%2 ").arg(col, v);
        }
        QCOMPARE(direitos, esperado);
        QCOMPARE(c->valor("SELECT mudadata FROM controle WHERE login = 'ANA'"), QString());
        const QString guardada = c->valor("SELECT senha FROM controle WHERE login = 'ANA'");
        QVERIFY(Password::isHash(guardada));
        QCOMPARE(entra("FLOR"), QStringLiteral("ANA"));
        QCOMPARE(entra("flor", Login::Program::Administracao), QStringLiteral("ANA"));
        QVERIFY_DIALOGS(dialogs);
    }

    void passwordRules_data()
    {
        QTest::addColumn<bool>("novo");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("entraComFlor");
        QTest::addColumn<QString>("entraComNova");
        QTest::newRow("new, empty") << true << "  " << TfmSenha::recusaVazia() << "BIA" << "";
        QTest::newRow("new, another's") << true << "Flor" << TfmSenha::recusaRepetida() << "BIA" << "";
        QTest::newRow("edit, empty keeps it") << false << "" << "" << "BIA" << "";
        QTest::newRow("edit, own again") << false << "flor" << "" << "BIA" << "";
        QTest::newRow("edit, another's") << false << "sol" << TfmSenha::recusaRepetida() << "BIA" << "";
        QTest::newRow("edit, changed") << false << "nova" << "" << "" << "BIA";
    }
    void passwordRules()
    {
        QFETCH(bool, novo);
        QFETCH(QString, senha);
        QFETCH(QString, box);
        QFETCH(QString, entraComFlor);
        QFETCH(QString, entraComNova);
        ScriptedDialogs dialogs;
        const int bia = operador("BIA", "FLOR");
        operador("CAIO", "SOL");
        c->dm->operador.id = bia;
        TfmSenha w;
        w.show();
        if (novo) {
            w.ui->ActIncluir->trigger();
            w.form->DBEdit1->setText("DUDA");
        } else {
            w.ui->ActAlterar->trigger();
        }
        w.form->edSenha->setText(senha);
        if (!box.isEmpty())
            dialogs.expect(box);
        QCOMPARE(w.ActGravarExecute(), box.isEmpty());
        if (!box.isEmpty())
            QCOMPARE(dialogs.shown.first().kind, Dialogs::Warning);
        QCOMPARE(w.tbControle->isEditing(), !box.isEmpty());
        QCOMPARE(c->valor("SELECT COUNT(*) FROM controle").toInt(), 2);
        QCOMPARE(entra("flor"), entraComFlor);
        QCOMPARE(entra("nova"), entraComNova);
        QCOMPARE(entra("sol"), QStringLiteral("CAIO"));
        QVERIFY_DIALOGS(dialogs);
    }

    // Each box shows its stored value; a click stores 0 or -1, a box left alone
    // keeps what it held, and boxes do not follow their section.
    void triState_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<int>("mostrado");
        QTest::addColumn<bool>("clicar");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("0, clicked") << "0" << int(Qt::Checked) << true << "-1";
        QTest::newRow("-1, clicked") << "-1" << int(Qt::Unchecked) << true << "0";
        QTest::newRow("empty, clicked") << "NULL" << int(Qt::PartiallyChecked) << true << "0";
        QTest::newRow("5, clicked") << "5" << int(Qt::PartiallyChecked) << true << "0";
        QTest::newRow("empty, left alone") << "NULL" << int(Qt::PartiallyChecked) << false << "";
        QTest::newRow("5, left alone") << "5" << int(Qt::PartiallyChecked) << false << "5";
    }
    void triState()
    {
        QFETCH(QString, guardado);
        QFETCH(int, mostrado);
        QFETCH(bool, clicar);
        QFETCH(QString, gravado);
        ScriptedDialogs dialogs;
        const int id = operador("BIA", "FLOR");
        c->outra(QStringLiteral("UPDATE controle SET reldiario = %1, relgerenciais = -1").arg(guardado));
        c->dm->operador.id = id;
        TfmSenha w;
        w.show();
        QCOMPARE(int(w.caixas.value("reldiario")->checkState(0)), mostrado);
        // Not in edit: a click changes nothing.
        clica(w, "reldiario");
        QCOMPARE(int(w.caixas.value("reldiario")->checkState(0)), mostrado);
        w.ui->ActAlterar->trigger();
        if (clicar)
            clica(w, "reldiario");
        clica(w, "utemail");
        QVERIFY(w.ActGravarExecute());
        QCOMPARE(c->valor("SELECT CONCAT_WS('|', COALESCE(reldiario, ''), relgerenciais, utemail) FROM controle"),
                 QStringLiteral("%1|-1|0").arg(gravado));
        QCOMPARE(w.caixas.value("relgerenciais")->checkState(0), Qt::Unchecked);
        QVERIFY_DIALOGS(dialogs);
    }
};

QTEST_MAIN(TestFmSenha)
#include "tst_fmsenha.moc"
