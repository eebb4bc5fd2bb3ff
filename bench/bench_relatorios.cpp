// Cost of the report engine: the holidays list over 10 000 and 100 000 rows.
// Each size runs in a child process so its peak memory is its own. Printed
// beside the time the mariadb client takes to return the same rows, so the
// engine's own cost shows as a ratio.
//
//   bench_relatorios [rows...] [--keep DIR]
#include "database.h"
#include "fmrelferiadoq.h"
#include "medida.h"
#include "reportpreview.h"
#include "testdb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

// Reads ru_maxrss, which Linux reports in kilobytes; it is the process's highest resident size so
// far and never goes down.
long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Counts CPU time across all threads of this process, so it can exceed wall time. For example, 2 s
// and 500 000 000 ns give 2500 ms.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The second field of /proc/self/statm is the resident page count. For example, 3000 pages of 4096
// bytes give 3000 × 4 = 12000 KiB. Returns 0 if the file can't be read or has fewer than two
// fields.
long currentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> v = f.readAll().split(' ');
    return v.size() > 1 ? v[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Replaces every row in feriados, inserting at most 1000 rows per statement with named binds d0…,
// t0…. For example, 2500 rows go in as 1000, 1000 and 500. Dates start at 1800-01-01 and advance
// one day per row, so each row has its own day.
void seed(const QSqlDatabase &db, int rows)
{
    Db::exec(db, QStringLiteral("delete from feriados"));
    const QDate first(1800, 1, 1);
    for (int done = 0; done < rows;) {
        const int n = qMin(1000, rows - done);
        QStringList values;
        QVariantMap binds;
        for (int i = 0; i < n; ++i) {
            values << QStringLiteral("(:d%1, :t%1)").arg(i);
            binds[QStringLiteral("d%1").arg(i)] = first.addDays(done + i);
            binds[QStringLiteral("t%1").arg(i)] = QStringLiteral("Feriado municipal número %1").arg(done + i + 1);
        }
        Db::exec(db, QStringLiteral("insert into feriados (dia, descricao) values ") + values.join(','), binds);
        done += n;
    }
    Db::commit(db);
}

// Best of three runs of the mariadb client over `sql`, in milliseconds.
double clientMs(const Db::Settings &s, const QString &sql)
{
    const QString client = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
    // Starts huge so the first run always sets the minimum.
    double best = 1e12;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The password goes through the environment, which the mariadb client reads, instead of
        // onto the command line.
        env.insert(QStringLiteral("MYSQL_PWD"), s.password);
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        // --no-defaults keeps option files from changing how the client connects. The timing
        // includes process start-up and the discarded output.
        p.start(client, {QStringLiteral("--no-defaults"), QStringLiteral("-h"), s.host, QStringLiteral("-P"),
                         QString::number(s.port), QStringLiteral("-u"), s.user, s.database, QStringLiteral("-e"), sql});
        p.waitForFinished(-1);
        best = qMin(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// Qt's PDF writer alone: the same texts in the same fonts at the same places,
// drawn straight, without the engine's pages, colours or lines.
double writerAloneMs(const Reports::Document &doc, const QString &path)
{
    // The texts are collected before the clock starts, so only the drawing and writing are timed.
    QList<QList<Reports::TextRun>> texts;
    for (int i = 0; i < doc.pageCount(); ++i)
        texts << doc.pages.at(i).texts();
    const QFont font = Reports::Document::unitFont(Reports::arial(8));
    // drawText with a point places the baseline, while each run's rect gives its top, so the
    // ascent is added to y.
    const double ascent = QFontMetricsF(font).ascent();
    // The same heap settings the engine uses while it writes.
    const Reports::KeepBuffersInHeap keep;
    QElapsedTimer t;
    t.start();
    QPdfWriter writer(path);
    writer.setPageLayout(doc.pageLayout());
    QPainter painter(&writer);
    // Scales the painter from document units to device dots: dots per inch divided by units per
    // inch.
    const double s = writer.resolution() / Reports::Document::unitsPerInch;
    painter.scale(s, s);
    painter.setFont(font);
    for (int i = 0; i < texts.size(); ++i) {
        if (i > 0)
            writer.newPage();
        for (const Reports::TextRun &r : texts.at(i))
            painter.drawText(QPointF(r.rect.x() * Reports::Document::unitsPerMm,
                                     r.rect.y() * Reports::Document::unitsPerMm + ascent),
                             r.text);
    }
    painter.end();
    return t.nsecsElapsed() / 1e6;
}

// The window's longest stand-still in each step of an interactive run: the
// query, the layout behind the open preview, and the PDF written from it.
struct Stalls {
    // Index 0 is the query, 1 the preview's layout, 2 the PDF writing.
    double ms[3] = {0, 0, 0};
};

// A 1 ms tick records the longest gap between ticks under the current step. A 5 ms drive timer
// watches the modal preview: while it prepares, the step is 1, and once it is ready, the timer
// saves the PDF and accepts the preview. Step 0 covers everything until the preview is preparing.
Stalls stalls(const QSqlDatabase &db, const QString &pdf)
{
    TfmRelFeriadoQ form(db, {QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"), QStringLiteral("2.1.57")});
    Stalls out;
    int step = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        out.ms[step] = qMax(out.ms[step], (now - last) / 1e6);
        last = now;
    });
    tick.start(1);
    QTimer drive;
    // Stops the drive timer from starting a second save if it fires again before accept() closes
    // the preview.
    bool writing = false;
    QObject::connect(&drive, &QTimer::timeout, [&] {
        auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget());
        if (!preview || writing)
            return;
        if (preview->preparing()) {
            step = 1;
            return;
        }
        writing = true;
        step = 2;
        // Restarts the gap here so the wait before saving is not charged to the PDF step.
        last = clock.nsecsElapsed();
        preview->saveTo(pdf, Reports::SaveFormat::Pdf);
        preview->accept();
    });
    drive.start(5);
    Reports::run(form.QuickRep1);
    return out;
}

// One measurement, in this process: query through Qt, layout, PDF.
int child(const QString &database, int rows, const QString &keep)
{
    // Opens its own connection to the database the parent seeded and named on the command line.
    Db::Settings s = TestDb::server();
    s.database = database;
    QSqlDatabase db = Db::prepare(QStringLiteral("bench"), s, Db::Mode::Main);
    Db::open(db, Db::Mode::Main);

    QElapsedTimer t;
    t.start();
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("select * from feriados order by dia"));
        // Forward-only and reading both columns of every row make Qt fetch the whole result, like
        // the client does.
        while (q.next())
            q.value(0), q.value(1);
    }
    const double qtQueryMs = t.nsecsElapsed() / 1e6;

    // Taken before the form exists, so afterLayoutKb minus this is the memory the laid-out report
    // added.
    const long baseKb = currentKb();
    const long basePeakKb = peakKb();
    TfmRelFeriadoQ form(db, {QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"), QStringLiteral("2.1.57")});
    t.restart();
    double cpu = cpuMs();
    const int pages = form.QuickRep1.prepare();
    const double layoutMs = t.nsecsElapsed() / 1e6;
    const double layoutCpu = cpuMs() - cpu;
    const long afterLayoutKb = currentKb();

    QTemporaryDir dir;
    const QString pdf = keep.isEmpty() ? dir.filePath(QStringLiteral("feriados.pdf"))
                                       : QDir(keep).filePath(QStringLiteral("feriados-%1.pdf").arg(rows));
    t.restart();
    cpu = cpuMs();
    form.QuickRep1.document().writePdf(pdf);
    const double pdfMs = t.nsecsElapsed() / 1e6;
    const double pdfCpu = cpuMs() - cpu;

    qint64 pictureBytes = 0;
    for (const Reports::Page &p : form.QuickRep1.document().pages)
        pictureBytes += p.size();
    // Taken before the writer-alone and interactive runs, so their memory is not in it.
    const long peak = qMax(peakKb(), basePeakKb);
    const double aloneMs = writerAloneMs(form.QuickRep1.document(), QDir(dir.path()).filePath(QStringLiteral("so.pdf")));
    const Stalls st = stalls(db, QDir(dir.path()).filePath(QStringLiteral("janela.pdf")));
    // The parent reads these 17 fields by position. Index 1 is pages and 2 to 4 are the Qt query,
    // layout and pdf. Indexes 5 to 7 are memory and 8 to 9 are page and PDF KiB. Index 10 is
    // rowCount, 11 to 12 are CPU times, 13 to 15 are the stalls and 16 is the writer alone.
    std::printf("%d %d %.1f %.1f %.1f %ld %ld %ld %lld %lld %lld %.1f %.1f %.1f %.1f %.1f %.1f\n", rows, pages,
                qtQueryMs, layoutMs, pdfMs, baseKb, afterLayoutKb, peak, pictureBytes / 1024,
                QFileInfo(pdf).size() / 1024, qint64(form.QuickRep1.rowCount()), layoutCpu, pdfCpu, st.ms[0], st.ms[1],
                st.ms[2], aloneMs);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::ambiente(true);
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString keep;
    // --keep and its directory are taken out wherever they appear. The path is made absolute
    // before it is passed on to each child.
    if (const qsizetype k = args.indexOf(QStringLiteral("--keep")); k >= 0 && k + 1 < args.size()) {
        keep = QFileInfo(args[k + 1]).absoluteFilePath();
        args.remove(k, 2);
    }
    // In child mode, the arguments are the database name and the row count.
    if (args.value(0) == QStringLiteral("--child"))
        return child(args.value(1), args.value(2).toInt(), keep);

    QList<int> sizes;
    for (const QString &a : args)
        sizes << a.toInt();
    if (sizes.isEmpty())
        sizes = {10000, 100000};

    TestDb database(QStringLiteral("bench_relatorios"));
    const Db::Settings s = database.settings();
    const double roundTrip = clientMs(s, QStringLiteral("select 1"));
    std::printf("holidays list (Letter, 10 mm margins, Arial 8); mariadb client round trip of select 1: %.1f ms\n",
                roundTrip);
    std::printf("%7s %6s %10s %9s %16s %16s %7s %10s %9s %8s %8s %8s %20s %16s\n", "rows", "pages", "mariadb ms",
                "Qt query", "layout ms (cpu)", "pdf ms (cpu)", "ratio", "us/row", "pages KiB", "pdf KiB",
                "layout+", "peak", "stall ms q/lay/pdf", "Qt writer alone");
    for (int rows : sizes) {
        // Seeds in the parent, replacing the previous size's rows, so the client timing and the
        // child see the same table.
        seed(database.db(), rows);
        const double client = clientMs(s, QStringLiteral("select * from feriados order by dia"));
        QProcess p;
        // The child's stderr reaches the terminal, and its stdout is kept for parsing.
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList childArgs{QStringLiteral("--child"), database.name(), QString::number(rows)};
        if (!keep.isEmpty())
            childArgs << QStringLiteral("--keep") << keep;
        p.start(QCoreApplication::applicationFilePath(), childArgs);
        p.waitForFinished(-1);
        // simplified() collapses the trailing newline and runs of spaces, so split yields the
        // printed fields.
        const QStringList v = QString::fromLatin1(p.readAllStandardOutput()).simplified().split(' ');
        // Fewer than 17 fields means the child did not print its line, and the whole run stops.
        if (v.size() < 17) {
            std::fprintf(stderr, "measurement of %d rows failed\n", rows);
            return 1;
        }
        const double layout = v[3].toDouble(), pdf = v[4].toDouble();
        // For example, a layout of 800 ms and a PDF of 400 ms against a client time of 60 ms give
        // a ratio of 20.0x. Over 10000 rows that is 1200 × 1000 / 10000 = 120 µs per row. Memory
        // fields are KiB and are divided by 1024 to print MiB.
        std::printf("%7d %6s %10.1f %9.1f %7.1f (%6.1f) %7.1f (%6.1f) %6.1fx %10.1f %9s %8s %7.1fM %7.1fM "
                    "%6.0f/%5.0f/%5.0f %8.1f (%4.1fx)\n",
                    rows, qPrintable(v[1]), client, v[2].toDouble(), layout, v[11].toDouble(), pdf, v[12].toDouble(),
                    (layout + pdf) / client, (layout + pdf) * 1000.0 / rows, qPrintable(v[8]), qPrintable(v[9]),
                    (v[6].toDouble() - v[5].toDouble()) / 1024, v[7].toDouble() / 1024, v[13].toDouble(),
                    v[14].toDouble(), v[15].toDouble(), v[16].toDouble(), v[16].toDouble() / client);
    }
    std::printf("ratio = (layout + pdf) / mariadb client time, wall clock; layout includes the query through Qt.\n"
                "layout+ = resident memory the laid-out report added (pages, their texts, the rows kept);\n"
                "peak = the measuring process's peak resident memory (before the interactive run);\n"
                "pages KiB = the compact pages alone, in memory or in the page store;\n"
                "stall = the window's longest time without answering in an interactive run: while the query\n"
                "runs, while the preview lays the pages out, while the preview writes the PDF;\n"
                "Qt writer alone = QPdfWriter given the same texts straight (x: of the mariadb client time).\n");
    return 0;
}
