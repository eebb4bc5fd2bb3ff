/*
 * Drives the room class form TfmClassificacao against a database held by Cadastro, then checks
 * table rows, audit events in anormal and logsistema, and the dialogs a ScriptedDialogs instance
 * scripts. Small helpers seed classif and precos rows and read price rows back as '|'-joined
 * strings. One Cadastro serves every test. init empties classif, precos and aptos and resets
 * parametr.tabprecos to '01' before each test, so each starts from the same state. Each test seeds
 * its rows before building the form, works it through buttons, actions and edits, and ends with
 * QVERIFY_DIALOGS over the scripted dialogs.
 */
#include "cadastro.h"
#include "fmclassificacao.h"
#include "gridquery.h"
#include "record.h"
#include "scripteddialogs.h"
#include "ui_fmclassificacao.h"
#include "ui_fpai.h"

#include <QCheckBox>

using namespace administracao;

// Room classes and their price tables.
class TestFmClassificacao : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

    // Inserts one class row. valhextra defaults to an empty QVariant, which leaves that column
    // blank, as the "00001|SUITE|" row in sameCodeTwice shows.
    void classe(const QString &codigo, const QString &descricao, const QVariant &valhextra = {})
    {
        c->outra("INSERT INTO classif (codigo, descricao, valhextra) VALUES (:c, :d, :v)",
                 {{"c", codigo}, {"d", descricao}, {"v", valhextra}});
    }
    // Inserts one price row with ds fixed to 'x', so seeded rows stay apart from the form's rows,
    // which carry the day name. dif defaults to empty, the unflagged value, while "*" marks a
    // flagged row.
    void preco(const QString &classe, const QString &dia, int horas, double valor, const QString &dif = {})
    {
        c->outra("INSERT INTO precos (cod_class, diasemana, qtdHora, valor, ds, diferenciado) VALUES (:c, :d, :h, :v, 'x', :f)",
                 {{"c", classe}, {"d", dia}, {"h", horas}, {"v", valor}, {"f", dif}});
    }
    // Returns the class's price rows ordered by day and then hours. Rounding valor to two places
    // keeps float noise out of the comparison, so 12345.67 reads back exactly as written.
    QStringList precos(const QString &classe)
    {
        return c->linhas("SELECT diasemana, qtdHora, round(cast(valor as double), 2), ds, diferenciado FROM precos "
                         "WHERE cod_class = :c ORDER BY diasemana, qtdHora", {{"c", classe}});
    }
    // Checks exactly the day boxes listed in dias, taking each box's number from its object name
    // from index 8 on. Every other box is unchecked, so an empty list clears them all.
    void marca(TfmClassificacao &w, const QList<int> &dias)
    {
        const auto boxes = w.form->GroupBox5->findChildren<QCheckBox *>();
        for (QCheckBox *b : boxes)
            b->setChecked(dias.contains(b->objectName().mid(8).toInt()));
    }

