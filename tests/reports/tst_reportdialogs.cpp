/*
 * Tests the date and period prompt dialogs shown before reports, the room search they open, and
 * the prompt loop that reruns a report for each confirmed period. initTestCase points MOTEL_HOME
 * at a temporary folder, writes the settings there, logs in as the administration program and adds
 * two rooms. The data module it gets back lives in m_dm until cleanupTestCase, because the room
 * search runs on its connection. Modal windows are answered by a ModalDriver, a 20 ms timer that
 * hands the active modal widget to a callback until the callback returns true. FakeClock sets the
 * current time so the dialogs' starting values are known.
 */
#include "apptitle.h"
#include "dados.h"
#include "database.h"
#include "fakeclock.h"
#include "fmdata.h"
#include "fmperiodo.h"
#include "fpesquisa.h"
#include "loggedin.h"
#include "reportform.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "showntitle.h"
#include "testdb.h"
#include "ui_fmdata.h"
#include "ui_fmperiodo.h"
#include "ui_fpesquisa.h"
#include "ui_reportpreview.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Reports;

namespace {

// Acts on whatever modal window is up, every 20 ms, until `act` says it is done.
class ModalDriver : public QObject {
public:
    // The timer is a member, so destroying the driver ends the polling; a callback that returns
    // false keeps it going, which lets one driver answer several windows in turn.
    explicit ModalDriver(std::function<bool(QWidget *)> act) : m_act(std::move(act))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *w = QApplication::activeModalWidget();
            // Only a visible modal widget is passed on; between windows activeModalWidget can be
            // null and the tick does nothing.
            if (w && w->isVisible() && m_act(w))
                m_timer.stop();
        });
        m_timer.start(20);
    }

private:
    std::function<bool(QWidget *)> m_act;
    QTimer m_timer;
};

} // namespace

