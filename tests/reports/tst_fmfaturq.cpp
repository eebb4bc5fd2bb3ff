/*
 * Tests Gerencial::somaSemana, which returns one row of sums per business day. It also tests the
 * weekly, billing and monthly reports built on those sums, the schema upgrade that restores the
 * procedure and indexes, and the checks on year and closing hour. initTestCase points MOTEL_HOME
 * at a temporary home, writes the test database's settings there and logs in as GERENTE, so the
 * monthly report can log through the data module. Each test that reads movements first calls
 * limpa(), and FakeClock fixes the issue date printed in the footers.
 */
#include "dados.h"
#include "database.h"
#include "fakeclock.h"
#include "fmfatur.h"
#include "fmfaturq.h"
#include "fmrelmensal.h"
#include "fmrelmensalq.h"
#include "fmrelsemanaq.h"
#include "loggedin.h"
#include "modal.h"
#include "movimento.h"
#include "pdftext.h"
#include "reportpreview.h"
#include "schema.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "ui_fmmesano.h"
#include "ui_reportpreview.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Reports;

// spSomasemana and the reports over it (weekly, billing), and the monthly report.
class TestRelFaturq : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Declared before m_dm, so when the object is destroyed the database outlives the data module.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TdmDados> m_dm; // the monthly report logs through the data module
    // The header and footer text the forms print, for example "Versão: 2.1.57" on the last line.
    const HeaderData header{QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"), QStringLiteral("2.1.57")};

    // Queries go through the data module's connection, the one the logged-in session and the
    // monthly log use.
    QSqlDatabase db() const { return m_dm->ConexaoBD(); }
    static QDateTime t(int y, int m, int d, int h, int min = 0, int s = 0)
    {
        return QDateTime(QDate(y, m, d), QTime(h, min, s));
    }
    // Each test sees only its own rows, and with closing hour 6 a business day runs from 06:00 to
    // 06:00 the next morning. The commit makes this state visible to other connections too.
    void limpa()
    {
        for (const char *tb : {"movaptos", "movsocon", "movest", "tbdespesa", "anormal"})
            Db::exec(db(), QStringLiteral("delete from %1").arg(tb));
        Movimento::horaEncerraDia(db(), "6");
        Db::commit(db());
    }
    // Writes the report as a PDF in the temporary home and reads it back as text lines, so the
    // checks see what would be printed.
    QStringList pdf(const Report &r, const QString &name)
    {
        const QString path = m_home.filePath(name);
        r.document().writePdf(path);
        return PdfText::lines(PdfText::text(path));
    }

private slots:
    // The settings file goes into the home that MOTEL_HOME names, and it is written before
    // loggedIn opens the data module.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
        m_db = std::make_unique<TestDb>("relfaturq");
        m_db->writeSettings(m_home.filePath("sistema.ini"));
        m_dm = loggedIn(Login::Program::Administracao, "GERENTE");
        // The printed header comes from parametr, so this makes it match `header`.
        Db::exec(db(), "update parametr set nome_empresa = 'Motel Lua Azul', CIDADE = 'Campinas - SP'");
        Db::commit(db());
    }
    void cleanupTestCase() { m_dm.reset(); }

    // One row per day, empty days too, over a month's end; a day starts at the
    // closing hour, so a stay closed at 06:00 sharp opens its day.
    void theProcedureGivesEveryDayOnce()
    {
        limpa();
        using E = Movimento::Estadia;
        // With closing hour 6, this stay at 06:00 sharp belongs to 31/01, while the next one at
        // 05:59:59 still belongs to 30/01.
        Movimento::estadia(db(), E{.saida = t(2026, 1, 31, 6), .total = 12345.67});
        Movimento::estadia(db(), E{.saida = t(2026, 1, 31, 5, 59, 59), .total = 10});
        Movimento::estadia(db(), E{.saida = t(2026, 2, 1, 10), .total = 0.1});
        Movimento::estadia(db(), E{.saida = t(2026, 2, 4, 6), .total = 99}); // the day after the period
        Movimento::venda(db(), t(2026, 2, 2, 7), 3.3);
        Db::commit(db());

        // The range from 30/01 00:00 to 04/02 00:00 gives five days, 30/01 to 03/02. The stay
        // closed on 04/02 is left out because the end day is excluded.
        const QList<Gerencial::Dia> dias = Gerencial::somaSemana(db(), t(2026, 1, 30, 0), t(2026, 2, 4, 0));
        QStringList got;
        for (const Gerencial::Dia &d : dias)
            got << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                       .arg(Formats::data(d.dia), d.diaDaSemana)
                       .arg(d.qtdUsuario)
                       .arg(d.totalAcumulado)
                       .arg(Formats::numero(d.valorHospe), Formats::numero(d.totalSoConsumo),
                            Formats::numero(d.totalDia), Formats::numero(d.totalAcumulado1));
        // The columns are: date, weekday, stays of the day, running stay count, lodging, counter
        // sales, day total and running total. For example, 10 + 12345.67 = 12355.67, then + 0.10 =
        // 12355.77, then + 3.30 from the sale = 12359.07. A day with no rows repeats the running
        // values.
        QCOMPARE(got, (QStringList{"30/01/2026 Sexta 1 1 10,00 0,00 10,00 10,00",
                                   "31/01/2026 Sábado 1 2 12345,67 0,00 12345,67 12355,67",
                                   "01/02/2026 Domingo 1 3 0,10 0,00 0,10 12355,77",
                                   "02/02/2026 Segunda 0 3 0,00 3,30 3,30 12359,07",
                                   "03/02/2026 Terça 0 3 0,00 0,00 0,00 12359,07"}));
        // The connection stays usable after the call.
        QCOMPARE(Db::scalar(db(), "select 1").toInt(), 1);
        // A range whose start equals its end gives no days.
        QVERIFY(Gerencial::somaSemana(db(), t(2026, 2, 4, 0), t(2026, 2, 4, 0)).isEmpty());
    }

    // A range past the server's recursion limit (1 001) keeps every day, and the
    // session's limit is as it was.
    void aLongRangeKeepsEveryDay()
    {
        limpa();
        Movimento::estadia(db(), Movimento::Estadia{.saida = t(2023, 1, 1, 12), .total = 10});
        Movimento::estadia(db(), Movimento::Estadia{.saida = t(2026, 4, 14, 12), .total = 20});
        Db::commit(db());
        // Read before the call, so that afterwards the test can check the procedure put the
        // session limit back.
        const int limite = Db::scalar(db(), "select @@session.max_recursive_iterations").toInt();
        // 365 + 366 + 365 days, then 31 + 28 + 31 + 14 in 2026, makes 1200 days. The last day has
        // the second stay, so the running count is 2 and the running total is 10 + 20 = 30.00.
        const QList<Gerencial::Dia> dias = Gerencial::somaSemana(db(), t(2023, 1, 1, 0), t(2026, 4, 15, 0));
        QCOMPARE(dias.size(), 1200);
        QCOMPARE(dias.last().dia, QDate(2026, 4, 14));
        QCOMPARE(dias.last().qtdUsuario, 1);
        QCOMPARE(dias.last().totalAcumulado, 2);
        QCOMPARE(dias.last().totalAcumulado1, Dinheiro::centavos(3000));
        QCOMPARE(Db::scalar(db(), "select @@session.max_recursive_iterations").toInt(), limite);
    }

    // An older database gets the procedure and the indexes of the period queries.
    void theUpgradeRestoresTheProcedureAndIndexes()
    {
        // A procedure of an older database stops at the recursion limit.
        Db::exec(db(), "drop procedure spSomasemana");
        // A procedure that returns no rows, so the row count below can only be right if the
        // upgrade replaced it.
        Db::exec(db(), "create procedure spSomasemana(in dini datetime, in dfim datetime) "
                       "select 1 from dual where 0 = 1");
        Schema::upgrade(db());
        QCOMPARE(Gerencial::somaSemana(db(), t(2023, 1, 1, 0), t(2026, 4, 15, 0)).size(), 1200);
        Db::exec(db(), "drop procedure spSomasemana");
        // With the procedure and four indexes gone, the upgrade is run twice, so a run on an
        // already upgraded database must not fail.
        Db::exec(db(), "alter table movsocon drop index datahora_e");
        Db::exec(db(), "alter table movest drop index numero_datahora_e");
        Db::exec(db(), "alter table movest drop index if exists datahora_e");
        Db::exec(db(), "alter table logportas drop index if exists abreconta");
        Schema::upgrade(db());
        Schema::upgrade(db());
        // 01/02 00:00 to 03/02 00:00 gives the two days 01/02 and 02/02.
        QCOMPARE(Gerencial::somaSemana(db(), t(2026, 2, 1, 0), t(2026, 2, 3, 0)).size(), 2);
        // seq_in_index = 1 keeps one row per index, by its first column, so the list below names
        // each index once.
        QSqlQuery q = Db::exec(db(), "select concat(table_name, '.', index_name) from information_schema.statistics "
                                     "where table_schema = database() and table_name in ('movsocon', 'movest', "
                                     "'tbdespesa', 'logportas') and seq_in_index = 1 order by 1");
        QStringList indices;
        while (q.next())
            indices << q.value(0).toString();
        QCOMPARE(indices, (QStringList{"logportas.aberturaporta", "logportas.abreconta", "logportas.contador",
                                       "logportas.localacesso_aberturaporta", "movest.datahora_e",
                                       "movest.numero_datahora_e", "movsocon.datahora_e", "tbdespesa.datavencimento",
                                       "tbdespesa.PRIMARY"}));
    }

    // Monday 04/05/2026 starts the week, which runs to Sunday 10/05. Only the stay on 04/05 and
    // the sale on 06/05 fall in it.
    void theWeekPrintsSevenDaysAndTheirSums()
    {
        limpa();
        Movimento::estadia(db(), Movimento::Estadia{.saida = t(2026, 5, 4, 22), .total = 1234.5});
        Movimento::venda(db(), t(2026, 5, 6, 12), 7.25);
        Db::commit(db());
        FakeClock clock(t(2026, 5, 11, 9));
        TfmRelSemanaq form(db(), header);
        form.periodo(QDate(2026, 5, 4));
        // One page, which matches the "Página: 1/1" in the footer.
        QCOMPARE(form.QuickRep1.prepare(), 1);
        QCOMPARE(form.QuickRep1.rows("DetailBand1")[1].color, QColor(Qt::white));
        // The day rows print amounts with a thousands dot, but the TOTAL line prints them without
        // it, as "R$ 1234,50".
        QCOMPARE(pdf(form.QuickRep1, "semana.pdf"),
                 (QStringList{"Semanal", "Motel Lua Azul", "Campinas - SP",
                              "Dia da Semana Usuários Uso + Consumo Só Consumo Total",
                              "Segunda 04/05/2026 1 R$ 1.234,50 R$ 0,00 R$ 1.234,50",
                              "Terça 05/05/2026 0 R$ 0,00 R$ 0,00 R$ 0,00",
                              "Quarta 06/05/2026 0 R$ 0,00 R$ 7,25 R$ 7,25",
                              "Quinta 07/05/2026 0 R$ 0,00 R$ 0,00 R$ 0,00",
                              "Sexta 08/05/2026 0 R$ 0,00 R$ 0,00 R$ 0,00",
                              "Sábado 09/05/2026 0 R$ 0,00 R$ 0,00 R$ 0,00",
                              "Domingo 10/05/2026 0 R$ 0,00 R$ 0,00 R$ 0,00",
                              "TOTAL 1 R$ 1234,50 R$ 7,25 R$ 1241,75",
                              "Versão: 2.1.57 Página: 1/1", "Emissão: 11/05/2026 09:00:00"}));
    }

    void billingOfDecemberRunsToNewYear()
    {
        limpa();
        // With closing hour 6, the stay closed at 05:00 on 01/01/2027 still belongs to 31/12. So
        // December has 2 couples and R$ 100,00 on its last day, and the period reaches into the
        // new year.
        Movimento::estadia(db(), Movimento::Estadia{.saida = t(2026, 12, 31, 23), .total = 80});
        Movimento::estadia(db(), Movimento::Estadia{.saida = t(2027, 1, 1, 5), .total = 20});
        Db::commit(db());
        FakeClock clock(t(2027, 1, 2, 9));
        TfmFaturq form(db(), header);
        form.periodo(12, 2026);
        form.QuickRep1.prepare();
        // One row per day of December, including the days with no stays.
        QCOMPARE(form.qyRelatorio.dias.size(), 31);
        const QStringList text = pdf(form.QuickRep1, "fatur.pdf");
        QCOMPARE(text.mid(0, 5), (QStringList{"Faturamento Dez/2026", "Motel Lua Azul", "Campinas - SP",
                                              "Nº de Casais", "Data Dia Semana Nº de Casais no dia Valor no dia Valor acumulado"}));
        QVERIFY(text.contains("acumulado"));
        QVERIFY(text.contains("01/12/2026 Terça 0 0 R$ 0,00 R$ 0,00"));
        QVERIFY(text.contains("31/12/2026 Quinta 2 2 R$ 100,00 R$ 100,00"));
        QCOMPARE(form.QuickRep1.rows("DetailBand1").last().color, QColor(Qt::white));
    }

    void theMonthlyReportSumsAndLogs()
    {
        limpa();
        using E = Movimento::Estadia;
        // Both stays close at 06:00 sharp, so they fall in March's period, which runs from 01/03
        // 06:00 to 01/04 06:00.
        Movimento::estadia(db(), E{.saida = t(2026, 3, 1, 6), .total = 1100, .hospedagem = 1000, .consumo = 150,
                                   .desconto = 50, .fiado = 30});
        Movimento::estadia(db(), E{.saida = t(2026, 3, 20, 6), .total = 200.01, .hospedagem = 200.01});
        Movimento::venda(db(), t(2026, 3, 5, 1), 10);
        // Only the paid March expense counts: 300. The unpaid 7 and the April 5 are left out.
        Db::exec(db(), "insert into tbdespesa (valor, quitada, datavencimento) values (300, 'S', '2026-03-01'), "
                       "(7, 'N', '2026-03-02'), (5, 'S', '2026-04-01')");
        Db::commit(db());
        FakeClock clock(t(2026, 4, 2, 9));

        ScriptedDialogs dialogs;
        TfmRelMensal dialog(db());
        // With the clock on 02/04/2026, the dialog starts on April 2026. Index 2 then picks March.
        QCOMPARE(dialog.ui->ComboBox1->currentText(), QStringLiteral("Abril"));
        QCOMPARE(dialog.ui->edAno->text(), QStringLiteral("2026"));
        dialog.ui->ComboBox1->setCurrentIndex(2);
        QStringList shown;
        whenModal<ReportPreview>([&](ReportPreview *p) {
            shown = p->document().pageText(0).split('\n');
            p->ui->closeButton->click();
        });
        dialog.ActOKExecute();
        QVERIFY_DIALOGS(dialogs);
        // Uso is 1000 + 200.01 = 1200.01. Consumo Geral is 150 + the sale's 10 = 160. Total is
        // 1200.01 + 160 − 50 = 1310.01, with fiado not taken off. Líquido is 1310.01 − 300 =
        // 1010.01. The average is 1310.01 / 2 = 655.005, shown as 655,01.
        const QStringList expected{"Mensal", "Motel Lua Azul", "Campinas - SP", "Mês/ano: 03/2026",
                                   "Período: 01/03/2026 06:00 a 01/04/2026 06:00",
                                   "Nr  Usuários", "0002", "Uso", "1.200,01", "Desconto", "50,00",
                                   "Consumo Geral", "160,00", "Fiado", "30,00", "Total", "1.310,01",
                                   "Despesas", "300,00", "Líquido", "1.010,01", "Média por Usuário: 655,01"};
        for (const QString &s : expected)
            QVERIFY2(shown.contains(s), qPrintable(s));
        // The log row is read through the second connection, so it must be visible outside the
        // report's own connection.
        QCOMPARE(Db::scalar(m_db->second(), "select concat(codigo, tipo, operador, ' ', descricao) from anormal")
                     .toString(),
                 QStringLiteral("009OGERENTE Relatório mensal Março/2026"));
    }

    // Without stays the average is lodging + consumption − discount undivided.
    void aMonthWithoutStays()
    {
        limpa();
        Movimento::venda(db(), t(2026, 6, 10, 12), 42.5);
        Db::commit(db());
        // A sale of 42.50 with no stays gives 0 users, and the average of 4250 cents is left
        // undivided.
        const Mensal m = Mensal::calcula(db(), 6, 2026, 6);
        QCOMPARE(m.usuarios, 0);
        QCOMPARE(m.media(), Dinheiro::centavos(4250));
        TfmRelMensalq form(m, header);
        QCOMPARE(form.QuickRep1.prepare(), 1);
        // The user count is printed with four digits, as "0002" is in the monthly test.
        QVERIFY(form.QuickRep1.document().pageText(0).split('\n').contains("0000"));
    }

    // The year takes all four digits: "26" is no year 0026.
    void theYearNeedsFourDigits_data()
    {
        QTest::addColumn<QString>("ano");
        QTest::newRow("two digits") << "26";
        QTest::newRow("three digits") << "202";
    }
    void theYearNeedsFourDigits()
    {
        QFETCH(QString, ano);
        ScriptedDialogs dialogs;
        // Closes any preview that opens, so a year that got through would not block the test.
        ModalWatch<ReportPreview> fecha([](ReportPreview *p) { p->close(); });
        TfmFatur fatur(db());
        fatur.ui->edAno->setText(ano);
        // The field's validator already rejects the text, and the OK action shows the message
        // instead of running.
        QVERIFY(!fatur.ui->edAno->hasAcceptableInput());
        dialogs.expect(QStringLiteral("'%1' não é um ano válido").arg(ano));
        fatur.ActOKExecute();
        QVERIFY_DIALOGS(dialogs);
    }

    void aBadYearOrClosingHourStopsTheRun()
    {
        ScriptedDialogs dialogs;
        TfmFatur fatur(db());
        // An empty year is rejected with its text quoted as ''.
        fatur.ui->edAno->setText("");
        dialogs.expect("'' não é um ano válido");
        fatur.ActOKExecute();
        // A closing hour that is not a number stops the monthly run before anything is logged, so
        // anormal stays empty. theMonthWithoutStays emptied it earlier in the run.
        Movimento::horaEncerraDia(db(), "x");
        Db::commit(db());
        TfmRelMensal mensal(db());
        dialogs.expect("'x' não é um valor inteiro válido");
        mensal.ActOKExecute();
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(Db::scalar(db(), "select count(*) from anormal").toInt(), 0);
    }
};

QTEST_MAIN(TestRelFaturq)
#include "tst_fmfaturq.moc"
