#include "fakeclock.h"
#include "modal.h"
#include "reportform.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "ui_reportpreview.h"

#include <QProgressDialog>
#include <QtTest>

using namespace Reports;

// A long layout shows its progress with a cancel button; cancelling shows nothing.
class TestReportProgress : public QObject {
    Q_OBJECT

    static QList<QVariantList> linhas(int n)
    {
        QList<QVariantList> rows;
        for (int i = 0; i < n; ++i)
            rows << QVariantList{QStringLiteral("Linha %1").arg(i + 1)};
        return rows;
    }

    struct Relatorio {
        RowsSource fonte{{"texto"}, linhas(20000)};
        ReportForm form{QStringLiteral("Longo"), QPageSize::A4, QPageLayout::Portrait, {}};
        Relatorio()
        {
            form.addDetail(QStringLiteral("DetailBand1"), fonte)
                .field(QStringLiteral("qrTexto"), [this] { return fonte.value("texto").toString(); },
                       QRectF(0, 0.4, 80, 3.8));
        }
    };

    static int progressos()
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += qobject_cast<QProgressDialog *>(w) && w->isVisible();
        return n;
    }

private slots:
    void cleanup() { progressDelayMs = 500; }

    void cancellingShowsNothing()
    {
        ScriptedDialogs dialogs;
        progressDelayMs = 0;
        Relatorio r;
        TotalPaginas = 7;
        QString rotulo;
        bool previa = false;
        whenModal<QProgressDialog>([&](QProgressDialog *p) {
            rotulo = p->labelText();
            p->cancel();
        });
        whenModal<ReportPreview>([&](ReportPreview *p) {
            previa = true;
            p->ui->closeButton->click();
        });
        QVERIFY(!run(r.form.QuickRep1));
        QVERIFY(!previa);
        QVERIFY(rotulo.startsWith("Preparando o relatório: "));
        QVERIFY(r.form.QuickRep1.cancelled());
        QVERIFY(!r.form.QuickRep1.prepared());
        QCOMPARE(r.form.QuickRep1.document().pageCount(), 0);
        QVERIFY(r.form.QuickRep1.rows().isEmpty());
        QCOMPARE(TotalPaginas, 7);
        QVERIFY(!r.form.QuickRep1.onProgress);
        QCOMPARE(progressos(), 0);
        QVERIFY_DIALOGS(dialogs);
        // The next run of the same report is whole again.
        QVERIFY(r.form.QuickRep1.prepare() > 100);
        QVERIFY(!r.form.QuickRep1.cancelled());
    }

    void aLayoutThatIsNotCancelledEndsInThePreview()
    {
        ScriptedDialogs dialogs;
        progressDelayMs = 0;
        Relatorio r;
        int paginas = 0, abertos = -1;
        whenModal<ReportPreview>([&](ReportPreview *p) {
            paginas = p->document().pageCount();
            abertos = progressos();
            p->ui->closeButton->click();
        });
        QVERIFY(run(r.form.QuickRep1));
        QVERIFY(paginas > 100);
        QCOMPARE(TotalPaginas, paginas);
        QCOMPARE(abertos, 0);
        QVERIFY_DIALOGS(dialogs);
    }
};

QTEST_MAIN(TestReportProgress)
#include "tst_reportprogress.moc"