class TestReportDialogs : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TdmDados> m_dm; // the room search runs on the data module's connection

    // Answers the room search: the row holding `typed`, or a cancel when empty.
    std::unique_ptr<ModalDriver> answerSearch(const QString &typed, Pesquisa *asked = nullptr)
    {
        // The Pesquisa behind `asked` must outlive the answer; the tests scope each driver to one
        // click, so it does.
        return std::make_unique<ModalDriver>([typed, asked](QWidget *w) {
            // Any other window returns false, so polling goes on until the search itself comes up.
            auto *f = qobject_cast<TfPesquisa *>(w);
            if (!f)
                return false;
            // Records what the dialog asked the search for, so a test can compare table, titles,
            // fields, join and condition.
            if (asked)
                *asked = Pesquisa{f->ui->Label1->text(), f->TabelaPesquisa, f->TitulosPesquisa, f->CamposPesquisa,
                                  f->TabelaJoin, f->CampoJoin, f->CondicaoExtra, f->LimitePesquisa};
            if (typed.isEmpty()) {
                f->reject();
            } else {
                // Types the text, runs the search and confirms the current row, which the tests
                // expect to be the matching room.
                f->ui->EdtIncremental->setText(typed);
                f->ExecutaPesquisa();
                f->confirma();
            }
            // True in either branch, so each driver answers a single search and stops.
            return true;
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        AppTitle::set(QStringLiteral("Administração"));
        // The application home becomes the temporary folder, so the sistema.ini written below is
        // the one read at login.
        qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
        m_db = std::make_unique<TestDb>("reportdialogs");
        m_db->writeSettings(m_home.filePath("sistema.ini"));
        // Kept alive until cleanupTestCase: the room search in the period dialog runs on this
        // module's connection.
        m_dm = loggedIn(Login::Program::Administracao);
        Db::exec(m_db->db(), "insert into aptos (numero, descricao, porta) values "
                             "('12', 'Suíte master', 3), ('5', 'Standard', 5)");
        Db::commit(m_db->db());
    }

    // Releases the data module at the end of the run, before the class and its test database are
    // destroyed.
    void cleanupTestCase() { m_dm.reset(); }

    void dataStartsTodayAndEnterConfirms()
    {
        // Today is set to 14 March 2026, so the dialog's starting date is known.
        FakeClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
        TfmData dlg;
        QCOMPARE(shownTitle(&dlg), QStringLiteral("Administração"));
        QCOMPARE(dlg.ui->Label2->text(), QStringLiteral("Data"));
        QCOMPARE(dlg.ui->Label1->text(), QStringLiteral("Informe a data"));
        QCOMPARE(dlg.date(), QDate(2026, 3, 14));
        QCOMPARE(dlg.ui->edData->calendarWidget()->firstDayOfWeek(), Qt::Sunday);
        dlg.show();
        // Return in the date edit must accept the dialog by itself, with no click on OK.
        QTest::keyClick(dlg.ui->edData, Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    // A typed day the month does not have is never kept: the edit holds the
    // month's last day, and that is what the report gets.
    void dataKeepsOnlyRealDays_data()
    {
        // Each row types day, month and year digits in one go from the day section; kept is the
        // date the dialog must end with.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("kept");
        QTest::newRow("a real day") << "25122026" << QDate(2026, 12, 25);
        // 31 February becomes 28 February 2026, the month's last day, since 2026 is not a leap
        // year.
        QTest::newRow("31 February") << "31022026" << QDate(2026, 2, 28);
        QTest::newRow("29 February of a common year") << "29022026" << QDate(2026, 2, 28);
        QTest::newRow("31 April") << "31042026" << QDate(2026, 4, 30);
    }
    void dataKeepsOnlyRealDays()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, kept);
        FakeClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
        TfmData dlg;
        dlg.show();
        // The window must be active and the day section selected for keyClicks to type into the
        // sections from the day on.
        QApplication::setActiveWindow(&dlg);
        dlg.ui->edData->setFocus();
        dlg.ui->edData->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(dlg.ui->edData, typed);
        QTest::keyClick(dlg.ui->edData, Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.date(), kept);
        // The shown text must hold the kept date too, not only date().
        QCOMPARE(dlg.ui->edData->text(), kept.toString(QStringLiteral("dd/MM/yyyy")));
    }

    void periodoStartsAtTheCurrentMinute()
    {
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(22, 7, 45)));
        TfmPeriodo dlg;
        QCOMPARE(shownTitle(&dlg), QStringLiteral("Administração"));
        QCOMPARE(dlg.ui->Label2->text(), QStringLiteral("Período"));
        // 22:07:45 shows as 22:07: the edits hold minutes and the seconds are dropped, in both
        // start and end.
        QCOMPARE(dlg.ui->edInicio->text(), QStringLiteral("01/05/2026 22:07"));
        QCOMPARE(dlg.ui->edFim->text(), QStringLiteral("01/05/2026 22:07"));
        // The room group starts hidden; showRoom reveals it and the dialog grows to 270 pixels
        // high to hold it.
        QVERIFY(dlg.ui->GroupBox1->isHidden());
        QCOMPARE(dlg.ui->GroupBox1->title(), QStringLiteral("Unidade habitacional"));
        QCOMPARE(dlg.ui->edQuarto->toolTip(), QStringLiteral("Duplo clique para limpar o campo"));
        dlg.showRoom();
        QVERIFY(!dlg.ui->GroupBox1->isHidden());
        QCOMPARE(dlg.height(), 270);
    }

    void readDateTimeTakesOnlyRealMoments_data()
    {
        // Each row pairs an edit text with the moment readDateTime must return; an invalid
        // QDateTime marks a text it must refuse.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("plain") << "01/05/2026 22:07" << QDateTime(QDate(2026, 5, 1), QTime(22, 7));
        // A space after a one-digit day or month is accepted, while a blank or half-filled hour,
        // minute or year is not.
        QTest::newRow("short day and month") << "1 /5 /2026 08:00" << QDateTime(QDate(2026, 5, 1), QTime(8, 0));
        // Days and hours out of range are refused, not rolled over into the next month or day.
        QTest::newRow("31 February") << "31/02/2026 10:00" << QDateTime();
        QTest::newRow("hour 24") << "01/05/2026 24:00" << QDateTime();
        QTest::newRow("minute 60") << "01/05/2026 10:60" << QDateTime();
        QTest::newRow("blank time") << "01/05/2026   :  " << QDateTime();
        QTest::newRow("one-digit hour") << "01/05/2026 1_:05" << QDateTime();
        QTest::newRow("one-digit minute") << "01/05/2026 10:5_" << QDateTime();
        QTest::newRow("two-digit year") << "01/05/26__ 10:05" << QDateTime();
        QTest::newRow("blank") << "__/__/____ __:__" << QDateTime();
    }

    void readDateTimeTakesOnlyRealMoments()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QCOMPARE(TfmPeriodo::readDateTime(text), expected);
    }

    void okRefusesAnUnreadableStartOrEnd_data()
    {
        // Each row gives the start and end texts and the objectName of the edit that must hold the
        // focus after the refusal.
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("focus");
        QTest::newRow("start not a date") << "31/02/2026 10:00" << "01/05/2026 10:00" << "edInicio";
        QTest::newRow("start empty") << "" << "01/05/2026 10:00" << "edInicio";
        QTest::newRow("end not a time") << "01/05/2026 10:00" << "01/05/2026 25:00" << "edFim";
        QTest::newRow("end half typed") << "01/05/2026 10:00" << "01/05/20" << "edFim";
    }

    void okRefusesAnUnreadableStartOrEnd()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, focus);
        TfmPeriodo dlg;
        dlg.ui->edInicio->setText(inicio);
        dlg.ui->edFim->setText(fim);
        ScriptedDialogs dialogs;
        // The error text is scripted as expected; QVERIFY_DIALOGS then checks the messages shown
        // against it.
        dialogs.expect(QStringLiteral("Data/Hora inválida!"));
        dlg.ui->buOK->click();
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(dialogs.shown.value(0).kind, Dialogs::Error);
        // A refused OK leaves the dialog not accepted and moves focus to the edit that could not
        // be read.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // With no focus widget the name compares as an empty string, which no row expects.
        QCOMPARE(dlg.focusWidget() ? dlg.focusWidget()->objectName() : QString(), focus);
    }

    // There is no order check: an end before the start is accepted, and both moments come back as
    // typed.
    void anEndBeforeTheStartIsAccepted()
    {
        TfmPeriodo dlg;
        dlg.ui->edInicio->setText(QStringLiteral("10/05/2026 12:00"));
        dlg.ui->edFim->setText(QStringLiteral("01/05/2026 08:30"));
        ScriptedDialogs dialogs;
        dlg.ui->buOK->click();
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.periodStart(), QDateTime(QDate(2026, 5, 10), QTime(12, 0)));
        QCOMPARE(dlg.periodEnd(), QDateTime(QDate(2026, 5, 1), QTime(8, 30)));
    }

    void roomComesFromTheSearchAndCancellingKeepsIt()
    {
        TfmPeriodo dlg;
        dlg.showRoom();
        // Filled by the driver with what the dialog asked the search for.
        Pesquisa asked;
        {
            // The driver dies at the end of this block, so it cannot answer the second search
            // below.
            auto driver = answerSearch(QStringLiteral("Suíte"), &asked);
            dlg.ui->btQuarto->click();
        }
        QCOMPARE(asked.tabela, QStringLiteral("aptos"));
        QCOMPARE(asked.titulo, QStringLiteral("Pesquisa de Apartamentos"));
        QCOMPARE(asked.titulos, (QStringList{"Nº", "Descricao", "Porta"}));
        // The search reads codigo as a fourth field beyond the three titled columns.
        QCOMPARE(asked.campos, (QStringList{"numero", "descricao", "porta", "codigo"}));
        QVERIFY(asked.tabelaJoin.isEmpty() && asked.condicao.isEmpty());
        // Typing 'Suíte' picks room 12; the edit shows its number and description joined by ' - '.
        QCOMPARE(dlg.NumeroQuarto, QStringLiteral("12"));
        QCOMPARE(dlg.ui->edQuarto->text(), QStringLiteral("12 - Suíte master"));

        // An empty text makes the driver cancel the search, and the room chosen before stays.
        auto driver = answerSearch(QString());
        dlg.ui->btQuarto->click();
        QCOMPARE(dlg.NumeroQuarto, QStringLiteral("12"));
        QCOMPARE(dlg.ui->edQuarto->text(), QStringLiteral("12 - Suíte master"));
    }

    void deleteOrDoubleClickClearsTheRoom_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Delete") << false;
        QTest::newRow("double click") << true;
    }

    void deleteOrDoubleClickClearsTheRoom()
    {
        QFETCH(bool, doubleClick);
        TfmPeriodo dlg;
        dlg.showRoom();
        // Shown so the mouse and key events reach edQuarto.
        dlg.show();
        {
            auto driver = answerSearch(QStringLiteral("Standard"));
            dlg.ui->btQuarto->click();
        }
        QCOMPARE(dlg.NumeroQuarto, QStringLiteral("5"));
        if (doubleClick)
            QTest::mouseDClick(dlg.ui->edQuarto, Qt::LeftButton);
        else
            QTest::keyClick(dlg.ui->edQuarto, Qt::Key_Delete);
        // Either way both the number and the shown text are cleared.
        QVERIFY(dlg.NumeroQuarto.isEmpty());
        QVERIFY(dlg.ui->edQuarto->text().isEmpty());
    }

    // Two turns of one prompt loop over holidays of different periods: each
    // report shows its own total and the dialog keeps what was typed.
    void promptLoopRunsEachTurnWithItsOwnTotals()
    {
        QSqlDatabase db = m_db->db();
        m_db->truncate({"feriados"});
        // 120 holidays, one a day from 1 January 2025 to 30 April 2025; the first period takes all
        // of them, the second only 1 and 2 February.
        for (int i = 0; i < 120; ++i)
            Db::exec(db, "insert into feriados (dia, descricao) values (:d, :t)",
                     {{"d", QDate(2025, 1, 1).addDays(i)}, {"t", QStringLiteral("Dia %1").arg(i + 1)}});
        Db::commit(db);

        // Start and end texts in pairs: turn 0 uses entries 0 and 1, turn 1 entries 2 and 3.
        const QStringList periods{"01/01/2025 00:00", "30/04/2025 23:59", "01/02/2025 00:00", "02/02/2025 23:59"};
        int turn = 0;
        QStringList seenAtStart, footers;
        QList<int> totals;

        // One driver answers every window of the loop: the period dialog three times and the
        // preview after each of the two reports.
        ModalDriver driver([&](QWidget *w) {
            if (auto *dlg = qobject_cast<TfmPeriodo *>(w)) {
                seenAtStart << dlg->ui->edInicio->text();
                // The third showing ends the loop with Cancelar, so only two reports run.
                if (turn == 2) {
                    dlg->ui->buCancelar->click();
                    return true;
                }
                dlg->ui->edInicio->setText(periods[turn * 2]);
                dlg->ui->edFim->setText(periods[turn * 2 + 1]);
                ++turn;
                dlg->ui->buOK->click();
            } else if (auto *preview = qobject_cast<ReportPreview *>(w)) {
                // The page count goes into the footers once the last page is laid out.
                if (preview->preparing())
                    return false;
                // Keeps the first page's line holding 'Página:', the page number out of the run's
                // total.
                footers << preview->document().pageText(0).split('\n').filter("Página:").value(0);
                preview->ui->closeButton->click();
            }
            // Always false, so the timer keeps polling for the next window of the loop.
            return false;
        });

        // The first showing of the dialog starts at 01/05/2026 22:00.
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(22, 0)));
        TfmPeriodo dlg;
        dlg.ui->Label2->setText(QStringLiteral("Feriados do período"));
        // The body runs once for each period accepted with OK; cancelling the dialog ends the
        // loop.
        promptLoop(dlg, [&] {
            ReportForm form(QStringLiteral("Feriados"), QPageSize::Letter, QPageLayout::Portrait, {});
            form.qrPeriodo.text = QStringLiteral("Período: %1 a %2").arg(dlg.ui->edInicio->text(), dlg.ui->edFim->text());
            // The parameters are read through the lambda when the query runs, so each turn queries
            // with the period confirmed in that turn.
            SqlSource rows(db, "select * from feriados where dia between :i and :f order by dia",
                           [&] { return QVariantMap{{"i", dlg.periodStart()}, {"f", dlg.periodEnd()}}; });
            Band &detail = form.addDetail("DetailBand1", rows);
            detail.field("qrDescricao", [&] { return rows.value("descricao").toString(); }, QRectF(0, 0, 50, 4));
            // Previews modally over dlg; the total is read from TotalPaginas right after.
            run(form.QuickRep1, &dlg);
            totals << TotalPaginas;
        });

        QCOMPARE(turn, 2);
        // Each new showing keeps the start typed in the turn before: the clock's time first, then
        // each turn's start.
        QCOMPARE(seenAtStart, (QStringList{"01/05/2026 22:00", periods[0], periods[2]}));
        QCOMPARE(totals.size(), 2);
        // All 120 rows need at least two pages, while the two February rows fit on one.
        QVERIFY(totals[0] >= 2);
        QCOMPARE(totals[1], 1);
        // Each footer carries the total of its own run, not the one before.
        QCOMPARE(footers, (QStringList{QStringLiteral("Página: 1/%1").arg(totals[0]), "Página: 1/1"}));
        // Emptied again so later tests find no holidays.
        m_db->truncate({"feriados"});
    }
};

QTEST_MAIN(TestReportDialogs)
#include "tst_reportdialogs.moc"
