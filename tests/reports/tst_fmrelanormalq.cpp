/*
 * Tests the occurrences report. TfmRelAnormal::filtro turns the two combo choices into an SQL
 * condition with its binds, and TfmRelAnormalq::alturas sizes a row by the length of its
 * description. ActOKExecute shows the preview and then logs the run in anormal with code 014 and
 * type O. eventos() fills anormal with six events of types A, O and E on 04/05/2026, and the
 * logged-in data module supplies the operator named in the log row.
 */
#include "dados.h"
#include "database.h"
#include "fakeclock.h"
#include "fmrelanormal.h"
#include "fmrelanormalq.h"
#include "loggedin.h"
#include "modal.h"
#include "pdftext.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "ui_fmrelanormal.h"
#include "ui_reportpreview.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Reports;

// The occurrences report: the filter on type and code, the period, the log of
// each run.
class TestRelAnormalq : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TdmDados> m_dm;

    QSqlDatabase db() const { return m_dm->ConexaoBD(); }
    static QDateTime t(int h, int m = 0) { return QDateTime(QDate(2026, 5, 4), QTime(h, m)); }

    void eventos()
    {
        Db::exec(db(), "delete from anormal");
        // The last description is 81 characters long, one past a block of 80, so it prints on a
        // taller row.
        const QList<std::tuple<QDateTime, const char *, const char *, QString>> rows{
            {t(10), "001", "A", "Tempo arrumando esgotado 101"},
            {t(11), "002", "A", "Desconto no 102"},
            {t(12), "009", "O", "Relatório mensal Abril/2026"},
            {t(13), "002", "O", "Saída do módulo"},
            {t(14), "001", "E", "Cadastro alterado"},
            {t(15), "014", "O", QString(81, QChar('x'))}};
        for (const auto &[quando, codigo, tipo, descricao] : rows)
            Db::exec(db(), "insert into anormal (datahora, codigo, tipo, descricao, operador) "
                           "values (:d, :c, :t, :x, 'ANA')",
                     {{"d", quando}, {"c", codigo}, {"t", tipo}, {"x", descricao}});
        Db::commit(db());
    }

    // The codes and types the dialog's filter lets through, in order.
    QStringList filtrados(int exc, int op, bool digitado = false)
    {
        TfmRelAnormal dialog(db());
        const TfmRelAnormal::Filtro f =
            TfmRelAnormal::filtro(digitado ? -1 : exc, dialog.ui->combExcecoes->itemText(exc), op,
                                  dialog.ui->combRegOp->itemText(op));
        QSqlQuery q = Db::exec(db(),
                               "select concat(tipo, codigo) from anormal where 1 = 1"
                                   + (f.condicao.isEmpty() ? QString() : " and " + f.condicao) + " order by datahora",
                               f.binds);
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
        m_db = std::make_unique<TestDb>("relanormalq");
        m_db->writeSettings(m_home.filePath("sistema.ini"));
        m_dm = loggedIn(Login::Program::Administracao);
    }
    void cleanupTestCase() { m_dm.reset(); }

    void theFilterKeepsEachCodeWithItsType_data()
    {
        QTest::addColumn<int>("excecoes");
        QTest::addColumn<int>("operacoes");
        QTest::addColumn<bool>("digitado");
        QTest::addColumn<QStringList>("eventos");
        // Index 0 of both lists selects nothing, and index 1 selects a whole type. A higher index
        // picks one code: exceptions 001 and 002 are at 2 and 3, and operations 002 and 009 at 3
        // and 10. A code matches only with its own type, so exception 002 does not take O002. E001
        // is only returned when both lists are set to all, or when the text is typed.
        const QStringList todos{"A001", "A002", "O009", "O002", "E001", "O014"};
        QTest::newRow("nothing") << 0 << 0 << false << QStringList();
        QTest::newRow("all operations") << 0 << 1 << false << QStringList{"O009", "O002", "O014"};
        QTest::newRow("operation 002") << 0 << 5 - 2 << false << QStringList{"O002"};
        QTest::newRow("all exceptions") << 1 << 0 << false << QStringList{"A001", "A002"};
        QTest::newRow("everything") << 1 << 1 << false << todos;
        QTest::newRow("all exceptions, operation 009") << 1 << 10 << false << QStringList{"A001", "A002", "O009"};
        QTest::newRow("exception 002") << 3 << 0 << false << QStringList{"A002"};
        QTest::newRow("exception 002, all operations") << 3 << 1 << false << QStringList{"A002", "O009", "O002", "O014"};
        QTest::newRow("exception 001, operation 002") << 2 << 3 << false << QStringList{"A001", "O002"};
        QTest::newRow("empty exception item") << 7 << 0 << false << QStringList();
        QTest::newRow("typed text") << 0 << 0 << true << todos;
    }
    void theFilterKeepsEachCodeWithItsType()
    {
        QFETCH(int, excecoes);
        QFETCH(int, operacoes);
        QFETCH(bool, digitado);
        QFETCH(QStringList, eventos);
        this->eventos();
        QCOMPARE(filtrados(excecoes, operacoes, digitado), eventos);
    }

    void aDescriptionGrowsByBlocksOf80()
    {
        // Each started block of 80 characters adds 15 to the first height and 16 to the second.
        // Empty text counts as no block, 80 characters as one block and 81 as two.
        QCOMPARE(TfmRelAnormalq::alturas({}), std::make_pair(10, 12));
        QCOMPARE(TfmRelAnormalq::alturas(QString(80, 'x')), std::make_pair(25, 28));
        QCOMPARE(TfmRelAnormalq::alturas(QString(81, 'x')), std::make_pair(40, 44));
    }

    // The defaults print every event of the last day; the run is logged, and the
    // logged-in operator's column is left out.
    void theRunPrintsAndLogs()
    {
        eventos();
        FakeClock clock(t(15));
        // A different operator from the events' ANA, so the run's own log row can be told apart.
        m_dm->NomeOperador = QStringLiteral("GERENTE");
        Db::exec(db(), "update parametr set nome_empresa = 'Motel Lua Azul', CIDADE = 'Campinas - SP'");
        Db::commit(db());
        ScriptedDialogs dialogs;
        TfmRelAnormal dialog(db());
        // With the clock at 15:00, the default start is 24 hours earlier, and the 15:00 event at
        // the end bound is still printed.
        QCOMPARE(dialog.ui->edInicio->displayText(), QStringLiteral("03/05/2026 15:00"));
        QString pdf;
        whenModal<ReportPreview>([&](ReportPreview *p) {
            pdf = m_home.filePath("ocorrencias.pdf");
            p->document().writePdf(pdf);
            p->ui->closeButton->click();
        });
        dialog.ActOKExecute();
        QVERIFY_DIALOGS(dialogs);
        const QStringList linhas = PdfText::lines(PdfText::text(pdf));
        QCOMPARE(linhas.mid(0, 10),
                 (QStringList{"Ocorrências Período: 03/05/2026 15:00 a 04/05/2026 15:00", "Motel Lua Azul",
                              "Campinas - SP", "DATA / HORA DESCRIÇÃO", "04/05/2026 10:00:00 Tempo arrumando esgotado 101",
                              "04/05/2026 11:00:00 Desconto no 102", "04/05/2026 12:00:00 Relatório mensal Abril/2026",
                              "04/05/2026 13:00:00 Saída do módulo", "04/05/2026 14:00:00 Cadastro alterado",
                              "04/05/2026 15:00:00 " + QString(81, 'x')}));
        QCOMPARE(Db::scalar(db(), "select concat(codigo, tipo, operador, ' ', descricao) from anormal "
                                  "where codigo = '014' and operador = 'GERENTE'").toString(),
                 QStringLiteral("014OGERENTE Relatório Ocorrências 03/05/2026 15:00 a 04/05/2026 15:00"));
    }

    // A run cancelled while its pages are laid out shows nothing more and is not logged.
    void aCancelledRunIsNotLogged()
    {
        // Rows for many layout slices, so the preview is seen before the last.
        Db::exec(db(), "delete from anormal");
        // 30000 events one second apart, from 10:00 onwards; 18000 of them fall before 15:00. The
        // delete also removes the 014 row from the previous test, so the final count sees only
        // this run.
        Db::exec(db(), "insert into anormal (datahora, codigo, tipo, descricao, operador) "
                       "select :d + interval seq second, '001', 'A', concat('Evento ', seq), 'ANA' "
                       "from seq_1_to_30000",
                 {{"d", t(10)}});
        Db::commit(db());
        FakeClock clock(t(15));
        ScriptedDialogs dialogs;
        TfmRelAnormal dialog(db());
        bool preparando = false;
        QTimer vigia;
        // The zero-interval timer fires on every pass of the event loop until a preview is the
        // active modal widget. It then records whether layout was still under way and cancels.
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (auto *p = qobject_cast<ReportPreview *>(QApplication::activeModalWidget())) {
                vigia.stop();
                preparando = p->preparing();
                p->ui->cancelButton->click();
            }
        });
        vigia.start(0);
        dialog.ActOKExecute();
        QVERIFY(preparando);
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(Db::scalar(db(), "select count(*) from anormal where codigo = '014'").toInt(), 0);
    }

    // Text typed over a list stays text: the list keeps its items and the run
    // takes every event of the period.
    void typedTextIsNeverAddedToTheLists_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::newRow("unknown code") << "99";
        QTest::newRow("words") << "faxina";
    }
    void typedTextIsNeverAddedToTheLists()
    {
        QFETCH(QString, digitado);
        eventos();
        FakeClock clock(t(15));
        TfmRelAnormal dialog(db());
        // Typing into a list and pressing Return must not add an item or change the count.
        for (QComboBox *c : {dialog.ui->combExcecoes, dialog.ui->combRegOp}) {
            const int itens = c->count();
            c->lineEdit()->clear();
            QTest::keyClicks(c->lineEdit(), digitado);
            QTest::keyClick(c->lineEdit(), Qt::Key_Return);
            QCOMPARE(c->count(), itens);
            QCOMPARE(c->findText(digitado), -1);
        }
        ScriptedDialogs dialogs;
        QString texto;
        whenModal<ReportPreview>([&](ReportPreview *p) {
            texto = p->document().pageText(0);
            p->ui->closeButton->click();
        });
        dialog.ActOKExecute();
        QVERIFY_DIALOGS(dialogs);
        // The run took all events, of types A, O and E, as it does when nothing was chosen from
        // the lists.
        for (const char *evento : {"Tempo arrumando esgotado 101", "Relatório mensal Abril/2026", "Cadastro alterado"})
            QVERIFY2(texto.contains(QString::fromUtf8(evento)), evento);
    }

    void aBadDateStopsWithoutLog()
    {
        eventos();
        ScriptedDialogs dialogs;
        TfmRelAnormal dialog(db());
        // 31 February is not a date, and the message shows the text with seconds appended. The run
        // stops before logging.
        dialog.ui->edFim->setText("31/02/2026 10:00");
        dialogs.expect("'31/02/2026 10:00:00' não é uma data e hora válida");
        dialog.ActOKExecute();
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(Db::scalar(db(), "select count(*) from anormal where codigo = '014' and tipo = 'O' "
                                  "and descricao like 'Relatório%'").toInt(), 0);
    }
};

QTEST_MAIN(TestRelAnormalq)
#include "tst_fmrelanormalq.moc"
