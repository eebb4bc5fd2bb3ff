/*
 * Tests the holidays list. holidays() replaces the whole feriados table before each test, and the
 * report is then checked for date order, page size, paging over many pages and the executa
 * launcher. The launcher opens a modal preview and stores the page count in the global
 * TotalPaginas, so the last test must close that preview from a timer.
 */
#include "database.h"
#include "fakeclock.h"
#include "pdftext.h"
#include "fmrelferiadoq.h"
#include "reportpreview.h"
#include "testdb.h"
#include "ui_reportpreview.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Reports;

// The holidays list over the real database, from the rows to the PDF.
class TestRelFeriadoQ : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    QTemporaryDir m_dir;
    const HeaderData header{QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"), QStringLiteral("2.1.57")};

    void holidays(const QList<std::pair<QDate, QString>> &rows)
    {
        m_db->truncate({"feriados"});
        for (const auto &[day, text] : rows)
            Db::exec(m_db->db(), "insert into feriados (dia, descricao) values (:d, :t)", {{"d", day}, {"t", text}});
        Db::commit(m_db->db());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<TestDb>("relferiadoq");
    }

    void listsTheHolidaysByDay()
    {
        // The holidays are inserted out of order; the report lists them by date.
        holidays({{QDate(2026, 12, 25), QStringLiteral("Natal")},
                  {QDate(2026, 1, 1), QStringLiteral("Confraternização Universal")},
                  {QDate(2026, 9, 7), QStringLiteral("Independência")}});
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(22, 0)));
        TfmRelFeriadoQ form(m_db->db(), header);
        QCOMPARE(form.QuickRep1.prepare(), 1);
        QStringList printed;
        for (const Report::Row &r : form.QuickRep1.rows("DetailBand1"))
            printed << r.value("qrDia") + " " + r.value("qrDescricao");
        QCOMPARE(printed, (QStringList{"01/01/2026 Confraternização Universal", "07/09/2026 Independência",
                                       "25/12/2026 Natal"}));
        // This report defaults to its own report file format rather than PDF.
        QCOMPARE(form.QuickRep1.defaultSaveFormat, SaveFormat::ReportFile);

        const QString pdf = m_dir.filePath("feriados.pdf");
        form.QuickRep1.document().writePdf(pdf);
        QString name;
        // 612 × 792 points is the US letter size of 8.5 × 11 inches.
        QCOMPARE(PdfText::pageSize(pdf, &name), QSizeF(612, 792));
        QCOMPARE(name, QStringLiteral("letter"));
        QCOMPARE(PdfText::lines(PdfText::text(pdf)),
                 (QStringList{"Feriados", "Motel Lua Azul", "Campinas - SP", "Data Descrição",
                              "01/01/2026 Confraternização Universal", "07/09/2026 Independência", "25/12/2026 Natal",
                              "Versão: 2.1.57 Página: 1/1", "Emissão: 01/05/2026 22:00:00"}));
    }

    void anEmptyTablePrintsTheFrameOnOnePage()
    {
        holidays({});
        TfmRelFeriadoQ form(m_db->db(), header);
        QCOMPARE(form.QuickRep1.prepare(), 1);
        QVERIFY(form.QuickRep1.rows().isEmpty());
        const QStringList text = form.QuickRep1.document().pageText(0).split('\n');
        QVERIFY(text.contains("Feriados") && text.contains("Descrição") && text.contains("Página: 1/1"));
    }

    void manyHolidaysRunOverSeveralPages()
    {
        QList<std::pair<QDate, QString>> rows;
        // Inserts 200 holidays three days apart starting 1 January 2020, enough for at least four
        // pages. Each page footer must show its own number over the same total.
        for (int i = 0; i < 200; ++i)
            rows.append({QDate(2020, 1, 1).addDays(i * 3), QStringLiteral("Feriado %1").arg(i + 1)});
        holidays(rows);
        TfmRelFeriadoQ form(m_db->db(), header);
        const int n = form.QuickRep1.prepare();
        QVERIFY(n >= 4);
        const QList<Report::Row> printed = form.QuickRep1.rows("DetailBand1");
        QCOMPARE(printed.size(), 200);
        QCOMPARE(printed.last().value("qrDescricao"), QStringLiteral("Feriado 200"));
        for (int p = 0; p < n; ++p)
            QVERIFY(form.QuickRep1.document().pageText(p).contains(QStringLiteral("Página: %1/%2").arg(p + 1).arg(n)));
    }

    void theLauncherPreviewsAndKeepsThePageTotal()
    {
        holidays({{QDate(2026, 4, 21), QStringLiteral("Tiradentes")}});
        // Starting from 99 shows that executa itself wrote the single page count.
        TotalPaginas = 99;
        QString shown;
        // executa blocks in the preview's modal loop, so this timer, which fires inside that loop
        // every 20 ms, reads the page and clicks close so executa can return.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget())) {
                shown = preview->document().pageText(0);
                preview->ui->closeButton->click();
            }
        });
        poll.start(20);
        TfmRelFeriadoQ::executa(m_db->db(), header);
        poll.stop();
        QCOMPARE(TotalPaginas, 1);
        QVERIFY(shown.contains("21/04/2026") && shown.contains("Tiradentes"));
    }
};

QTEST_MAIN(TestRelFeriadoQ)
#include "tst_fmrelferiadoq.moc"