private slots:
    // A single Cadastro lives for the whole run; cleanupTestCase releases it.
    void initTestCase() { c = std::make_unique<Cadastro>("fmclassificacao"); }
    void cleanupTestCase() { c.reset(); }
    void init()
    {
        // Rooms are cleared too, since deletion seeds one in aptos that would otherwise block
        // later deletions.
        c->limpa({"classif", "precos", "aptos"});
        c->outra("UPDATE parametr SET tabprecos = '01'");
    }

    // The nine boxes write or replace one row each, keyed by day and hours only.
    void projection_data()
    {
        QTest::addColumn<QList<int>>("dias");
        QTest::addColumn<bool>("diferenciado");
        QTest::addColumn<QStringList>("rows");
        // With no day box checked, the seeded flagged row for day 1 and 2 hours is left as it was.
        QTest::newRow("no box: nothing written") << QList<int>{} << false << QStringList{"1|2|10|x|*"};
        // Day 1 with 2 hours already exists flagged. An unflagged projection replaces it because
        // the key is only day and hours, so one row remains, now with the day name and no flag.
        QTest::newRow("same day and hours, other flag: replaced")
            << QList<int>{1} << false << QStringList{"1|2|12345.67|Domingo|"};
        QTest::newRow("all nine")
            << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9} << true
            << QStringList{"1|2|12345.67|Domingo|*", "2|2|12345.67|Segunda|*", "3|2|12345.67|Terça|*",
                           "4|2|12345.67|Quarta|*", "5|2|12345.67|Quinta|*", "6|2|12345.67|Sexta|*",
                           "7|2|12345.67|Sábado|*", "8|2|12345.67|Feriado|*", "9|2|12345.67|Vésperas|*"};
    }
    void projection()
    {
        QFETCH(QList<int>, dias);
        QFETCH(bool, diferenciado);
        QFETCH(QStringList, rows);
        ScriptedDialogs dialogs;
        classe("00001", "SUITE");
        classe("00002", "OUTRA");
        // Class 00002 gets a price with the same day and hours, to show that writes stay within
        // the open class.
        preco("00001", "1", 2, 10, "*");
        preco("00002", "1", 2, 99);
        TfmClassificacao w;
        w.show();
        w.tbClassificacao->open("00001");
        QCOMPARE(w.tbPrecos->count(), 1);
        w.form->edHoras->setText("2");
        // Comma decimal separator, read as 12345.67 in the stored rows.
        w.form->edPreco->setText("12345,67");
        w.form->ckDiferenciado->setChecked(diferenciado);
        marca(w, dias);
        w.form->btAdicionar->click();
        QCOMPARE(precos("00001"), rows);
        QCOMPARE(precos("00002"), QStringList{"1|2|99|x|"});
        QCOMPARE(w.tbPrecos->count(), rows.size());
        // The grid's third column shows the price as currency only when a row was written.
        if (!dias.isEmpty())
            QCOMPARE(w.tbPrecos->text(0, 2), QStringLiteral("R$ 12345,67"));
        // The inclusion event, with type E, code 23 and operator ADMIN, appears even in the no-box
        // case.
        QCOMPARE(c->linhas("SELECT descricao, tipo, codigo, operador FROM anormal"),
                 QStringList{"INCLUSÃO dos dados da tabela tbClassificacao|E|23|ADMIN"});
        QVERIFY_DIALOGS(dialogs);
    }

    // A refused projection writes its event and no price.
    void refusals_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("horas");
        QTest::addColumn<QString>("preco");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("kind");
        // Empty hours are refused with an error; missing class or unsaved class are warnings.
        QTest::newRow("hours empty") << "browse" << "" << "15,00" << "Valor digitado no campo hora é inválido!"
                                     << int(Dialogs::Error);
        QTest::newRow("no class") << "none" << "1" << "15,00" << "Selecione uma tabela de classificação!"
                                  << int(Dialogs::Warning);
        QTest::newRow("class being edited") << "edit" << "1" << "15,00" << "Salve o registro antes de cadastrar os preços!"
                                            << int(Dialogs::Warning);
        QTest::newRow("class being inserted") << "insert" << "1" << "15,00"
                                              << "Salve o registro antes de cadastrar os preços!" << int(Dialogs::Warning);
        QTest::newRow("price not a number") << "browse" << "1" << "1,2,3" << "'1,2,3' não é um valor de ponto flutuante válido"
                                            << int(Dialogs::Error);
        // 100000 is refused with the message Formats gives for amounts above its limit.
        QTest::newRow("price past the largest amount") << "browse" << "1" << "100000" << Formats::valorAcimaDoLimite()
                                                       << int(Dialogs::Error);
    }
    void refusals()
    {
        QFETCH(QString, estado);
        QFETCH(QString, horas);
        QFETCH(QString, preco);
        QFETCH(QString, box);
        QFETCH(int, kind);
        ScriptedDialogs dialogs;
        classe("00001", "SUITE");
        TfmClassificacao w;
        w.show();
        // "none" leaves no class open, "edit" and "insert" leave the class in an unsaved state,
        // and "browse" just opens it.
        if (estado != "none")
            w.tbClassificacao->open("00001");
        if (estado == "edit")
            w.tbClassificacao->edit();
        if (estado == "insert")
            w.tbClassificacao->insert();
        w.form->edHoras->setText(horas);
        w.form->edPreco->setText(preco);
        // Days 1 and 8 are checked, so the refusal comes from the state, hours or price rather
        // than from a missing day.
        marca(w, {1, 8});
        dialogs.expect(box);
        w.form->btAdicionar->click();
        QCOMPARE(c->valor("SELECT COUNT(*) FROM precos"), QStringLiteral("0"));
        // The inclusion event is still logged although no price is written.
        QCOMPARE(c->linhas("SELECT descricao FROM anormal"), QStringList{"INCLUSÃO dos dados da tabela tbClassificacao"});
        QVERIFY_DIALOGS(dialogs);
        // A missing first dialog yields a default entry from value(0), so the kind check fails
        // instead of crashing.
        QCOMPARE(int(dialogs.shown.value(0).kind), kind);
    }

    void extraHourShaping_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<bool>("grupo");
        QTest::addColumn<QString>("edit1");   // "hidden", "enabled", "disabled"
        QTest::addColumn<QString>("edit2");
        QTest::addColumn<QString>("rotulo");
        // Modes 01 and 03 hide the whole group. 02 relabels Label5 "Extra:". 04 enables both
        // edits. 07 shows DBEdit4 disabled. Any other mode, such as 05, shows both edits disabled.
        QTest::newRow("01") << "01" << false << "hidden" << "hidden" << "1/2:";
        QTest::newRow("03") << "03" << false << "hidden" << "hidden" << "1/2:";
        QTest::newRow("02") << "02" << true << "enabled" << "hidden" << "Extra:";
        QTest::newRow("04") << "04" << true << "enabled" << "enabled" << "1/2:";
        QTest::newRow("06") << "06" << true << "enabled" << "hidden" << "1/2:";
        QTest::newRow("07") << "07" << true << "disabled" << "hidden" << "1/2:";
        QTest::newRow("other") << "05" << true << "disabled" << "disabled" << "1/2:";
    }
    void extraHourShaping()
    {
        QFETCH(QString, modo);
        QFETCH(bool, grupo);
        QFETCH(QString, edit1);
        QFETCH(QString, edit2);
        QFETCH(QString, rotulo);
        ScriptedDialogs dialogs;
        c->outra("UPDATE parametr SET tabprecos = :m", {{"m", modo}});
        TfmClassificacao w;
        w.show();
        // A hidden widget counts as "hidden" whatever its enabled flag, so only visible edits are
        // told apart by isEnabled.
        auto estado = [](QWidget *e) {
            return e->isVisible() ? (e->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"))
                                  : QStringLiteral("hidden");
        };
        QCOMPARE(w.form->GroupBox2->isVisible(), grupo);
        QCOMPARE(estado(w.form->DBEdit4), edit1);
        QCOMPARE(estado(w.form->DBEdit5), edit2);
        // Label6 is expected to follow DBEdit5's visibility.
        QCOMPARE(w.form->Label6->isVisible(), edit2 != "hidden");
        QCOMPARE(w.form->Label5->text(), rotulo);
        QVERIFY_DIALOGS(dialogs);
    }

    // Two stations draw the same code; the second save takes the next free one.
    void sameCodeTwice()
    {
        ScriptedDialogs dialogs;
        c->outra("UPDATE parametr SET tabprecos = '04'");
        // Two forms on one database stand for two stations.
        TfmClassificacao a, b;
        a.show();
        b.show();
        a.ui->ActIncluir->trigger();
        b.ui->ActIncluir->trigger();
        // Both forms propose 00001, since neither has saved yet.
        QCOMPARE(a.tbClassificacao->value("codigo").toString(), QStringLiteral("00001"));
        QCOMPARE(b.tbClassificacao->value("codigo").toString(), QStringLiteral("00001"));
        a.form->DBEdit1->setText("SUITE");
        b.form->DBEdit1->setText("LUXO");
        b.form->DBEdit4->setText("12345,67");
        QVERIFY(a.ActGravarExecute());
        // Yet another station takes the next code meanwhile.
        classe("00002", "MASTER");
        // 00001 is taken by a and 00002 by the extra insert, so b's save lands on 00003.
        QVERIFY(b.ActGravarExecute());
        // The extra-hour value typed as "12345,67" is stored as 12345.67.
        QCOMPARE(c->linhas("SELECT codigo, descricao, valhextra FROM classif ORDER BY codigo"),
                 (QStringList{"00001|SUITE|", "00002|MASTER|", "00003|LUXO|12345.67"}));
        // After saving, the form shows the value back in comma form.
        QCOMPARE(b.tbClassificacao->text("valhextra"), QStringLiteral("12345,67"));
        QVERIFY_DIALOGS(dialogs);
    }

    // Deleting a class takes its prices along, only when no room uses it; a code
    // two rows share keeps the other row and the prices. A class another station
    // changed since it was shown keeps its row and its prices.
    void deletion_data()
    {
        QTest::addColumn<bool>("quarto");
        QTest::addColumn<bool>("duplicada");
        QTest::addColumn<QString>("outra");
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<int>("precos");
        // Free: SUITE and its two prices go, leaving OUTRA and its single price.
        QTest::newRow("free") << false << false << "" << QStringList{"00002|OUTRA"} << 1;
        QTest::newRow("a room uses it") << true << false << "" << QStringList{"00001|SUITE", "00002|OUTRA"} << 3;
        // With the code held twice, only the SUITE row goes; COPIA keeps code 00001, so all three
        // prices stay.
        QTest::newRow("code held twice") << false << true << "" << QStringList{"00001|COPIA", "00002|OUTRA"} << 3;
        // This update runs after the form has loaded SUITE, so its delete meets a row that no
        // longer matches.
        QTest::newRow("changed by another station")
            << false << false << "UPDATE classif SET pontuacaoporvisita = 5 WHERE descricao = 'SUITE'"
            << QStringList{"00001|SUITE", "00002|OUTRA"} << 3;
    }
    void deletion()
    {
        QFETCH(bool, quarto);
        QFETCH(bool, duplicada);
        QFETCH(QString, outra);
        QFETCH(QStringList, classes);
        QFETCH(int, precos);
        ScriptedDialogs dialogs;
        // An extra-hour value a FLOAT does not hold exactly.
        classe("00001", "SUITE", 33.33);
        if (duplicada)
            classe("00001", "COPIA");
        classe("00002", "OUTRA");
        preco("00001", "1", 1, 10);
        preco("00001", "2", 1, 10);
        preco("00002", "1", 1, 10);
        if (quarto)
            c->outra("INSERT INTO aptos (numero, classificacao) VALUES ('1', '00001')");
        TfmClassificacao w;
        w.show();
        w.tbClassificacao->open("00001");
        // The last record of the opened code is SUITE even when COPIA shares the code, as the next
        // check confirms.
        w.tbClassificacao->setCurrentIndex(w.tbClassificacao->recordCount() - 1);
        QCOMPARE(w.tbClassificacao->value("descricao").toString(), QStringLiteral("SUITE"));
        // A class used by a room gets the refusal warning instead of the confirmation.
        if (quarto)
            dialogs.expect(TfmClassificacao::recusaExclusao());
        else
            dialogs.expect("Confirma a exclusão do registro?", Dialogs::Yes);
        if (!outra.isEmpty()) {
            c->outra(outra);
            dialogs.expect(Record::alteradoPorOutraEstacao());
        }
        w.ui->ActExcluir->trigger();
        QCOMPARE(c->linhas("SELECT codigo, descricao FROM classif ORDER BY codigo, descricao"), classes);
        QCOMPARE(c->valor("SELECT COUNT(*) FROM precos").toInt(), precos);
        // SUITE missing from the remaining rows means the delete went through.
        const bool excluiu = !classes.contains("00001|SUITE");
        // Exactly one deletion log entry when the row went, none otherwise.
        QCOMPARE(c->valor("SELECT COUNT(*) FROM logsistema WHERE mensagem LIKE 'Exclus%'").toInt(), excluiu ? 1 : 0);
        // Worked cases: shared code and deleted gives 2 - 1 = 1; free gives 1 - 1 = 0; a room in
        // use gives 1 - 0 = 1.
        QCOMPARE(w.tbClassificacao->recordCount(), (duplicada ? 2 : 1) - (excluiu ? 1 : 0));
        QVERIFY_DIALOGS(dialogs);
        if (quarto)
            QCOMPARE(dialogs.shown.first().kind, Dialogs::Warning);
    }

    // Two rows share a code: the change reaches the one shown, after its event.
    void changeReachesTheRowShown()
    {
        ScriptedDialogs dialogs;
        c->outra("UPDATE parametr SET tabprecos = '04'");
        classe("00001", "SUITE");
        classe("00001", "COPIA");
        TfmClassificacao w;
        w.show();
        w.tbClassificacao->open("00001");
        // Index 1 of the two rows with code 00001 is SUITE.
        w.tbClassificacao->setCurrentIndex(1);
        QCOMPARE(w.tbClassificacao->value("descricao").toString(), QStringLiteral("SUITE"));
        w.ui->ActAlterar->trigger();
        w.form->DBEdit1->setText("SUITE MASTER");
        w.form->DBEdit5->setText("7,5");
        QVERIFY(w.ActGravarExecute());
        // COPIA keeps its blank value, so only the shown row changed.
        QCOMPARE(c->linhas("SELECT descricao, valhextra1 FROM classif ORDER BY descricao"),
                 (QStringList{"COPIA|", "SUITE MASTER|7.5"}));
        // The saved "7,5" is shown back with two decimals.
        QCOMPARE(w.form->DBEdit5->text(), QStringLiteral("7,50"));
        QCOMPARE(c->linhas("SELECT descricao FROM anormal"), QStringList{"Alteração dos dados da tabela tbClassificacao"});
        QVERIFY_DIALOGS(dialogs);
    }

    void removePrice_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(Dialogs::No);
        QTest::newRow("Yes") << int(Dialogs::Yes);
    }
    void removePrice()
    {
        QFETCH(int, answer);
        ScriptedDialogs dialogs;
        classe("00001", "SUITE");
        preco("00001", "1", 1, 10);
        preco("00001", "2", 1, 20);
        TfmClassificacao w;
        w.show();
        w.tbClassificacao->open("00001");
        // The second price row, day 2, is selected.
        w.tbPrecos->setCurrent(1);
        dialogs.expect("Deseja excluir esse item?", answer);
        w.form->btRemover->click();
        // Yes removes one of the two rows; No keeps both.
        QCOMPARE(precos("00001").size(), answer == Dialogs::Yes ? 1 : 2);
        // The removal event is logged only when the answer is Yes.
        QCOMPARE(c->linhas("SELECT descricao FROM anormal"),
                 answer == Dialogs::Yes ? QStringList{"REMOÇÃO dos dados da tabela tbClassificacao"} : QStringList{});
        QVERIFY_DIALOGS(dialogs);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFmClassificacao)
#include "tst_fmclassificacao.moc"
