/*
 * Tests the stock booking window TfmLogEstoque and its confirmation TfmConfEstoque against the
 * estoque and logestoque tables. A booking adds or subtracts the typed quantity, writes one
 * logestoque row with the type, quantity, cost, date and invoice number, and sets the product's
 * cost. For entries, the confirmation first proposes a cost, margin and price; Atualizar stores
 * them, while Cancelar keeps the old margin and price but still books the entry. The window is
 * built with a fixed date and time, and the product is chosen through the modal product search.
 * Each refusal is checked to write nothing.
 */
#include "cadastro.h"
#include "fmconfestoque.h"
#include "fmlogestoque.h"
#include "fpesquisaprodutos.h"
#include "modal.h"
#include "scripteddialogs.h"
#include "stockmovement.h"
#include "ui_fmconfestoque.h"
#include "ui_fmlogestoque.h"
#include "ui_fpesquisaprodutos.h"

using namespace administracao;

// Stock entries and adjustments: the booking, its log row, the cost and the
// proposed sale data, all in one unit of work.
class TestFmLogEstoque : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

    // Inserts the one product CERVEJA with cost 1 and the given quantity, margin and price, and
    // returns its contador as the largest one.
    int produto(int quantidade, double margem, double venda)
    {
        c->outra("INSERT INTO estoque (codigo, descricao, quantidade, custo, perc_lucro, venda) "
                 "VALUES ('1', 'CERVEJA', :q, 1, :m, :v)",
                 {{"q", quantidade}, {"m", margem}, {"v", venda}});
        return c->valor("SELECT MAX(contador) FROM estoque").toInt();
    }
    // Chooses the only product through the search, as the operator does.
    static void escolhe(TfmLogEstoque &w)
    {
        // Return in the search edit chooses the current row, which is the only product.
        whenModal<TfPesquisaProdutos>([](TfPesquisaProdutos *p) { QTest::keyClick(p->ui->EdtIncremental, Qt::Key_Return); });
        w.Button1Click();
    }
    // Returns the quantity, cost, margin and price of the single product, each decimal rounded to
    // two places and joined with '|'.
    QString estoque()
    {
        return c->valor("SELECT CONCAT(quantidade, '|', round(cast(custo as double), 2), '|', "
                        "round(cast(perc_lucro as double), 2), '|', round(cast(venda as double), 2)) FROM estoque");
    }

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("fmlogestoque"); }
    void cleanupTestCase() { c.reset(); }
    void init() { c->limpa({"estoque", "logestoque"}); }

    void arredondaTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("centavos");
        // Rounds half up on the decimal digits as written: "1,235" gives 124 and "2,675" gives
        // 268. Missing decimals count as zeros, so "7," gives 700 and "12,5" gives 1250.
        QTest::newRow("1,234 down") << "1,234" << qint64(123);
        QTest::newRow("1,235 up on its digits") << "1,235" << qint64(124);
        QTest::newRow("0,005") << "0,005" << qint64(1);
        QTest::newRow("2,675") << "2,675" << qint64(268);
        QTest::newRow("whole") << "10" << qint64(1000);
        QTest::newRow("one decimal") << "12,5" << qint64(1250);
        QTest::newRow("trailing comma") << "7," << qint64(700);
    }
    void arredondaTexto()
    {
        QFETCH(QString, texto);
        QFETCH(qint64, centavos);
        QCOMPARE(LancamentoEstoque::arredondaTexto(texto).emCentavos(), centavos);
    }

    // Quantity, cost and sale data after a booking; the log row keeps the cost as typed.
    void lanca_data()
    {
        QTest::addColumn<bool>("saida");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("custo");
        QTest::addColumn<double>("margem");
        QTest::addColumn<bool>("atualiza");
        QTest::addColumn<QString>("propostas"); // cost|margin|price the confirmation proposes
        QTest::addColumn<QString>("estoque");   // quantity|cost|margin|price stored
        QTest::addColumn<QString>("log");
        // An exit of 3 from 10 leaves 7 and asks nothing, so the margin and price stay. The cost
        // 1,234 is stored as 1.23 on the product but as 1.234 in the log.
        QTest::newRow("exit, cost typed") << true << "3" << "1,234" << 35.0 << false << "" << "7|1.23|35.00|5.00" << "S|3|1.234";
        // An exit past the stock is not refused: 10 − 15 = −5.
        QTest::newRow("exit beyond the stock") << true << "15" << "1,00" << 35.0 << false << "" << "-5|1.00|35.00|5.00" << "S|15|1.000";
        // Margin 0 is proposed as 1, so the price is 2,00 × 1.01 = 2,02, and accepting stores all
        // three.
        QTest::newRow("entry accepted, margin 0 proposed as 1")
            << false << "5" << "2,00" << 0.0 << true << "2,00|1,00|2,02" << "15|2.00|1.00|2.02" << "E|5|2.000";
        // 10 × 1.355 = 13.55.
        QTest::newRow("entry accepted, margin 35,5")
            << false << "4" << "10" << 35.5 << true << "10,00|35,50|13,55" << "14|10.00|35.50|13.55" << "E|4|10.000";
        // 1,235 rounds to 1,24 for both the product and the proposal, and 1,24 × 1.35 = 1.674
        // gives 1,67. Cancelar still books 5 and the cost but keeps margin 35 and price 5.
        QTest::newRow("entry cancelled keeps the sale data")
            << false << "5" << "1,235" << 35.0 << false << "1,24|35,00|1,67" << "15|1.24|35.00|5.00" << "E|5|1.235";
    }
    void lanca()
    {
        QFETCH(bool, saida);
        QFETCH(QString, quantidade);
        QFETCH(QString, custo);
        QFETCH(double, margem);
        QFETCH(bool, atualiza);
        QFETCH(QString, propostas);
        QFETCH(QString, estoque);
        QFETCH(QString, log);
        ScriptedDialogs dialogs;
        produto(10, margem, 5);
        TfmLogEstoque w(QDateTime(QDate(2026, 5, 4), QTime(22, 0)));
        // eddata shows the date the window was built with. The log row stores that date as
        // 2026-05-04, along with invoice 4711.
        QCOMPARE(w.ui->eddata->text(), QStringLiteral("04/05/2026"));
        escolhe(w);
        QCOMPARE(w.ui->Edit1->text(), QStringLiteral("CERVEJA"));
        // Choosing the product fills in its name, its stock on hand and its cost as money text.
        QCOMPARE(w.ui->Label7->text(), QStringLiteral("Quantidade no estoque:  10"));
        QCOMPARE(w.ui->Edit5->text(), QStringLiteral("1,00"));
        w.ui->rbSaida->setChecked(saida);
        w.ui->Edit4->setText(quantidade);
        w.ui->Edit5->setText(custo);
        w.ui->Edit2->setText("4711");
        // An exit shows the "Produto lançado!" box. An entry instead opens the confirmation, whose
        // three edits must show the proposed cost, margin and price.
        if (saida) {
            dialogs.expect("Produto lançado!");
        } else {
            whenModal<TfmConfEstoque>([=](TfmConfEstoque *f) {
                const QString vistos = f->ui->Edit1->text() + '|' + f->ui->Edit2->text() + '|' + f->ui->Edit3->text();
                QCOMPARE(vistos, propostas);
                if (atualiza)
                    f->actAtualizarExecute();
                else
                    f->actCancelarExecute();
            });
        }
        w.ui->actLancar->trigger();
        QCOMPARE(this->estoque(), estoque);
        // round(custo, 3) keeps the three decimals typed, unlike the two kept on the product.
        QCOMPARE(c->linhas("SELECT CONCAT(tipoentradasaida, '|', quantidade, '|', round(custo, 3)) FROM logestoque"),
                 QStringList{log});
        QCOMPARE(c->valor("SELECT CONCAT(data, '|', notafiscal) FROM logestoque"), QStringLiteral("2026-05-04|4711"));
        QVERIFY_DIALOGS(dialogs);
    }

    // A booking lost with the connection is booked again on a new one, once.
    void conexaoPerdida()
    {
        ScriptedDialogs dialogs;
        produto(10, 35, 5);
        TfmLogEstoque w(QDateTime(QDate(2026, 5, 4), QTime(22, 0)));
        escolhe(w);
        w.ui->rbSaida->setChecked(true);
        w.ui->Edit4->setText("3");
        c->derrubaConexao();
        dialogs.expectPrefix("Sem conexão com o servidor de banco de dados");
        // The failed first trigger books nothing. The retry books exactly one exit, so the product
        // reads 7 with one log row, S3.
        w.ui->actLancar->trigger();
        QVERIFY_DIALOGS(dialogs);
        dialogs.expect("Produto lançado!");
        w.ui->actLancar->trigger();
        QCOMPARE(c->linhas("SELECT CONCAT(e.quantidade, '|', l.tipoentradasaida, l.quantidade) FROM estoque e "
                           "JOIN logestoque l ON l.codigoproduto = e.contador"),
                 QStringList{"7|S3"});
        QVERIFY_DIALOGS(dialogs);
    }

    // The confirmation recomputes the price from cost and margin; a hand-typed
    // price stays until one of them changes.
    void proposta()
    {
        ScriptedDialogs dialogs;
        TfmConfEstoque f;
        // Filled with cost 10, margin 1 and a price of 750 centavos, which the labels show as the
        // current values.
        f.preenche(10, 1, Dinheiro::centavos(750));
        QCOMPARE(f.ui->Label4->text(), QStringLiteral("R$ 10,00"));
        QCOMPARE(f.ui->Label6->text(), QStringLiteral("1%"));
        QCOMPARE(f.ui->Label8->text(), QStringLiteral("R$ 7,50"));
        // A typed price stays as typed. Changing the margin to 50 recomputes 10 × 1.50 = 15,00,
        // and emptying the cost gives 0,00.
        f.ui->Edit3->setText("99,00");
        QCOMPARE(f.ui->Edit3->text(), QStringLiteral("99,00"));
        f.ui->Edit2->setText("50");
        QCOMPARE(f.ui->Edit3->text(), QStringLiteral("15,00"));
        f.ui->Edit1->setText("");
        QCOMPARE(f.ui->Edit3->text(), QStringLiteral("0,00"));
        // An edit that is no number, or a price past the largest amount, keeps the window open.
        dialogs.expect("'' não é um valor de ponto flutuante válido");
        // The emptied cost edit is refused as not a number.
        f.actAtualizarExecute();
        f.ui->Edit1->setText("10");
        f.ui->Edit3->setText("100000");
        dialogs.expect(Formats::valorAcimaDoLimite());
        f.actAtualizarExecute();
        // Neither refusal accepted the dialog, so its result is still Rejected.
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY_DIALOGS(dialogs);
        // Both refusals were shown as error boxes.
        for (const Dialogs::Message &m : std::as_const(dialogs.shown))
            QCOMPARE(m.kind, Dialogs::Error);
    }

    // Another station sells the product while the confirmation is open: its
    // deduction stays.
    void deducaoConcorrente()
    {
        ScriptedDialogs dialogs;
        const int id = produto(10, 35, 5);
        TfmLogEstoque w(QDateTime(QDate(2026, 5, 4), QTime(22, 0)));
        escolhe(w);
        w.ui->Edit4->setText("5");
        whenModal<TfmConfEstoque>([this, id](TfmConfEstoque *f) {
            // A deduction of 3 runs and is committed on c->db->second() while the confirmation is
            // open. The cancelled entry of 5 is still booked, and 10 − 3 + 5 = 12 shows that the
            // entry is added to the current quantity rather than overwriting it.
            StockMovement(c->db->second()).BaixaEstoque(QString::number(id), "N", 3);
            Db::commit(c->db->second());
            f->actCancelarExecute();
        });
        w.ui->actLancar->trigger();
        QCOMPARE(c->valor("SELECT quantidade FROM estoque"), QStringLiteral("12"));
        QVERIFY_DIALOGS(dialogs);
    }

    void recusas_data()
    {
        QTest::addColumn<bool>("escolhido");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("custo");
        // Each row leaves one field wrong: no product, an empty quantity, a date without its year,
        // or a cost over the limit.
        QTest::newRow("no product") << false << "04/05/2026" << "1" << "Selecione o produto!" << "1,00";
        // The empty quantity reaches the integer check, which quotes the text it got.
        QTest::newRow("quantity emptied by the choice") << true << "04/05/2026" << "" << "'' não é um valor inteiro válido"
                                                        << "1,00";
        // The mask's blanks are left out of the quoted text, "04/05/".
        QTest::newRow("incomplete date") << true << "04/05/____" << "1" << "'04/05/' não é uma data válida" << "1,00";
        QTest::newRow("cost past the largest amount") << true << "04/05/2026" << "1" << Formats::valorAcimaDoLimite()
                                                      << "100000";
    }
    void recusas()
    {
        QFETCH(bool, escolhido);
        QFETCH(QString, data);
        QFETCH(QString, quantidade);
        QFETCH(QString, mensagem);
        QFETCH(QString, custo);
        ScriptedDialogs dialogs;
        produto(10, 35, 5);
        TfmLogEstoque w(QDateTime(QDate(2026, 5, 4), QTime(22, 0)));
        if (escolhido)
            escolhe(w);
        w.ui->eddata->setText(data);
        w.ui->Edit4->setText(quantidade);
        w.ui->Edit5->setText(custo);
        dialogs.expect(mensagem);
        w.ui->actLancar->trigger();
        // A refusal writes no log row and leaves the stock at 10.
        QCOMPARE(c->valor("SELECT COUNT(*) FROM logestoque"), QStringLiteral("0"));
        QCOMPARE(c->valor("SELECT quantidade FROM estoque"), QStringLiteral("10"));
        // A double click on the product empties the choice.
        QTest::mouseDClick(w.ui->Edit1, Qt::LeftButton);
        // ContadorProduto goes back to 0 along with the emptied name.
        QCOMPARE(w.ContadorProduto, 0);
        QVERIFY(w.ui->Edit1->text().isEmpty());
        QVERIFY_DIALOGS(dialogs);
    }
};

QTEST_MAIN(TestFmLogEstoque)
#include "tst_fmlogestoque.moc"
