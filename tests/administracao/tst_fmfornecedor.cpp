/*
 * Checks saving a supplier in TfmFornecedor: the refusals for a missing name, a bad CPF or CNPJ
 * and a bad e-mail; the row stored on success; and the masks on the state and postal-code edits.
 * The FakeClock built without a date gives the registration date 01/05/2026, which is shown
 * disabled and stored as 2026-05-01.
 */
#include "cadastro.h"
#include "fakeclock.h"
#include "fmfornecedor.h"
#include "record.h"
#include "rotinas.h"
#include "scripteddialogs.h"
#include "ui_fmfornecedor.h"
#include "ui_fpai.h"

using namespace administracao;

// Suppliers: the data module's checks, the state in capitals, the e-mail in lower case.
class TestFmFornecedor : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("fmfornecedor"); }
    void cleanupTestCase() { c.reset(); }
    void init() { c->limpa({"fornecedores"}); }

    void save_data()
    {
        // A valid CNPJ is built by appending the check digits that DigitosCNPJ computes for the
        // first twelve digits.
        const QString cnpj = "11.222.333/0001-" + DigitosCNPJ("112223330001");
        QTest::addColumn<QString>("razao");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("no name") << "" << "" << "" << "Favor informar a razão social" << "";
        QTest::newRow("bad document") << "BEBIDAS SA" << "123" << "" << "Favor informar um CPF ou CNPJ válido" << "";
        QTest::newRow("bad e-mail") << "BEBIDAS SA" << "" << "vendas@" << "Favor informar um EMAIL válido" << "";
        // With no box expected the save succeeds. COALESCE reads an unset e-mail back as empty.
        QTest::newRow("document and e-mail empty") << "BEBIDAS SA" << "" << "" << "" << "BEBIDAS SA||SP|2026-05-01";
        // The e-mail typed in mixed case is stored in lower case.
        QTest::newRow("CNPJ, e-mail in capitals") << "BEBIDAS SA" << cnpj << "Vendas@Bebidas.com.BR" << ""
                                                  << "BEBIDAS SA|vendas@bebidas.com.br|SP|2026-05-01";
    }
    void save()
    {
        QFETCH(QString, razao);
        QFETCH(QString, documento);
        QFETCH(QString, email);
        QFETCH(QString, box);
        QFETCH(QString, gravado);
        ScriptedDialogs dialogs;
        FakeClock clock;
        TfmFornecedor w;
        w.show();
        w.ui->ActIncluir->trigger();
        QCOMPARE(w.form->DBEdit12->text(), QStringLiteral("01/05/2026"));
        QVERIFY(!w.form->DBEdit12->isEnabled());
        w.form->DBEdit1->setText(razao);
        w.form->DBEdit2->setText(documento);
        w.form->DBEdit10->setText(email);
        // "s1p" gives "SP" because the digit is rejected and the letters are upper-cased. "01-310"
        // gives "01310" because the dash is dropped.
        QTest::keyClicks(w.form->DBEdit6, "s1p");
        QCOMPARE(w.form->DBEdit6->text(), QStringLiteral("SP"));
        QTest::keyClicks(w.form->DBEdit7, "01-310");
        QCOMPARE(w.form->DBEdit7->text(), QStringLiteral("01310"));
        if (!box.isEmpty())
            dialogs.expect(box);
        QCOMPARE(w.ActGravarExecute(), box.isEmpty());
        // Each refused row expects an empty gravado, so a refusal may write no row.
        QCOMPARE(c->valor("SELECT CONCAT_WS('|', razao, COALESCE(email, ''), uf, datacadastro) FROM fornecedores"), gravado);
        QVERIFY_DIALOGS(dialogs);
    }
};

QTEST_MAIN(TestFmFornecedor)
#include "tst_fmfornecedor.moc"
