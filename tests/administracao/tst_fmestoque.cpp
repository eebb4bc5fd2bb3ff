/*
 * Drives the stock window TfmEstoque and the product search TfPesquisaProdutos against a database
 * reached through the Cadastro helper c, which is built once for the run and whose estoque table
 * is emptied before every test and data row. Rows are inserted directly with produto. The windows
 * are then worked through their actions, edits and search timer, and each result is checked both
 * on screen and in the stored row. Each test keeps a ScriptedDialogs that lists the message boxes
 * it expects, and QVERIFY_DIALOGS checks the boxes shown against that list. A modal search is
 * answered by a whenModal callback, which is registered before the action that opens it.
 */
#include "cadastro.h"
#include "fmestoque.h"
#include "fpesquisaprodutos.h"
#include "gridquery.h"
#include "modal.h"
#include "record.h"
#include "scripteddialogs.h"
#include "ui_fmestoque.h"
#include "ui_fpai.h"
#include "ui_fpesquisaprodutos.h"

using namespace administracao;

// Products: prices recomputed from cost and margin, stock kept, and the product search.
class TestFmEstoque : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

    // Inserts one row with code '1' and cost 1. It returns the new contador as MAX(contador), so
    // it relies on each insert getting a larger counter than the rows before it; descriptions may
    // repeat.
    int produto(const QString &descricao, int quantidade = 0, double venda = 0)
    {
        c->outra("INSERT INTO estoque (codigo, descricao, quantidade, custo, venda) VALUES ('1', :d, :q, 1, :v)",
                 {{"d", descricao}, {"q", quantidade}, {"v", venda}});
        return c->valor("SELECT MAX(contador) FROM estoque").toInt();
    }
    // Collects descricao from every row of the search query in query order, so comparing the
    // result with achados also checks the order.
    static QStringList lista(TfPesquisaProdutos &p)
    {
        QStringList out;
        for (int i = 0; i < p.QyPesquisa->count(); ++i)
            out << p.QyPesquisa->value(i, "descricao").toString();
        return out;
    }
    // Mimics the user leaving the edit. setText alone never emits editingFinished, and the
    // recomputation hangs on that signal.
    static void sai(QLineEdit *e, const QString &texto)
    {
        e->setText(texto);
        emit e->editingFinished();
    }

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("fmestoque"); }
    void cleanupTestCase() { c.reset(); }
    void init() { c->limpa({"estoque"}); }

    // Traces: "R$ 12,50" gives 12.5, with the symbol and space ignored and the comma read as the
    // decimal point; "-3" gives 3 because the sign is dropped; empty text and "1,2,3", which has
    // two commas, both give 0.
    void converteValor_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        QTest::newRow("money text") << "R$ 12,50" << 12.5;
        QTest::newRow("sign dropped") << "-3" << 3.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("two commas") << "1,2,3" << 0.0;
    }
    void converteValor()
    {
        QFETCH(QString, texto);
        QFETCH(double, valor);
        QCOMPARE(Precificacao::ConverteValor(texto), valor);
    }

    // Leaving cost or margin recomputes the price; leaving the price, the margin.
    void recompute_data()
    {
        QTest::addColumn<QString>("custo");
        QTest::addColumn<QString>("margem");
        QTest::addColumn<QString>("venda");
        QTest::addColumn<QString>("sai");
        QTest::addColumn<QString>("vendaMostrada");
        QTest::addColumn<QString>("margemMostrada");
        // Price is cost × (1 + margin/100): 10 × 1.35 = 13.50, shown as 13,50, and the typed 20 is
        // overwritten.
        QTest::newRow("cost 10, margin 35") << "10" << "35" << "20" << "custo" << "13,50" << "35";
        QTest::newRow("margin left") << "10" << "35" << "20" << "margem" << "13,50" << "35";
        // 12345.67 × 1.10 = 13580.237, which rounds to the centavo as 13580,24.
        QTest::newRow("to the centavo") << "12345,67" << "10" << "20" << "custo" << "13580,24" << "10";
        // Leaving the price derives the margin as (15 − 10) / 10 × 100 = 50, shown as 50,00; the
        // price itself is reformatted as 15,00.
        QTest::newRow("cost 10, price 15") << "10" << "7" << "15" << "venda" << "15,00" << "50,00";
        // With margin 0 or empty, leaving the cost leaves both the price and the margin text
        // exactly as typed.
        QTest::newRow("margin 0 keeps the price") << "10" << "0" << "20" << "custo" << "20" << "0";
        QTest::newRow("margin empty keeps the price") << "10" << "" << "20" << "custo" << "20" << "";
        // With cost 0 no margin can be derived, so the typed 7 stays; the price is still
        // reformatted.
        QTest::newRow("cost 0 keeps the margin") << "0" << "7" << "15" << "venda" << "15,00" << "7";
    }
    void recompute()
    {
        QFETCH(QString, custo);
        QFETCH(QString, margem);
        QFETCH(QString, venda);
        QFETCH(QString, sai);
        QFETCH(QString, vendaMostrada);
        QFETCH(QString, margemMostrada);
        // No expect call is made here, so this test expects no message box at all.
        ScriptedDialogs dialogs;
        TfmEstoque w;
        w.show();
        w.ui->ActIncluir->trigger();
        // A new record starts with DBCheckBox1 checked.
        QVERIFY(w.form->DBCheckBox1->isChecked());
        w.form->DBEdit2->setText("AGUA");
        w.form->DBEdit5->setText(custo);
        w.form->DBEdit6->setText(margem);
        w.form->DBEdit7->setText(venda);
        // Any sai value other than custo or margem selects the price edit.
        QLineEdit *e = sai == "custo" ? w.form->DBEdit5 : sai == "margem" ? w.form->DBEdit6 : w.form->DBEdit7;
        emit e->editingFinished();
        QCOMPARE(w.form->DBEdit7->text(), vendaMostrada);
        QCOMPARE(w.form->DBEdit6->text(), margemMostrada);
        // ActGravarExecute reports whether the record was saved.
        QVERIFY(w.ActGravarExecute());
        // The stored price is rounded to two places in SQL, and both sides are then formatted the
        // same way, so the check does not depend on how the database writes decimals. For example,
        // "20" gives 20 and is compared as "20,00".
        const QString v = c->valor("SELECT round(cast(venda as double), 2) FROM estoque");
        QCOMPARE(QString::number(v.toDouble(), 'f', 2).replace('.', ','),
                 QString::number(Precificacao::ConverteValor(vendaMostrada), 'f', 2).replace('.', ','));
        // The new record's imprimir is stored as 0.
        QCOMPARE(c->valor("SELECT imprimir FROM estoque"), QStringLiteral("0"));
        // Browsing, leaving the edits changes nothing.
        TestFmEstoque::sai(w.form->DBEdit6, "50");
        // After the save, the table shows the price with two decimals, so a typed "20" reads back
        // as "20,00", and the price edit shows the same text.
        QCOMPARE(w.tbEstoque->text("venda"), vendaMostrada.contains(',') ? vendaMostrada : vendaMostrada + ",00");
        QCOMPARE(w.form->DBEdit7->text(), w.tbEstoque->text("venda"));
        QVERIFY_DIALOGS(dialogs);
    }

    // The front desk sells meanwhile: the stock on hand stays unless typed here.
    void stockKept_data()
    {
        QTest::addColumn<QString>("digitada");
        QTest::addColumn<QString>("gravada");
        // The row starts at 10 and another writer takes 3 while the record is in edit. An
        // untouched quantity therefore saves as 7, and a typed 20 wins.
        QTest::newRow("untouched") << "" << "7";
        QTest::newRow("typed") << "20" << "20";
    }
    void stockKept()
    {
        QFETCH(QString, digitada);
        QFETCH(QString, gravada);
        ScriptedDialogs dialogs;
        const int id = produto("AGUA", 10, 2.5);
        TfmEstoque w;
        w.show();
        w.tbEstoque->open(id);
        w.ui->ActAlterar->trigger();
        // This runs on the helper's connection, outside the window's edit, as a sale made
        // elsewhere would.
        c->outra("UPDATE estoque SET quantidade = quantidade - 3");
        if (!digitada.isEmpty())
            w.form->DBEdit4->setText(digitada);
        w.form->DBEdit7->setText("3,75");
        QVERIFY(w.ActGravarExecute());
        // Both rows save the price 3,75, so only the quantity tells them apart.
        QCOMPARE(c->valor("SELECT CONCAT(quantidade, '|', round(cast(venda as double), 2)) FROM estoque"), gravada + "|3.75");
        // The form then shows the stored quantity, not the 10 it was opened with.
        QCOMPARE(w.form->DBEdit4->text(), gravada);
        QVERIFY_DIALOGS(dialogs);
    }

    // Incremental mode matches the start of the description and the other mode any part of it.
    // Typed text is upper-cased, and % and _ are matched as plain characters, so "A_U" finds
    // nothing. Results come back sorted by description.
    void search_data()
    {
        QTest::addColumn<bool>("incremental");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("achados");
        QTest::newRow("empty: all") << true << "" << QStringList{"AGUA", "AGUA 50%", "CERVEJA", "SUCO DE AGUA"};
        QTest::newRow("begins with") << true << "agu" << QStringList{"AGUA", "AGUA 50%"};
        QTest::newRow("holds it") << false << "AGUA" << QStringList{"AGUA", "AGUA 50%", "SUCO DE AGUA"};
        QTest::newRow("percent is literal") << false << "0%" << QStringList{"AGUA 50%"};
        QTest::newRow("underscore is literal") << false << "A_U" << QStringList{};
    }
    void search()
    {
        QFETCH(bool, incremental);
        QFETCH(QString, texto);
        QFETCH(QStringList, achados);
        ScriptedDialogs dialogs;
        // The rows are inserted out of alphabetical order, so the expected lists also prove that
        // the results are sorted.
        for (const char *d : {"CERVEJA", "SUCO DE AGUA", "AGUA", "AGUA 50%"})
            produto(QString::fromLatin1(d));
        TfPesquisaProdutos p;
        // The search window lists every product as soon as it is built.
        QCOMPARE(p.QyPesquisa->count(), 4);
        p.ui->ckIncremental->setChecked(incremental);
        QTest::keyClicks(p.ui->EdtIncremental, texto);
        QCOMPARE(p.ui->EdtIncremental->text(), texto.toUpper());
        // Typing starts Timer1 only when some text was typed. Calling Timer1Timer directly runs
        // the search without waiting, even for empty text.
        QCOMPARE(p.Timer1->isActive(), !texto.isEmpty());
        p.Timer1Timer();
        QCOMPARE(lista(p), achados);
        QVERIFY_DIALOGS(dialogs);
    }

    // A search lost with the connection runs again on a new one.
    void searchAfterLostConnection()
    {
        ScriptedDialogs dialogs;
        produto("AGUA");
        produto("CERVEJA");
        TfPesquisaProdutos p;
        // Breaks the connection, so the next query fails.
        c->derrubaConexao();
        dialogs.expectPrefix("Sem conexão com o servidor de banco de dados");
        QTest::keyClicks(p.ui->EdtIncremental, "C");
        p.Timer1Timer();
        // This is checked between the two runs, which ties the connection message to the first
        // run. The second run, on a new connection, shows no box and finds the one description
        // holding a C.
        QVERIFY_DIALOGS(dialogs);
        p.Timer1Timer();
        QCOMPARE(lista(p), QStringList{"CERVEJA"});
        QVERIFY_DIALOGS(dialogs);
    }

    // Down in the search edit moves the list, Enter chooses; the window then shows
    // the chosen product.
    void localizar()
    {
        ScriptedDialogs dialogs;
        // AGUA sorts before CERVEJA, so Down moves the search to row 1, CERVEJA.
        produto("AGUA", 5, 12345.67);
        const int cerveja = produto("CERVEJA", 9, 7.5);
        TfmEstoque w;
        w.show();
        whenModal<TfPesquisaProdutos>([](TfPesquisaProdutos *p) {
            // The keys act on the search edit only once it has the focus, which
            // comes with the window's activation, a little after it is modal.
            QTRY_VERIFY(p->ui->EdtIncremental->hasFocus());
            QTest::keyClick(p->ui->EdtIncremental, Qt::Key_Down);
            QCOMPARE(p->QyPesquisa->current(), 1);
            // Column 2 of the grid shows the price as money, with the R$ prefix and a decimal
            // comma.
            QCOMPARE(p->ui->DBGrid1->model()->index(0, 2).data().toString(), QStringLiteral("R$ 12345,67"));
            QTest::keyClick(p->ui->EdtIncremental, Qt::Key_Return);
        });
        // Trigger returns once the modal search closes, with the chosen product loaded in
        // tbEstoque.
        w.ui->ActLocalizar->trigger();
        QCOMPARE(w.tbEstoque->value("contador").toInt(), cerveja);
        // The form shows CERVEJA's quantity, 9.
        QCOMPARE(w.form->DBEdit4->text(), QStringLiteral("9"));
        // Esc closes the search and leaves the product shown.
        whenModal<TfPesquisaProdutos>([](TfPesquisaProdutos *p) { QTest::keyClick(p->ui->EdtIncremental, Qt::Key_Escape); });
        // Esc chooses nothing, so contador still points at CERVEJA.
        w.ui->ActLocalizar->trigger();
        QCOMPARE(w.tbEstoque->value("contador").toInt(), cerveja);
        QVERIFY_DIALOGS(dialogs);
    }
};

// Builds the test program's main. The .moc include compiles the Qt code generated for the Q_OBJECT
// class declared in this file.
QTEST_MAIN(TestFmEstoque)
#include "tst_fmestoque.moc"
