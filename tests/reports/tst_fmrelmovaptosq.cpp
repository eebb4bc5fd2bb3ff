/*
 * Qt Test cases for the stay-movement filter form TfmRelmovaptos: two conditions built from combo
 * boxes, the grid of matching stays, the totals labels and the printed card report. initTestCase
 * fills a TestDb once with three stays (101, 102, 103) and two guests, and every test reads those
 * same rows. escolhe() picks a combo entry the way a user would. condicao() fills the column,
 * comparison and value of condition 1 or 2, and numeros() reads the stay numbers shown in the
 * grid. Dialog expectations are checked at the end of each test with QVERIFY_DIALOGS.
 */
#include "database.h"
#include "fakeclock.h"
#include "fmrelmovaptos.h"
#include "fmrelmovaptosq.h"
#include "modal.h"
#include "movimento.h"
#include "pdftext.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "ui_fmrelmovaptos.h"
#include "ui_reportpreview.h"

#include <QProgressDialog>
#include <QScopeGuard>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QtTest>

using namespace Reports;

// The movement filter: conditions from fixed lists with bound values, the
// totals of the grid and the printed cards.
class TestRelMovaptosq : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    // Temporary directory for the card report's PDF.
    QTemporaryDir m_dir;
    const HeaderData header{QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"), QStringLiteral("2.1.57")};

    QSqlDatabase db() const { return m_db->db(); }
    // A day of May 2026 at a whole hour.
    static QDateTime t(int d, int h) { return QDateTime(QDate(2026, 5, d), QTime(h, 0)); }

    static void escolhe(QComboBox *c, const QString &texto)
    {
        // findText gives -1 when the text is not in the list; the checks also require the combo to
        // be enabled, as a user would need.
        const int i = c->findText(texto);
        QVERIFY2(i >= 0, qPrintable(texto));
        QVERIFY2(c->isEnabled(), qPrintable(c->objectName() + " disabled"));
        c->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, the signal a user's choice sends, so the helper
        // emits it by hand.
        emit c->activated(i);
    }
    static void condicao(TfmRelmovaptos &w, int n, const QString &campo, const QString &oper, const QString &valor)
    {
        escolhe(n == 1 ? w.ui->combocampo : w.ui->combocampo2, campo);
        escolhe(n == 1 ? w.ui->combooperador : w.ui->combooperador2, oper);
        escolhe(n == 1 ? w.ui->combo1 : w.ui->Combo2, valor);
    }
    static QStringList numeros(TfmRelmovaptos &w)
    {
        QStringList out;
        QAbstractItemModel *m = w.ui->DBGrid1->model();
        // A grid without a model yields an empty list.
        for (int i = 0; m && i < m->rowCount(); ++i)
            out << m->index(i, 0).data().toString().trimmed();
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<TestDb>("relmovaptosq");
        // Guest ids 1 and 2 let the "guest by id" condition pick Ana by name and match her id.
        Db::exec(db(), "insert into hospedes (idhospede, nome) values (1, 'Ana'), (2, 'Bruno')");
        using E = Movimento::Estadia;
        // Stays: 101 has a total of 12345.67, consumption 12.5 and 2 hours; 102 has 50, 12.51 and
        // 3 hours; 103 has 70, 0 and 1 hour. They leave on 4 May at 10, 11 and 12.
        Movimento::estadia(db(), E{.numero = "101", .saida = t(4, 10), .total = 12345.67, .consumo = 12.5,
                                   .horas = 2, .idhospede = 1});
        Movimento::estadia(db(), E{.numero = "102", .saida = t(4, 11), .total = 50, .consumo = 12.51, .horas = 3,
                                   .idhospede = 2});
        Movimento::estadia(db(), E{.numero = "103", .saida = t(4, 12), .total = 70, .consumo = 0, .horas = 1,
                                   .idhospede = 1});
        // The doubled quote stores O'Brien. The operators of 101 and 102 differ only after "50",
        // so a '%' treated as a wildcard would also match 102, while the expected result is 101
        // alone.
        Db::exec(db(), "update movaptos set operador = case numero when '101' then 'O''Brien 50%' "
                       "when '102' then 'O''Brien 50x' else 'Caio' end");
        Db::commit(db());
    }

    void conditionsMatchExactly_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("oper");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("estadias");
        QTest::newRow("quote and percent literal") << "Operador" << "Igual" << "O'Brien 50%" << QStringList{"101"};
        QTest::newRow("money with centavos") << "Total da conta" << "Igual" << "12345,67" << QStringList{"101"};
        QTest::newRow("half a real") << "Valor consumo" << "Igual" << "12,5" << QStringList{"101"};
        // The value 11:00 is 102's exit time, so "Maior" keeps only 103, which left at 12:00.
        QTest::newRow("exit strictly later") << "Data de Saída" << "Maior" << "04/05/2026 11:00:00"
                                             << QStringList{"103"};
        QTest::newRow("guest by id") << "Hóspede" << "Igual" << "Ana" << QStringList{"101", "103"};
        QTest::newRow("different") << "Número" << "Diferente" << "102" << QStringList{"101", "103"};
    }
    void conditionsMatchExactly()
    {
        QFETCH(QString, campo);
        QFETCH(QString, oper);
        QFETCH(QString, valor);
        QFETCH(QStringList, estadias);
        ScriptedDialogs dialogs;
        TfmRelmovaptos w(db());
        condicao(w, 1, campo, oper, valor);
        w.VisualizarClick();
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(numeros(w), estadias);
    }

    void twoConditionsWithOu()
    {
        ScriptedDialogs dialogs;
        TfmRelmovaptos w(db());
        // Until a column is chosen, the first comparison and the second column stay disabled.
        QVERIFY(!w.ui->combooperador->isEnabled() && !w.ui->combocampo2->isEnabled());
        condicao(w, 1, "Número", "Igual", "101");
        escolhe(w.ui->ComboBox3, "ou");
        // The spelling "Maior ou iqual" matches the entry in the list. The totals trace 101 or
        // 102: hours 2+3=5, consumption 12.5+12.51=25.01, and total 12345.67+50=12395.67.
        condicao(w, 2, "Quantidade de horas", "Maior ou iqual", "3");
        w.VisualizarClick();
        QCOMPARE(numeros(w), (QStringList{"101", "102"}));
        QCOMPARE(w.ui->lbTotalHoras->text(), QStringLiteral("5"));
        QCOMPARE(w.ui->lbTotalConsumo->text(), QStringLiteral("R$ 25,01"));
        QCOMPARE(w.ui->lbTotalGeral->text(), QStringLiteral("R$ 12395,67"));
        // Any change of a list empties the grid.
        escolhe(w.ui->combooperador2, "Maior");
        QVERIFY(numeros(w).isEmpty());
        // "e" narrows.
        escolhe(w.ui->ComboBox3, "e");
        escolhe(w.ui->Combo2, "3");
        w.VisualizarClick();
        QVERIFY(numeros(w).isEmpty());
        QCOMPARE(w.ui->lbTotalGeral->text(), QStringLiteral("R$ 0,00"));
        QVERIFY_DIALOGS(dialogs);
    }

    void anIncompleteConditionDoesNothing()
    {
        ScriptedDialogs dialogs;
        TfmRelmovaptos w(db());
        escolhe(w.ui->combocampo, "Número");
        escolhe(w.ui->combooperador, "Igual");
        // No value has been chosen, so the run neither fills the grid nor writes the totals, and
        // modo stays 0.
        w.VisualizarClick();
        QVERIFY(numeros(w).isEmpty());
        QCOMPARE(w.ui->lbTotalGeral->text(), QString());
        QCOMPARE(w.modo, 0);
        QVERIFY_DIALOGS(dialogs);
    }

    // The totals are those of the rows the grid shows: a run cancelled at its
    // progress window, or any list changed, leaves neither rows nor totals of the
    // run before.
    void theTotalsBelongToTheRowsShown_data()
    {
        QTest::addColumn<QString>("depois");
        QTest::newRow("Cancelar") << "cancelar";
        QTest::newRow("comparison changed") << "operador";
        QTest::newRow("column changed") << "campo";
        QTest::newRow("Limpar") << "limpar";
    }
    void theTotalsBelongToTheRowsShown()
    {
        QFETCH(QString, depois);
        ScriptedDialogs dialogs;
        TfmRelmovaptos w(db());
        w.show();
        // Hours of 2 or more select 101 (2 hours) and 102 (3 hours).
        condicao(w, 1, "Quantidade de horas", "Maior ou iqual", "2");
        w.VisualizarClick();
        QCOMPARE(numeros(w), (QStringList{"101", "102"}));
        QCOMPARE(w.ui->lbTotalGeral->text(), QStringLiteral("R$ 12395,67"));
        if (depois == "cancelar") {
            // Another station holds the stays, so the run waits at its progress window.
            Db::commit(db());
            QSqlDatabase outra = m_db->second();
            // A write lock taken from a second connection makes the run's query wait, so its
            // progress window appears and is cancelled.
            Db::exec(outra, "lock tables movaptos write");
            // The scope guard releases the lock even when a check below fails.
            const auto solta = qScopeGuard([&] { Db::exec(outra, "unlock tables"); });
            bool cancelada = false;
            ModalWatch<QProgressDialog> vigia([&](QProgressDialog *p) {
                cancelada = true;
                p->cancel();
            });
            w.VisualizarClick();
            QVERIFY(cancelada);
        } else if (depois == "operador") {
            escolhe(w.ui->combooperador, "Maior");
        } else if (depois == "campo") {
            escolhe(w.ui->combocampo, "Total da conta");
        } else {
            w.ui->btLimpar1->click();
        }
        QVERIFY(numeros(w).isEmpty());
        // All seven total labels must be empty, not "0,00".
        for (QLabel *total : {w.ui->lbTotalHoras, w.ui->lbTotalConsumo, w.ui->lbTotalDesconto, w.ui->lbTotalFiado,
                              w.ui->lbTotalDinheiro, w.ui->lbTotalCheque, w.ui->lbTotalGeral})
            QVERIFY2(total->text().isEmpty(), qPrintable(total->objectName() + ": " + total->text()));
        QVERIFY_DIALOGS(dialogs);
    }

    // FLOAT money shows to the centavo in the grid and on the card: 12345,67, not
    // "12.345,7" nor "12345,669921875".
    void moneyShowsToTheCentavo()
    {
        ScriptedDialogs dialogs;
        TfmRelmovaptos w(db());
        condicao(w, 1, "Número", "Igual", "101");
        w.VisualizarClick();
        QAbstractItemModel *m = w.ui->DBGrid1->model();
        QVERIFY(m);
        QStringList grade;
        for (int c : {7, 11}) // "Consumo R$", "dinheiro R$ "
            grade << qobject_cast<QStyledItemDelegate *>(w.ui->DBGrid1->itemDelegateForIndex(m->index(0, c)))
                         ->displayText(m->index(0, c).data(), QLocale());
        // In the grid, the thousands separator shows as "12.345,67", and the consumption keeps two
        // decimals as "12,50".
        QCOMPARE(grade, (QStringList{"12,50", "12.345,67"}));
        QStringList linhas;
        whenModal<ReportPreview>([&](ReportPreview *p) {
            linhas = p->document().pageText(0).split('\n');
            p->ui->closeButton->click();
        });
        w.RelatorioClick();
        QVERIFY_DIALOGS(dialogs);
        QVERIFY2(linhas.contains("12.345,67") && linhas.contains("12,50"), qPrintable(linhas.join('|')));
    }

    void theReportPrintsCardsAndClearsTheTotals()
    {
        ScriptedDialogs dialogs;
        FakeClock clock(t(6, 9));
        // The company name and city printed in the card header come from the parametr row.
        Db::exec(db(), "update parametr set nome_empresa = 'Motel Lua Azul', CIDADE = 'Campinas - SP'");
        Db::commit(db());
        TfmRelmovaptos w(db());
        condicao(w, 1, "Número", "Igual", "103");
        w.VisualizarClick();
        QCOMPARE(w.ui->lbTotalGeral->text(), QStringLiteral("R$ 70,00"));
        QStringList linhas;
        whenModal<ReportPreview>([&](ReportPreview *p) {
            const QString pdf = m_dir.filePath("movimentacoes.pdf");
            p->document().writePdf(pdf);
            linhas = PdfText::lines(PdfText::text(pdf));
            p->ui->closeButton->click();
        });
        // Printing the cards also clears the grid and its totals, as the two checks below show.
        w.RelatorioClick();
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(w.ui->lbTotalGeral->text(), QString());
        QVERIFY(numeros(w).isEmpty());
        // Stay 103 was 1 hour long, and its card shows an entry at 11:00 and an exit at 12:00,
        // with the whole 70,00 paid in cash.
        QCOMPARE(linhas, (QStringList{"Movimentações", "Motel Lua Azul", "Campinas - SP",
                                      "Número 103 Entrada: 04/05/2026 11:00:00",
                                      "Hóspede Ana Saída: 04/05/2026 12:00:00",
                                      "Qtd Horas Classificação Cartão Fiado R$ Tipo UH", "1 0,00 0,00",
                                      "Hospedagem R$ Consumo R$ Perc. Desconto Desconto R$ Valor Fiado R$ Cheque R$ Dinheiro R$",
                                      "0,00 0,00 0 0,00 0,00 0,00 70,00",
                                      "Operador: Caio Total da Conta R$ 70,00 Troco R$ 0,00",
                                      "Versão: Página: 1/1", "Emissão: 06/05/2026 09:00:00"}));
    }
};

QTEST_MAIN(TestRelMovaptosq)
#include "tst_fmrelmovaptosq.moc"
