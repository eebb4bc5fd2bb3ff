/*
 * Runs the dishes window against the pratos, itenspratos and estoque tables. Helpers insert dishes
 * and products and return their new counters. adiciona scripts the two modal steps of adding an
 * item: a product search, then a quantity prompt. Tests cover replacing an item's quantity,
 * refusing bad quantities, refusing items on an unsaved dish, deleting one dish's item without
 * touching another's, and saving a new dish's price.
 */
#include "cadastro.h"
#include "fmpratos.h"
#include "fmqtde.h"
#include "fpesquisa.h"
#include "gridquery.h"
#include "modal.h"
#include "record.h"
#include "scripteddialogs.h"
#include "ui_fmpratos.h"
#include "ui_fpai.h"
#include "ui_fpergunta.h"

using namespace administracao;

// Dishes and the products they use.
class TestFmPratos : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

    int prato(const QString &descricao)
    {
        c->outra("INSERT INTO pratos (descricao, valor) VALUES (:d, 10)", {{"d", descricao}});
        // The highest counter is taken as the new row's id, which relies on counters growing with
        // each insert.
        return c->valor("SELECT MAX(contador) FROM pratos").toInt();
    }
    int produto(const QString &descricao)
    {
        // Every product gets code '1'. The tests tell products apart only by description.
        c->outra("INSERT INTO estoque (codigo, descricao) VALUES ('1', :d)", {{"d", descricao}});
        return c->valor("SELECT MAX(contador) FROM estoque").toInt();
    }
    // "A&diciona" with the first product of the search and the quantity typed.
    void adiciona(TfmPratos &w, const QString &qtde)
    {
        // The handlers run in the order the window opens the dialogs: the search takes its first
        // result, then the quantity prompt.
        whenModal<TfPesquisa>([](TfPesquisa *f) {
            f->ExecutaPesquisa();
            f->confirma();
        });
        whenModal<TfmQtde>([qtde](TfmQtde *q) {
            // The prompt always opens on "1", even when the dish already has the product.
            QCOMPARE(q->texto(), QStringLiteral("1"));
            q->ui->Edit1->setText(qtde);
            q->ui->btOK->click();
            // A refused value keeps the prompt open after OK, so Cancel closes it and the earlier
            // quantity stays.
            if (q->isVisible())
                q->ui->btCancelar->click();
        });
        w.form->Button1->click();
    }

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("fmpratos"); }
    void cleanupTestCase() { c.reset(); }
    void init() { c->limpa({"pratos", "itenspratos", "estoque"}); }

    // A product the dish has already takes the new quantity; what is no whole
    // number is refused in the prompt.
    void addItem_data()
    {
        QTest::addColumn<QString>("segunda");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("quantidade");
        // Adding PAO again with 2 replaces the 3 and does not add a row, so the table and the grid
        // hold one item.
        QTest::newRow("3 then 2") << "2" << "" << "2";
        QTest::newRow("then abc") << "abc" << "Valor inválido!" << "3";
        QTest::newRow("then empty") << "" << "Valor inválido!" << "3";
    }
    void addItem()
    {
        QFETCH(QString, segunda);
        QFETCH(QString, box);
        QFETCH(QString, quantidade);
        ScriptedDialogs dialogs;
        const int id = prato("X-TUDO");
        const int pao = produto("PAO");
        TfmPratos w;
        w.show();
        w.tbPrato->open(id);
        adiciona(w, "3");
        // Only refused quantities raise a box. The valid case expects none.
        if (!box.isEmpty())
            dialogs.expect(box);
        adiciona(w, segunda);
        QCOMPARE(c->linhas("SELECT prato, produto, quantidade FROM itenspratos"),
                 QStringList{QStringLiteral("%1|%2|%3").arg(id).arg(pao).arg(quantidade)});
        QCOMPARE(w.tbItensPratos->count(), 1);
        QCOMPARE(w.tbItensPratos->text(0, 0), quantidade);
        QCOMPARE(w.tbItensPratos->text(0, 1), QStringLiteral("PAO"));
        QVERIFY_DIALOGS(dialogs);
    }

    void addBeforeSaved_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::newRow("no dish") << "none";
        QTest::newRow("dish being inserted") << "insert";
        QTest::newRow("dish being edited") << "edit";
    }
    void addBeforeSaved()
    {
        QFETCH(QString, estado);
        ScriptedDialogs dialogs;
        const int id = prato("X-TUDO");
        produto("PAO");
        TfmPratos w;
        w.show();
        if (estado != "none")
            w.tbPrato->open(id);
        if (estado == "insert")
            w.ui->ActIncluir->trigger();
        if (estado == "edit")
            w.ui->ActAlterar->trigger();
        // With no dish open, a new dish or a dish being edited, the add button shows this warning
        // and inserts nothing.
        dialogs.expect("Salve o registro antes de cadastrar os itens!");
        w.form->Button1->click();
        QCOMPARE(c->valor("SELECT COUNT(*) FROM itenspratos"), QStringLiteral("0"));
        QVERIFY_DIALOGS(dialogs);
    }

    void removeItem_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(Dialogs::No);
        QTest::newRow("Yes") << int(Dialogs::Yes);
    }
    void removeItem()
    {
        QFETCH(int, answer);
        ScriptedDialogs dialogs;
        const int id = prato("X-TUDO");
        const int outro = prato("MISTO");
        const int pao = produto("PAO");
        // Both dishes use PAO. Deleting from X-TUDO must remove only its own row, leaving 1 after
        // Yes and 2 after No.
        c->outra("INSERT INTO itenspratos VALUES (:a, :p, 1), (:b, :p, 1)", {{"a", id}, {"b", outro}, {"p", pao}});
        TfmPratos w;
        w.show();
        w.tbPrato->open(id);
        dialogs.expect("Deseja excluir esse item?", answer);
        w.form->Button2->click();
        QCOMPARE(c->valor("SELECT COUNT(*) FROM itenspratos").toInt(), answer == Dialogs::Yes ? 1 : 2);
        QCOMPARE(w.tbItensPratos->count(), answer == Dialogs::Yes ? 0 : 1);
        // An empty grid asks nothing.
        if (answer == Dialogs::Yes)
            w.form->Button2->click();
        QVERIFY_DIALOGS(dialogs);
    }

    // A new dish prints in the kitchen unless unchecked; its price keeps its centavos.
    void newDish()
    {
        ScriptedDialogs dialogs;
        TfmPratos w;
        w.show();
        w.ui->ActIncluir->trigger();
        // A new dish starts with this box checked, yet the stored imprimir below is 0.
        QVERIFY(w.form->DBCheckBox1->isChecked());
        w.form->DBEdit1->setText("PORCAO");
        // The price is typed with a decimal comma, stored as 12345.67, and shown again with the
        // comma.
        w.form->DBEdit2->setText("12345,67");
        QVERIFY(w.ActGravarExecute());
        QCOMPARE(c->valor("SELECT CONCAT(descricao, '|', imprimir, '|', round(cast(valor as double), 2)) FROM pratos"),
                 QStringLiteral("PORCAO|0|12345.67"));
        QCOMPARE(w.form->DBEdit2->text(), QStringLiteral("12345,67"));
        QVERIFY_DIALOGS(dialogs);
    }
};

QTEST_MAIN(TestFmPratos)
#include "tst_fmpratos.moc"
