/*
 * Tests the movement-deletion window: its default period, which tables each check box clears, the
 * audit line in logsistema, and how it behaves on a failure, a lost connection, a refusal and an
 * invalid date. semeia puts rows just inside and just outside a fixed period into every table.
 * contagens joins the row counts with '|' in the order of tabelas, so one string compares all nine
 * tables.
 */
#include "cadastro.h"
#include "fmdelmov.h"
#include "scripteddialogs.h"
#include "ui_fmdelmov.h"

#include <QCheckBox>

using namespace administracao;

// Deletion of movements: each box deletes its table in the period, limits
// included, all in one unit; a failure leaves every table as it was.
class TestFmDelMov : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;
    // This order fixes the field order of contagens and of the restam strings; init clears exactly
    // these tables.
    const QStringList tabelas{"anormal", "tbdespesa", "movaptos", "logportas", "movest",
                              "movsocon", "feriados", "logestoque", "hstcaixa"};

    // Four rows per table around the period 10/03/2026 08:00 to 20/03/2026 08:00:
    // two inside (the limits), two just outside. Date columns count as 00:00.
    void semeia()
    {
        // horas serves datetime columns and dias serves date columns. At 00:00, 2026-03-10 falls
        // before the 08:00 start and 2026-03-20 falls inside, so each table keeps two rows in and
        // two out.
        const QStringList horas{"2026-03-10 07:59:00", "2026-03-10 08:00:00", "2026-03-20 08:00:00", "2026-03-20 08:01:00"};
        const QStringList dias{"2026-03-10", "2026-03-11", "2026-03-20", "2026-03-21"};
        for (int i = 0; i < 4; ++i) {
            const QVariantMap h{{"h", horas[i]}}, d{{"h", dias[i]}};
            c->outra("INSERT INTO anormal (datahora, codigo) VALUES (:h, '001')", h);
            c->outra("INSERT INTO movaptos (numero, datahora_e) VALUES ('1', :h)", h);
            c->outra("INSERT INTO logportas (quarto, aberturaporta) VALUES ('1', :h)", h);
            c->outra("INSERT INTO movest (numero, datahora_e) VALUES ('1', :h)", h);
            c->outra("INSERT INTO movsocon (datahora_e) VALUES (:h)", h);
            c->outra("INSERT INTO feriados (dia) VALUES (:h)", d);
            c->outra("INSERT INTO logestoque (data) VALUES (:h)", d);
            // hstcaixa takes explicit ids, 0 to 3.
            c->outra("INSERT INTO hstcaixa (idhstcaixa, idcaixa, datahorafechamento) VALUES (:i, 1, :h)",
                     {{"h", dias[i]}, {"i", i}});
            // Due in the period but entered long before, and the other way round.
            c->outra("INSERT INTO tbdespesa (datavencimento, datalancamento) VALUES (:h, '2020-01-01')", d);
            // tbdespesa gets eight rows. Box 1 matches two of them by due date (8 to 6), box 8
            // matches two by entry date, and both boxes together leave 4.
            c->outra("INSERT INTO tbdespesa (datavencimento, datalancamento) VALUES ('2020-01-01', :h)", d);
        }
    }
    QString contagens()
    {
        QStringList n;
        for (const QString &t : tabelas)
            n << c->valor("SELECT COUNT(*) FROM " + t);
        return n.join('|');
    }

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("fmdelmov"); }
    void cleanupTestCase() { c.reset(); }
    void init() { c->limpa(tabelas); }

    void abertura()
    {
        // From 14/12/2026 21:05:30, the start shown is 360 days back, 19/12/2025, and the end is
        // 60 days after that, 17/02/2026. Minutes are kept and seconds are dropped.
        TfmDelMov w(QDateTime(QDate(2026, 12, 14), QTime(21, 5, 30)));
        QCOMPARE(w.ui->edIni->text(), QStringLiteral("19/12/2025 21:05"));
        QCOMPARE(w.ui->edfim->text(), QStringLiteral("17/02/2026 21:05"));
        for (QCheckBox *b : w.caixas())
            QVERIFY(!b->isChecked());
    }

    void exclui_data()
    {
        QTest::addColumn<QList<int>>("marcadas");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("restam"); // anormal|tbdespesa|movaptos|logportas|movest|movsocon|feriados|logestoque|hstcaixa
        // auditoria is the tail of the log message: the checked boxes' names joined with ", ". An
        // empty value means no log row at all.
        QTest::addColumn<QString>("auditoria");
        const QString p = "10/03/2026 08:00";
        QTest::newRow("none") << QList<int>{} << p << "4|8|4|4|4|4|4|4|4" << "";
        QTest::newRow("Anormal") << QList<int>{0} << p << "2|8|4|4|4|4|4|4|4" << "Anormal";
        QTest::newRow("Despesas by due date") << QList<int>{1} << p << "4|6|4|4|4|4|4|4|4" << "Despesas";
        // Box 2 also clears logportas, so both of those tables drop to 2.
        QTest::newRow("Movaptos with the door log") << QList<int>{2} << p << "4|8|2|2|4|4|4|4|4" << "Movaptos";
        QTest::newRow("Movest") << QList<int>{3} << p << "4|8|4|4|2|4|4|4|4" << "Movest";
        QTest::newRow("Movsocon") << QList<int>{4} << p << "4|8|4|4|4|2|4|4|4" << "Movsocon";
        QTest::newRow("Feriado") << QList<int>{5} << p << "4|8|4|4|4|4|2|4|4" << "Feriado";
        QTest::newRow("logestoque") << QList<int>{6} << p << "4|8|4|4|4|4|4|2|4" << "logestoque";
        QTest::newRow("caixa by closing date") << QList<int>{7} << p << "4|8|4|4|4|4|4|4|2" << "caixa";
        QTest::newRow("both expense boxes") << QList<int>{1, 8} << p << "4|4|4|4|4|4|4|4|4" << "Despesas, despesa";
        // A 00:00 start takes in 2026-03-10 as well, so feriados keeps only 2026-03-21.
        QTest::newRow("start at 00:00 takes the first day") << QList<int>{5} << "10/03/2026 00:00" << "4|8|4|4|4|4|1|4|4"
                                                             << "Feriado";
        // With the start after the end, nothing is deleted, yet the audit line is still written.
        QTest::newRow("start after end") << QList<int>{0, 2} << "21/03/2026 00:00" << "4|8|4|4|4|4|4|4|4"
                                         << "Anormal, Movaptos";
    }
    void exclui()
    {
        QFETCH(QList<int>, marcadas);
        QFETCH(QString, inicio);
        QFETCH(QString, restam);
        QFETCH(QString, auditoria);
        ScriptedDialogs dialogs;
        semeia();
        TfmDelMov w(QDateTime(QDate(2026, 12, 14), QTime(21, 5)));
        w.ui->edIni->setText(inicio);
        w.ui->edfim->setText("20/03/2026 08:00");
        for (int i : marcadas)
            w.caixas()[i]->setChecked(true);
        // One confirmation before the work and one closing message after it.
        dialogs.expect("Excluir Movimentos ?", Dialogs::Yes).expect("Fim de Processamento");
        w.actOKExecute();
        QCOMPARE(contagens(), restam);
        QCOMPARE(c->linhas("SELECT CONCAT(usuario, '|', formulario, '|', mensagem) FROM logsistema"),
                 auditoria.isEmpty() ? QStringList{}
                                     : QStringList{"ADMIN|TfmDelMov|Exclusão de movimentos de " + inicio +
                                                   " a 20/03/2026 08:00: " + auditoria});
        QVERIFY_DIALOGS(dialogs);
    }

    // A failing fourth table undoes the three before it and shows only the error.
    void falhaDesfazTudo()
    {
        ScriptedDialogs dialogs;
        semeia();
        // Without movest, box 3 fails after boxes 0, 1 and 2 have run. Full counts and an empty
        // log show that the earlier deletions were undone with it.
        c->outra("RENAME TABLE movest TO movest_fora");
        TfmDelMov w(QDateTime(QDate(2026, 12, 14), QTime(21, 5)));
        w.ui->edIni->setText("10/03/2026 08:00");
        w.ui->edfim->setText("20/03/2026 08:00");
        for (int i : {0, 1, 2, 3, 4})
            w.caixas()[i]->setChecked(true);
        // The server's error text for the missing table starts with "Table '".
        dialogs.expect("Excluir Movimentos ?", Dialogs::Yes).expectPrefix("Table '");
        w.actOKExecute();
        // The name is restored before contagens, which counts movest.
        c->outra("RENAME TABLE movest_fora TO movest");
        QCOMPARE(contagens(), QStringLiteral("4|8|4|4|4|4|4|4|4"));
        QCOMPARE(c->valor("SELECT COUNT(*) FROM logsistema"), QStringLiteral("0"));
        QVERIFY_DIALOGS(dialogs);
    }

    // A deletion lost with the connection runs whole on a new one.
    void conexaoPerdida()
    {
        ScriptedDialogs dialogs;
        semeia();
        TfmDelMov w(QDateTime(QDate(2026, 12, 14), QTime(21, 5)));
        w.ui->edIni->setText("10/03/2026 08:00");
        w.ui->edfim->setText("20/03/2026 08:00");
        w.caixas()[0]->setChecked(true);
        // The first run shows only the connection message; the second runs on a new connection and
        // deletes the two anormal rows inside the period.
        c->derrubaConexao();
        dialogs.expect("Excluir Movimentos ?", Dialogs::Yes).expectPrefix("Sem conexão com o servidor de banco de dados");
        w.actOKExecute();
        QVERIFY_DIALOGS(dialogs);
        dialogs.expect("Excluir Movimentos ?", Dialogs::Yes).expect("Fim de Processamento");
        w.actOKExecute();
        QCOMPARE(contagens(), QStringLiteral("2|8|4|4|4|4|4|4|4"));
        QVERIFY_DIALOGS(dialogs);
    }

    void recusas()
    {
        ScriptedDialogs dialogs;
        semeia();
        TfmDelMov w(QDateTime(QDate(2026, 12, 14), QTime(21, 5)));
        w.caixas()[0]->setChecked(true);
        // No: nothing happens.
        dialogs.expect("Excluir Movimentos ?", Dialogs::No);
        // Answering No ends the action with no further box.
        w.actOKExecute();
        // A date that is none: only the conversion error.
        w.ui->edIni->setText("31/02/2026 08:00");
        dialogs.expect("Excluir Movimentos ?", Dialogs::Yes).expect("'31/02/2026 08:00' não é uma data e hora válida");
        w.actOKExecute();
        QCOMPARE(contagens(), QStringLiteral("4|8|4|4|4|4|4|4|4"));
        QVERIFY_DIALOGS(dialogs);
    }
};

QTEST_MAIN(TestFmDelMov)
#include "tst_fmdelmov.moc"
