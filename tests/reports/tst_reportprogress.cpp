#include "fakeclock.h"
#include "fmminimo.h"
#include "fmrelanormal.h"
#include "fmrelmovaptos.h"
#include "modal.h"
#include "pdftext.h"
#include "reportform.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "ui_fmrelmovaptos.h"
#include "ui_reportpreview.h"

#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QtTest>

using namespace Reports;

// A long report opens with its first page while the rest is laid out, and a
// cancel at any step keeps nothing.
class TestReportProgress : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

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
        Band &detalhe;
        Relatorio()
            : detalhe(form.addDetail(QStringLiteral("DetailBand1"), fonte))
        {
            detalhe.field(QStringLiteral("qrTexto"), [this] { return fonte.value("texto").toString(); },
                          QRectF(0, 0.4, 80, 3.8));
        }
    };

    static int janelas()
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += (qobject_cast<QProgressDialog *>(w) || qobject_cast<ReportPreview *>(w)) && w->isVisible();
        return n;
    }

private slots:
    // A cancel while the server still works on the detail query stops it
    // there: no preview, no connection or statement left, no event written.
    // The forms' own queries are held on the server by a table another
    // station locks; the window's connection gives up on such a wait soon, so
    // a query run there fails instead of waiting.
    void cancellingWhileTheQueryRunsKeepsNothing_data()
    {
        QTest::addColumn<QString>("relatorio");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("espera");
        const QString lendo = QStringLiteral("Lendo os dados do relatório...");
        QTest::newRow("engine") << "engine" << "" << "select sleep%" << lendo;
        QTest::newRow("occurrences") << "ocorrencias" << "anormal" << "select datahora, operador, descricao from anormal%"
                                     << lendo;
        QTest::newRow("purchase list") << "compras" << "estoque" << "select contador, codigo, descricao%from estoque%"
                                       << lendo;
        QTest::newRow("movement filter") << "movimentacoes" << "movaptos" << "select m.numero%from movaptos%" << lendo;
        // "&Visualizar" reads its grid the same way: the window answers, and a
        // cancel leaves the grid and the totals empty.
        QTest::newRow("movement filter, shown") << "visualizar" << "movaptos" << "select m.numero%from movaptos%"
                                                << QStringLiteral("Lendo as movimentações...");
    }

    void cancellingWhileTheQueryRunsKeepsNothing()
    {
        QFETCH(QString, relatorio);
        QFETCH(QString, tabela);
        QFETCH(QString, consulta);
        QFETCH(QString, espera);
        ScriptedDialogs dialogs;
        TestDb banco(QStringLiteral("reportprogress"));
        QSqlDatabase db = banco.db();
        QSqlDatabase outra = banco.second();
        auto conta = [&](const QString &sql) { return Db::scalar(db, sql).toInt(); };
        const QString conexoes = QStringLiteral(
            "select count(*) from information_schema.processlist where db = database() and command <> 'Killed'");
        auto rodando = [&] {
            return Db::scalar(db, QStringLiteral("select count(*) from information_schema.processlist "
                                                 "where info like :consulta and id <> connection_id()"),
                              {{"consulta", consulta}})
                .toInt();
        };
        Db::exec(db, QStringLiteral("insert into movaptos (numero, datahora_e, datahora_s) values "
                                    "('101', '2026-05-01 10:00:00', '2026-05-01 12:00:00')"));
        Db::exec(db, QStringLiteral("set session lock_wait_timeout = 3"));
        Db::commit(db);
        auto eventos = [&] { return conta(QStringLiteral("select count(*) from logsistema"))
                                    + conta(QStringLiteral("select count(*) from anormal")); };
        const int antes = eventos();
        const QStringList nomes = QSqlDatabase::connectionNames();

        SqlSource lenta(db, QStringLiteral("select sleep(:segundos) as texto"), [] {
            return QVariantMap{{QStringLiteral("segundos"), 30}};
        });
        ReportForm form(QStringLiteral("Lento"), QPageSize::A4, QPageLayout::Portrait, {});
        Band &detalhe = form.addDetail(QStringLiteral("DetailBand1"), lenta);
        detalhe.field(QStringLiteral("qrTexto"), [&] { return lenta.value("texto").toString(); },
                      QRectF(0, 0.4, 80, 3.8));
        TfmRelAnormal ocorrencias(db);
        TfmRelmovaptos filtro(db);
        if (relatorio.startsWith(QLatin1String("movimentacoes")) || relatorio == QLatin1String("visualizar")) {
            for (auto [lista, texto] : {std::pair{filtro.ui->combocampo, "Número"},
                                        std::pair{filtro.ui->combooperador, "Igual"},
                                        std::pair{filtro.ui->combo1, "101"}}) {
                const int i = lista->findText(QString::fromUtf8(texto));
                QVERIFY2(i >= 0, texto);
                lista->setCurrentIndex(i);
                emit lista->activated(i);
            }
        }
        const int abertas = conta(conexoes);
        // What this connection read holds no table against the lock.
        Db::commit(db);
        if (!tabela.isEmpty())
            Db::exec(outra, QStringLiteral("lock tables %1 write").arg(tabela));

        TotalPaginas = 7;
        QString rotulo;
        int consultas = -1;
        ModalWatch<QProgressDialog> vigia([&](QProgressDialog *p) {
            rotulo = p->labelText();
            consultas = rodando();
            p->cancel();
        });
        bool previa = false;
        ModalWatch<ReportPreview> fecha([&](ReportPreview *p) {
            previa = true;
            p->reject();
        });
        try {
            if (relatorio == QLatin1String("engine"))
                QVERIFY(!run(form.QuickRep1));
            else if (relatorio == QLatin1String("ocorrencias"))
                ocorrencias.ActOKExecute();
            else if (relatorio == QLatin1String("compras"))
                TfmMinimo::executa(db, {}, nullptr);
            else if (relatorio == QLatin1String("visualizar"))
                filtro.VisualizarClick();
            else
                filtro.RelatorioClick();
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.text()));
        }
        if (!tabela.isEmpty())
            Db::exec(outra, QStringLiteral("unlock tables"));
        QVERIFY(!previa);
        QCOMPARE(rotulo, espera);
        QVERIFY(!filtro.ui->DBGrid1->model() || filtro.ui->DBGrid1->model()->rowCount() == 0);
        QCOMPARE(filtro.ui->lbTotalGeral->text(), QString());
        QCOMPARE(consultas, 1);
        if (relatorio == QLatin1String("engine")) {
            QVERIFY(form.QuickRep1.cancelled());
            QCOMPARE(form.QuickRep1.document().pageCount(), 0);
            QVERIFY(form.QuickRep1.rows().isEmpty());
        }
        QCOMPARE(TotalPaginas, 7);
        QCOMPARE(janelas(), 0);
        QCOMPARE(QSqlDatabase::connectionNames(), nomes);
        // The server ends a killed session on its own time.
        QTRY_COMPARE(rodando(), 0);
        QTRY_COMPARE(conta(conexoes), abertas);
        QCOMPARE(eventos(), antes);
        QVERIFY_DIALOGS(dialogs);
    }

    void cancellingWhileThePagesAreLaidOutKeepsNothing()
    {
        ScriptedDialogs dialogs;
        Relatorio r;
        TotalPaginas = 7;
        int linha = 0, paginasVistas = 0;
        QString rotulo, contagem;
        bool semImprimir = false;
        // Halfway through the rows the preview is already open with the pages
        // made so far; its cancel button stops the layout.
        // The preview is looked for among the windows and closed whatever a check
        // finds, so a failing check never leaves it open with the test waiting.
        bool clicado = false, preparandoAoClicar = false;
        // Until the preview shows, each row takes a little time, so that on a fast
        // machine the first slice cannot lay out the whole report before it opens.
        r.detalhe.onRecord = [&] {
            ++linha;
            ReportPreview *p = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *c = qobject_cast<ReportPreview *>(w); c && c->isVisible())
                    p = c;
            if (!p) {
                QThread::usleep(20);
                return;
            }
            if (linha < 10000)
                return;
            if (clicado) {
                p->reject();
                return;
            }
            clicado = true;
            preparandoAoClicar = p->preparing();
            paginasVistas = p->document().pageCount();
            rotulo = p->ui->preparingLabel->text();
            contagem = p->ui->pageLabel->text();
            semImprimir = !p->ui->printButton->isEnabled() && !p->ui->saveButton->isEnabled();
            p->ui->cancelButton->click();
        };
        QVERIFY(!run(r.form.QuickRep1));
        QVERIFY(clicado && preparandoAoClicar);
        QVERIFY(paginasVistas > 100);
        // The window shows the pages made up to its last refresh: more than the first.
        static const QRegularExpression preparando(QStringLiteral("^Preparando o relatório: (\\d+) página\\(s\\)$"));
        const int mostradas = preparando.match(rotulo).captured(1).toInt();
        QVERIFY2(mostradas > 1 && mostradas <= paginasVistas, qPrintable(rotulo));
        QCOMPARE(contagem, QStringLiteral("Página 1 de %1").arg(mostradas));
        QVERIFY(semImprimir);
        QVERIFY(linha < 20000);
        QVERIFY(r.form.QuickRep1.cancelled());
        QVERIFY(!r.form.QuickRep1.prepared());
        QCOMPARE(r.form.QuickRep1.document().pageCount(), 0);
        QVERIFY(r.form.QuickRep1.rows().isEmpty());
        QCOMPARE(TotalPaginas, 7);
        QCOMPARE(janelas(), 0);
        QVERIFY_DIALOGS(dialogs);
        // The next run of the same report is whole again.
        r.detalhe.onRecord = {};
        QVERIFY(r.form.QuickRep1.prepare() > 100);
        QVERIFY(!r.form.QuickRep1.cancelled());
    }

    void aLayoutThatIsNotCancelledEndsInThePreview()
    {
        ScriptedDialogs dialogs;
        Relatorio r;
        int paginas = 0, abertos = -1;
        QString ultima;
        // Scoped, so nothing is left polling into the next case.
        ModalWatch<ReportPreview> vigia([&](ReportPreview *p) {
            paginas = p->document().pageCount();
            abertos = p->ui->preparingBar->isVisible();
            ultima = p->document().pageText(paginas - 1);
            p->ui->closeButton->click();
        });
        QVERIFY(run(r.form.QuickRep1));
        QVERIFY(paginas > 100);
        QCOMPARE(TotalPaginas, paginas);
        QCOMPARE(abertos, 0);
        // The footers carry the total, known only at the end.
        QVERIFY(ultima.contains(QStringLiteral("Página: %1/%1").arg(paginas)));
        QCOMPARE(janelas(), 0);
        QVERIFY_DIALOGS(dialogs);
    }

    // A long report keeps only a small part of its pages and rows in memory;
    // the rest comes back whole for the screen, the files and the checks.
    void aLongReportKeepsItsPagesOutOfMemory()
    {
        Relatorio r;
        const int n = r.form.QuickRep1.prepare();
        const Document &doc = r.form.QuickRep1.document();
        qint64 emMemoria = 0;
        int guardadas = 0;
        for (const Page &p : doc.pages) {
            emMemoria += p.items.size();
            guardadas += bool(p.store);
        }
        QVERIFY(n > 300);
        QVERIFY(guardadas > n / 2);
        QVERIFY(emMemoria < 2 * 1024 * 1024);
        // Every page came back for its footer.
        QVERIFY(doc.pageText(n - 1).contains(QStringLiteral("Página: %1/%1").arg(n)));
        const QList<Report::Row> linhas = r.form.QuickRep1.rows();
        QCOMPARE(linhas.size(), 20000);
        QCOMPARE(r.form.QuickRep1.rowCount(), 20000);
        QCOMPARE(linhas.last().value(QStringLiteral("qrTexto")), QStringLiteral("Linha 20000"));
        QCOMPARE(linhas.last().page, n);
        QCOMPARE(linhas.first().color, alternateRowColor);
        const QString pdf = m_dir.filePath("longo.pdf");
        QVERIFY(doc.writePdf(pdf));
        QCOMPARE(PdfText::pages(pdf), n);
        const QString ultima = PdfText::text(pdf, n);
        QVERIFY(ultima.contains(QStringLiteral("Linha 20000")));
        QVERIFY(ultima.contains(QStringLiteral("Página: %1/%1").arg(n)));
        const QString arquivo = m_dir.filePath("longo.mrel");
        doc.save(arquivo);
        const Document lido = Document::load(arquivo);
        QCOMPARE(lido.pageCount(), n);
        QCOMPARE(lido.pageText(n - 1), doc.pageText(n - 1));
    }

    // Writing or printing stopped halfway leaves no file; a file written
    // earlier under the same name stays as it was.
    void aStoppedPdfOrPrintLeavesNoFile_data()
    {
        QTest::addColumn<bool>("imprime");
        QTest::newRow("pdf") << false;
        QTest::newRow("print") << true;
    }

    void aStoppedPdfOrPrintLeavesNoFile()
    {
        QFETCH(bool, imprime);
        Relatorio r;
        r.fonte.setRows(linhas(2000));
        const int n = r.form.QuickRep1.prepare();
        const QString path = m_dir.filePath(imprime ? "impresso.pdf" : "parado.pdf");
        int feitas = 0;
        auto para = [&feitas](int done, int) { return (feitas = done) < 3; };
        if (imprime) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            QVERIFY(!r.form.QuickRep1.document().print(printer, para));
        } else {
            QVERIFY(!r.form.QuickRep1.document().writePdf(path, para));
        }
        QCOMPARE(feitas, 3);
        QVERIFY(n > 3);
        QVERIFY(!QFile::exists(path));
        if (imprime)
            return;
        QVERIFY(r.form.QuickRep1.document().writePdf(path));
        const QByteArray antes = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        QVERIFY(!r.form.QuickRep1.document().writePdf(path, para));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), antes);
    }

    // The preview writes a PDF behind a progress window whose cancel stops it.
    void cancellingThePdfOfThePreviewLeavesNoFile()
    {
        ScriptedDialogs dialogs;
        Relatorio r;
        r.form.QuickRep1.prepare();
        ReportPreview preview(r.form.QuickRep1.document());
        preview.show();
        QString rotulo;
        ModalWatch<QProgressDialog> vigia([&](QProgressDialog *p) {
            rotulo = p->labelText();
            p->cancel();
        });
        const QString path = m_dir.filePath("cancelado.pdf");
        QVERIFY(!preview.saveTo(path, SaveFormat::Pdf));
        QVERIFY(!QFile::exists(path));
        QVERIFY2(rotulo.startsWith(QStringLiteral("Gravando o arquivo: página ")), qPrintable(rotulo));
        preview.close();
        QCOMPARE(janelas(), 0);
        QVERIFY_DIALOGS(dialogs);
    }
};

QTEST_MAIN(TestReportProgress)
#include "tst_reportprogress.moc"
