/*
 * Exercises the holidays window TfmFeriados on a feriados table emptied before each test. The
 * tests cover the generation of the national holidays for a year typed in the TfAno prompt, the
 * retry after a lost connection, the prompt's refusals and the unique key on the day. Each run of
 * the prompt is answered by a whenModal callback that is registered before btGerar is clicked. The
 * table is then read back through the Cadastro helper c.
 */
#include "cadastro.h"
#include "fakeclock.h"
#include "fano.h"
#include "fmferiados.h"
#include "modal.h"
#include "record.h"
#include "scripteddialogs.h"
#include "ui_fmferiados.h"
#include "ui_fpai.h"
#include "ui_fpergunta.h"

using namespace administracao;

// Holidays and the generation of the national ones.
class TestFmFeriados : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("fmferiados"); }
    void cleanupTestCase() { c.reset(); }
    void init() { c->limpa({"feriados"}); }

    // Twice the same year adds nothing, and a name given by hand stays.
    void generateYear()
    {
        ScriptedDialogs dialogs;
        // FakeClock fixes the date in 2024, and the prompt offers that year as its default.
        FakeClock clock(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
        // This hand-named 25 December exists before the window opens, yet tbFeriado still starts
        // empty.
        c->outra("INSERT INTO feriados (dia, descricao) VALUES ('2024-12-25', 'Natal da família')");
        TfmFeriados w;
        w.show();
        QVERIFY(w.tbFeriado->isEmpty());
        for (int vez = 0; vez < 2; ++vez) {
            whenModal<TfAno>([](TfAno *a) {
                QCOMPARE(a->ui->Edit1->text(), QStringLiteral("2024"));
                a->ui->btOK->click();
            });
            w.form->btGerar->click();
        }
        // Eight rows: seven generated holidays plus the existing 25 December, whose name is not
        // replaced and which the second run does not double.
        QCOMPARE(c->linhas("SELECT CONCAT(dia, ' ', descricao) FROM feriados ORDER BY dia"),
                 (QStringList{"2024-01-01 Dia Mundial da Paz", "2024-04-21 Tiradentes", "2024-05-01 Dia do Trabalho",
                              "2024-09-07 Independência", "2024-10-12 C. N. S. Aparecida", "2024-11-02 Finados",
                              "2024-11-15 Proc. República", "2024-12-25 Natal da família"}));
        // After generation, the window shows the last day of the year's list.
        QCOMPARE(w.form->DBDateEdit1->date(), QDate(2024, 12, 25));
        QCOMPARE(w.form->DBEdit1->text(), QStringLiteral("Natal da família"));
        QVERIFY_DIALOGS(dialogs);
    }

    // A generation lost with the connection runs whole on a new one.
    void conexaoPerdida()
    {
        ScriptedDialogs dialogs;
        TfmFeriados w;
        w.show();
        c->derrubaConexao();
        dialogs.expectPrefix("Sem conexão com o servidor de banco de dados");
        // The first click fails with the connection message and the second succeeds. Dialogs are
        // checked after each click to tie the message to the first.
        for (int vez = 0; vez < 2; ++vez) {
            whenModal<TfAno>([](TfAno *a) {
                a->ui->Edit1->setText("2030");
                a->ui->btOK->click();
            });
            w.form->btGerar->click();
            QVERIFY_DIALOGS(dialogs);
        }
        // The failed run left no partial rows, so the retry writes all eight.
        QCOMPARE(c->valor("SELECT COUNT(*) FROM feriados WHERE YEAR(dia) = 2030"), QStringLiteral("8"));
        QCOMPARE(w.form->DBDateEdit1->date(), QDate(2030, 12, 25));
    }

    // The prompt refuses what is no year; cancelled, nothing is written.
    void yearPrompt_data()
    {
        QTest::addColumn<QString>("ano");
        QTest::addColumn<bool>("recusado");
        // "12" is too short, "0000" is year zero, and the third row is empty. Each is refused with
        // a message and keeps the prompt open, which Cancel then closes.
        QTest::newRow("incomplete") << "12" << true;
        QTest::newRow("year 0") << "0000" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("cancelled") << "2030" << false;
    }
    void yearPrompt()
    {
        QFETCH(QString, ano);
        QFETCH(bool, recusado);
        ScriptedDialogs dialogs;
        TfmFeriados w;
        w.show();
        if (recusado)
            dialogs.expect("Informe uma data válida!");
        whenModal<TfAno>([&](TfAno *a) {
            a->ui->Edit1->setText(ano);
            if (recusado) {
                a->ui->btOK->click();
                QVERIFY(a->isVisible());
            }
            a->ui->btCancelar->click();
        });
        w.form->btGerar->click();
        // Every row ends with Cancel, so no holiday is written in any case.
        QCOMPARE(c->valor("SELECT COUNT(*) FROM feriados"), QStringLiteral("0"));
        QVERIFY_DIALOGS(dialogs);
    }

    // A day that has a holiday already is refused by the key; the record stays in edit.
    void sameDayByHand()
    {
        ScriptedDialogs dialogs;
        c->outra("INSERT INTO feriados (dia, descricao) VALUES ('2024-12-25', 'Natal')");
        TfmFeriados w;
        w.show();
        w.ui->ActIncluir->trigger();
        w.form->DBDateEdit1->setDate(QDate(2024, 12, 25));
        w.form->DBEdit1->setText("Outro");
        // The box is the database's duplicate-key error, matched only by its start.
        dialogs.expectPrefix("Duplicate entry");
        QVERIFY(!w.ActGravarExecute());
        // The refused save leaves tbFeriado in edit, so changing the date and saving again keeps
        // the typed description.
        QVERIFY(w.tbFeriado->isEditing());
        w.form->DBDateEdit1->setDate(QDate(2024, 12, 24));
        QVERIFY(w.ActGravarExecute());
        QCOMPARE(c->linhas("SELECT CONCAT(dia, ' ', descricao) FROM feriados ORDER BY dia"),
                 (QStringList{"2024-12-24 Outro", "2024-12-25 Natal"}));
        QVERIFY_DIALOGS(dialogs);
    }
};

QTEST_MAIN(TestFmFeriados)
#include "tst_fmferiados.moc"
