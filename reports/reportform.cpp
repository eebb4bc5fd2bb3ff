/*
 * Builds the standard report frame and runs a report with its preview. ReportForm lays out a
 * header band with title, company name, address, period and filter labels. It also lays out a
 * footer band with version, page number out of the total and emission time, all sized to the
 * paper's usable width. The free functions format field values and money for printing. run drives
 * a Report: it awaits the detail query through awaitWork and lays out the first page before the
 * preview opens. The remaining pages are laid out in timed slices between the preview's events.
 */
#include "reportform.h"
#include "dados.h"
#include "database.h"
#include "formats.h"
#include "reportpreview.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QTimer>
#include <exception>

namespace Reports {

HeaderData HeaderData::fromDatabase(const QSqlDatabase &db)
{
    HeaderData h;
    QSqlQuery q = Db::exec(db, QStringLiteral("select nome_empresa, CIDADE from parametr"));
    // Only the first row is read; with no row, the company name and address stay empty.
    if (q.next()) {
        h.companyName = q.value(0).toString();
        h.address = q.value(1).toString();
    }
    h.version = VersaoPrograma();
    return h;
}

QString fieldText(const QVariant &value)
{
    // Null and invalid values print as empty text, as do invalid dates and date-times; times use a
    // fixed 24-hour format.
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().isValid() ? Formats::data(value.toDate()) : QString();
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? Formats::dataHora(value.toDateTime()) : QString();
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        return Formats::numeroFloat(value.toDouble());
    default:
        return value.toString();
    }
}

QString currencyText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    // Null or invalid values give empty text; any other value is read as a double of reais before
    // formatting.
    return moneyText(Dinheiro::fromReais(value.toDouble()));
}

QString moneyText(Dinheiro d)
{
    // A negative amount puts the sign before the currency symbol and formats its absolute value.
    return d < Dinheiro() ? QStringLiteral("-R$ ") + Formats::milhar(-d) : QStringLiteral("R$ ") + Formats::milhar(d);
}

namespace {
// Width of a standard paper in millimetres less 20 mm: A4 portrait gives 210 − 20 = 190, landscape
// 297 − 20 = 277.
double usable(QPageSize::PageSizeId paper, QPageLayout::Orientation o)
{
    const QSizeF s = QPageSize(paper).size(QPageSize::Millimeter);
    return (o == QPageLayout::Landscape ? s.height() : s.width()) - 20.0;
}
} // namespace

// On A4 portrait, the title and company name take 190 × 0.6 = 114 mm on the left, and period and
// filter start at 190 − 110 = 80 mm. Page number and emission occupy the right 80 mm of the
// footer.
ReportForm::ReportForm(const QString &titulo, QPageSize::PageSizeId paper, QPageLayout::Orientation orientation,
                       const HeaderData &header, const QString &headerBandName)
    : QuickRep1(titulo)
    , cabecalho(QuickRep1.addBand(BandType::PageHeader, headerBandName, headerHeight))
    , qrTitulo(cabecalho.label(QStringLiteral("qrTitulo"), titulo,
                               QRectF(0, 0, usable(paper, orientation) * 0.6, 7), reportFont("Times New Roman", 14)))
    , qrNomeEmpresa(cabecalho.label(QStringLiteral("qrNomeEmpresa"), header.companyName,
                                    QRectF(0, 7.5, usable(paper, orientation) * 0.6, 3.8)))
    , qrEnderecoEmpresa(cabecalho.label(QStringLiteral("qrEnderecoEmpresa"), header.address,
                                        QRectF(0, 11, usable(paper, orientation), 3.8)))
    , QRShape1(cabecalho.shape(QStringLiteral("QRShape1"), QRectF(0, 15, usable(paper, orientation), px(3))))
    , qrPeriodo(cabecalho.label(QStringLiteral("qrPeriodo"), {},
                                QRectF(usable(paper, orientation) - 110, 0, 110, 4.5), arial(8, true),
                                Qt::AlignRight))
    , qrOpcoesFiltro(cabecalho.label(QStringLiteral("qrOpcoesFiltro"), {},
                                     QRectF(usable(paper, orientation) - 110, 4.5, 110, 4.5), arial(8),
                                     Qt::AlignRight))
    , PageFooterBand1(QuickRep1.addBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), footerHeight))
    , qrVersao(PageFooterBand1.label(QStringLiteral("qrVersao"), QStringLiteral("Versão: ") + header.version,
                                     QRectF(0, 1.5, 80, 3.8)))
    , qrPagina(PageFooterBand1.pageNumber(QStringLiteral("qrPagina"), QStringLiteral("Página: "),
                                          QRectF(usable(paper, orientation) - 80, 1.5, 80, 3.8)))
    , qrEmissao(PageFooterBand1.dateTime(QStringLiteral("qrEmissao"), QStringLiteral("Emissão: "),
                                         QRectF(usable(paper, orientation) - 80, 5.3, 80, 3.8)))
{
    QuickRep1.setPaper(paper, orientation);
    qrVersao.color = QColor(0x80, 0x80, 0x80);
    PageFooterBand1.frameTop = true;
    // The page total is this report's own, known once the pages are laid out.
    qrPagina.onPrint = [this](QString &text) { text += QLatin1Char('/') + QString::number(QuickRep1.pageCount()); };
}

ReportForm::~ReportForm() = default;

