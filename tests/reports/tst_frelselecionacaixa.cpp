/*
 * Tests the list of closed cash books and the movements window it opens, against a test database
 * shared by the whole class. Each test empties hstcaixa, inserts the rows it needs, builds
 * TfRelSelecionaCaixa on the test connection and checks its qyCaixas model. It then calls
 * VisualizaClick while a whenModal handler reads the modal TfRelCaixa and closes it with buFechar,
 * so the call can return. A ScriptedDialogs in each test lets QVERIFY_DIALOGS check the message
 * boxes shown against those expected.
 */
#include "database.h"
#include "frelcaixa.h"
#include "frelselecionacaixa.h"
#include "deskfixture.h"
#include "gridtext.h"
#include "modal.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "ui_frelcaixa.h"
#include "ui_frelselecionacaixa.h"

#include <QScrollBar>
#include <QStandardItemModel>
#include <QtTest>

// The closed cash books: the list and one book's movements.
class TestRelSelecionaCaixa : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    // Shorthand for the connection of the shared test database; it exists only after initTestCase
    // has run.
    QSqlDatabase db() const { return m_db->db(); }

private slots:
    // One named test database serves every test of the class, so each test clears the tables it
    // reads first.
    void initTestCase() { m_db = std::make_unique<TestDb>("relselecionacaixa"); }

    void anEmptyHistoryOpensNothing()
    {
        // Emptied first so rows left by another test cannot show up in the list.
        m_db->truncate({"hstcaixa"});
        ScriptedDialogs dialogs;
        TfRelSelecionaCaixa lista(db());
        QCOMPARE(lista.qyCaixas->rowCount(), 0);
        lista.VisualizaClick(); // no window: a modal one would hang here
        QVERIFY_DIALOGS(dialogs);
    }

    void listsTheBooksAndOpensOne()
    {
        m_db->truncate({"hstcaixa"});
        // Three movements in two books, with book 2's two movements inserted out of time order;
        // the asserts expect one list row per idhstcaixa and the movements sorted by time.
        Db::exec(db(), "insert into hstcaixa (idhstcaixa, idcaixa, datahorafechamento, datahora, descricao, entrada, "
                       "saida, saldo, login) values "
                       "(1, 1, '2026-05-02', '2026-05-02 08:00:00', 'Abertura', 100, 0, 100, 'ANA'), "
                       "(2, 2, '2026-05-03', '2026-05-03 10:00:00', 'Sangria: banco', 0, 50, 150, 'ANA'), "
                       "(2, 1, '2026-05-03', '2026-05-03 08:00:00', 'Abertura', 200, 0, 200, 'BIA')");
        Db::commit(db());
        ScriptedDialogs dialogs;
        TfRelSelecionaCaixa lista(db());
        QCOMPARE(lista.qyCaixas->rowCount(), 2);
        // Row 0 is book 2, the later closing listed first, with its closing date shown as
        // dd/MM/yyyy.
        QCOMPARE(lista.qyCaixas->item(0, 0)->text(), QStringLiteral("2"));
        QCOMPARE(lista.qyCaixas->item(0, 1)->text(), QStringLiteral("03/05/2026"));
        QString titulo;
        QStringList linhas;
        // Registered before VisualizaClick so it runs while the modal window is up; it copies the
        // title and every grid cell, row by row joined with '|', then closes the window.
        whenModal<TfRelCaixa>([&](TfRelCaixa *c) {
            titulo = c->ui->Label2->text();
            for (int r = 0; r < c->grade->rowCount(); ++r) {
                QStringList l;
                for (int k = 0; k < c->grade->columnCount(); ++k)
                    l << c->grade->item(r, k)->text();
                linhas << l.join('|');
            }
            c->ui->buFechar->click();
        });
        lista.VisualizaClick();
        QVERIFY_DIALOGS(dialogs);
        // The title names book 2, the first row, with its closing moment at midnight.
        QCOMPARE(titulo, QStringLiteral("Movimento do caixa nº 2 de 03/05/2026 00:00:00"));
        // The 08:00 movement comes before the 10:00 one although it was inserted after it; money
        // shows with R$ and a decimal comma.
        QCOMPARE(linhas, (QStringList{"03/05/2026 08:00:00|BIA|Abertura|R$ 200,00|R$ 0,00|R$ 200,00",
                                      "03/05/2026 10:00:00|ANA|Sangria: banco|R$ 0,00|R$ 50,00|R$ 150,00"}));
    }

    // A busy night's book at the window's own size: entries of 100 characters,
    // thousands in the balance; every column in view and every text whole.
    void aBusyBookReadsWhole()
    {
        m_db->truncate({"hstcaixa"});
        // Each text becomes one movement of book 1, a minute apart from 20:00 on the evening
        // before the closing date.
        const QStringList textos = DeskFixture::lancamentosDaNoite();
        for (int i = 0; i < textos.size(); ++i)
            Db::exec(db(), "insert into hstcaixa (idhstcaixa, idcaixa, datahorafechamento, datahora, descricao, entrada, "
                           "saida, saldo, login) values (1, :i, '2026-12-16', :d, :t, 12345.67, 250, 123456.78, "
                           "'ADMINISTRADOR')",
                     {{"i", i + 1}, {"d", QDateTime(QDate(2026, 12, 15), QTime(20, i))}, {"t", textos.at(i)}});
        Db::commit(db());
        ScriptedDialogs dialogs;
        TfRelSelecionaCaixa lista(db());
        QString cortados, fora;
        int rolagem = -1;
        whenModal<TfRelCaixa>([&](TfRelCaixa *c) {
            // The helpers list texts cut short and columns off view; empty joins mean every text
            // is whole and every column visible.
            cortados = textosCortados(c->ui->DBGrid1).join(" | ");
            fora = colunasForaDaVista(c->ui->DBGrid1).join(", ");
            // A value of 0 means the grid opened without being scrolled sideways to bring columns
            // into view.
            rolagem = c->ui->DBGrid1->horizontalScrollBar()->value();
            c->ui->buFechar->click();
        });
        lista.VisualizaClick();
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(cortados, QString());
        QCOMPARE(fora, QString());
        QCOMPARE(rolagem, 0);
    }
};

QTEST_MAIN(TestRelSelecionaCaixa)
#include "tst_frelselecionacaixa.moc"