Element &ReportForm::caption(const QString &name, const QString &text, double left, double width,
                             Qt::Alignment alignment)
{
    // Column captions sit in the header band at captionTop, 4 mm tall, in the same font as
    // qrPeriodo.
    return cabecalho.label(name, text, QRectF(left, captionTop, width, 4), arial(8, true), alignment);
}

Band &ReportForm::addDetail(const QString &name, BandSource &source, double height, bool alternate)
{
    // The band keeps a pointer to source, so source must outlive the layout. With alternate set,
    // every print of the band first calls alternateColor.
    Band &b = QuickRep1.addBand(BandType::Detail, name, height);
    b.source = &source;
    if (alternate)
        b.beforePrint = [](Band &band, bool &) { alternateColor(band); };
    return b;
}

// Polls done every 10 ms inside a local event loop. For the first 250 ms, user input waits and no
// window shows, so quick work ends without a dialog. After that, a modal dialog with a busy bar
// (range 0 to 0) appears and the loop runs again with input. An exception from done ends the wait
// and is rethrown after polling stops; a cancel returns false.
bool awaitWork(const std::function<bool()> &done, const QString &label, QWidget *parent)
{
    QEventLoop loop;
    QTimer poll;
    bool cancelled = false, finished = false;
    std::exception_ptr failure;
    QProgressDialog *progress = nullptr;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // The dialog's cancel() slot sets its flag without a signal.
        if (progress && progress->wasCanceled()) {
            cancelled = true;
            loop.quit();
            return;
        }
        try {
            // Once finished is true, done is not called again.
            finished = finished || done();
        } catch (...) {
            failure = std::current_exception();
            finished = true;
        }
        if (finished)
            loop.quit();
    });
    poll.start(10);
    // Until the progress window shows, the operator's clicks and keys wait,
    // so nothing else can start from the window behind it.
    QTimer moment;
    moment.setSingleShot(true);
    QObject::connect(&moment, &QTimer::timeout, &loop, &QEventLoop::quit);
    moment.start(250);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished && !failure) {
        const std::unique_ptr<QProgressDialog> dialog = progressWindow(parent, Qt::ApplicationModal);
        dialog->setLabelText(label);
        dialog->setRange(0, 0);
        QObject::connect(dialog.get(), &QProgressDialog::canceled, &loop, [&] {
            cancelled = true;
            loop.quit();
        });
        progress = dialog.get();
        dialog->show();
        loop.exec();
        progress = nullptr;
    }
    poll.stop();
    if (failure)
        std::rethrow_exception(failure);
    return !cancelled;
}

namespace {
// Layout slices short enough that the window never stands still for long.
constexpr int sliceMs = 25;

// Waits for the detail query while the windows keep answering; a cancel drops
// what the report began. The query's error passes through.
bool awaitQuery(Report &report, QWidget *parent)
{
    // cancel is called only when the wait was cancelled; an exception from answered passes out
    // without it.
    if (awaitWork([&report] { return report.answered(); }, QStringLiteral("Lendo os dados do relatório..."), parent))
        return true;
    report.cancel();
    return false;
}
} // namespace

bool run(Report &report, QWidget *parent)
{
    // The detail query runs before anything shows, so its errors leave nothing
    // behind; it runs away from the window thread, so a long one can be cancelled.
    report.begin();
    if (!awaitQuery(report, parent))
        return false;
    // The window opens with the first page whole (or the whole report when it
    // has one page).
    while (report.preparing() && report.document().pageCount() < 2)
        report.proceed(sliceMs);

    // The preview starts with an empty Document and then follows the report's document as it
    // grows.
    ReportPreview preview(Document{}, parent);
    preview.setDefaultSaveFormat(report.defaultSaveFormat);
    if (report.previewZoom > 0)
        preview.setZoom(report.previewZoom);
    if (report.previewMaximized)
        preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    preview.follow(report.document());

    // The rest is laid out between the window's events. Closing the window
    // before the last page (its cancel button, Esc) stops the run.
    bool stopped = false;
    // stopped is set only when the window closes while pages are still being laid out; closing
    // after the last page is an ordinary close.
    QObject::connect(&preview, &QDialog::rejected, &preview, [&] { stopped = stopped || report.preparing(); });
    std::exception_ptr failure;
    QTimer slices;
    // While proceed returns true, the preview is told that pages were added and the timer keeps
    // running. Otherwise the timer stops and, unless stopped, TotalPaginas is set and the preview
    // is told the pages are complete. An exception closes the preview, and run rethrows it after
    // exec.
    auto slice = [&] {
        try {
            if (report.preparing() && report.proceed(sliceMs)) {
                if (!stopped)
                    preview.pagesAdded();
                return;
            }
        } catch (...) {
            failure = std::current_exception();
            slices.stop();
            preview.reject();
            return;
        }
        slices.stop();
        if (stopped)
            return;
        TotalPaginas = report.pageCount();
        preview.pagesComplete();
    };
    QObject::connect(&slices, &QTimer::timeout, &preview, slice);
    // A report already laid out runs the slice once directly, so the preview has its totals before
    // it shows.
    if (report.preparing())
        slices.start(0);
    else
        slice();
    preview.exec();
    slices.stop();
    if (failure)
        std::rethrow_exception(failure);
    // A run that did not finish is cancelled and returns false.
    if (stopped || report.preparing()) {
        report.cancel();
        return false;
    }
    return true;
}

void promptLoop(QDialog &dialog, const std::function<void()> &runReport)
{
    // The report runs after each acceptance and the dialog then shows again; any other result ends
    // the loop.
    while (dialog.exec() == QDialog::Accepted)
        runReport();
}

} // namespace Reports
