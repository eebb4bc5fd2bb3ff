/*
 * Shows a laid-out report in a modal dialog and runs its toolbar: page moves, zoom, search, copy,
 * printer set-up, printing, saving and opening. The dialog reaches the shown document through
 * m_document, which points at its own m_own or at a document that follow() names while a layout
 * still adds pages; pagesAdded() and pagesComplete() refresh it, and m_preparing holds back
 * printing, saving, e-mail and opening until the last page. Every change of page, zoom, match or
 * document ends in updateView(), which copies the state into the PageView, sizes it and enables
 * the buttons. PDF writing and printing report their progress through a PageWork.
 */
#include "reportpreview.h"
#include "ui_reportpreview.h"

#include "apptitle.h"
#include "dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QShortcut>
#include <QLayout>
#include <QStyle>

namespace Reports {

// The page on the screen, at the preview's zoom, with the text found last marked.
class PageView : public QWidget {
public:
    // paintEvent fills the whole widget with white before drawing, so Qt need not clear the
    // background first.
    explicit PageView(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    // May be null; pageSizePx() and paintEvent() both allow for that.
    const Document *document = nullptr;
    int page = 0;
    // 1.0 draws the paper at its real size when the screen's logical DPI is true.
    double zoom = 1.0;
    QRectF mark; // millimetres

    // Pixels per paper inch on the screen, e.g. zoom 1.5 at a logical 96 dpi gives 144.
    double dotsPerInch() const { return zoom * logicalDpiX(); }
    QSize pageSizePx() const
    {
        if (!document)
            return {1, 1};
        // Millimetres to pixels: an A4 width of 210 mm at 96 dpi is 210 / 25.4 × 96 ≈ 793.7, so
        // 794; qMax keeps the widget at least one pixel in each direction.
        const QSizeF mm = document->pageSize();
        return QSize(qMax(1, qRound(mm.width() / 25.4 * dotsPerInch())),
                     qMax(1, qRound(mm.height() / 25.4 * dotsPerInch())));
    }
    QRect markPx() const
    {
        // Pixels per millimetre; toAlignedRect rounds outward, so the mark never ends up smaller
        // than the text.
        const double k = dotsPerInch() / 25.4;
        return QRectF(mark.x() * k, mark.y() * k, mark.width() * k, mark.height() * k).toAlignedRect();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // A page out of range, as page 0 of an empty document, leaves a plain white sheet.
        if (!document || page < 0 || page >= document->pageCount())
            return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        document->paintPage(p, page, dotsPerInch());
        if (!mark.isEmpty())
            p.fillRect(markPx().adjusted(-2, -1, 2, 1), QColor(255, 210, 0, 110));
    }
};

// The toolbar's items in rows: as many as the window's width holds, the rest
// on the next row, so on a narrow screen every button stays in reach. Items
// after a spacer keep to the right end of their row.
class ToolRows : public QLayout {
public:
    explicit ToolRows(QWidget *parent) : QLayout(parent) {}
    ~ToolRows() override
    {
        // takeAt returns null once the list is empty, which ends the loop; the layout owns its
        // items and deletes them here.
        while (QLayoutItem *i = takeAt(0))
            delete i;
    }
    void addItem(QLayoutItem *item) override { m_items << item; }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int i) const override { return m_items.value(i); }
    // Returning null past the end is what ends both the destructor's loop and Qt's own loops over
    // takeAt.
    QLayoutItem *takeAt(int i) override { return i >= 0 && i < m_items.size() ? m_items.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    // Lets the toolbar's parent ask for the height of the wrapped rows at a given width; arrange
    // with place false only measures.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    // The width of all visible items on a single row, each followed by the spacing; items that
    // report empty are left out.
    QSize sizeHint() const override
    {
        QSize s;
        for (QLayoutItem *i : m_items)
            if (!i->isEmpty())
                s = QSize(s.width() + i->sizeHint().width() + spacing(), std::max(s.height(), i->sizeHint().height()));
        return s + margins();
    }
    // The largest single item, so the window may narrow until each item stands on a row of its
    // own.
    QSize minimumSize() const override
    {
        QSize s;
        for (QLayoutItem *i : m_items)
            if (!i->isEmpty())
                s = s.expandedTo(i->minimumSize());
        return s + margins();
    }
    void setGeometry(const QRect &r) override
    {
        QLayout::setGeometry(r);
        arrange(r, true);
    }

private:
    QSize margins() const
    {
        const QMargins m = contentsMargins();
        return QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    // Lays the items out in `r` (when `place`); returns the height they take.
    int arrange(const QRect &r, bool place) const
    {
        // Rows are laid inside the contents margins; the margins come back in the height that
        // arrange returns.
        const QRect area = r.marginsRemoved(contentsMargins());
        QList<QList<QLayoutItem *>> rows(1);
        int x = 0;
        for (QLayoutItem *i : m_items) {
            // Hidden items are skipped, but spacers, which count as empty, are kept to push later
            // items right.
            if (i->isEmpty() && !i->spacerItem())
                continue;
            // Spacers take no width and add no spacing while rows are filled.
            const int w = i->spacerItem() ? 0 : i->sizeHint().width();
            // A new row starts only when the current row already holds something (x > 0), so an
            // item wider than the area takes a row alone instead of leaving an empty one. With
            // width 300, spacing 6 and items of 120: x goes 0, 126, 252, and 252 + 120 > 300 moves
            // the third item down.
            if (x > 0 && x + w > area.width()) {
                rows.append(QList<QLayoutItem *>());
                x = 0;
            }
            rows.last() << i;
            x += w + (i->spacerItem() ? 0 : spacing());
        }
        int y = area.top();
        for (const QList<QLayoutItem *> &row : std::as_const(rows)) {
            int height = 0, width = 0;
            for (QLayoutItem *i : row) {
                if (i->spacerItem())
                    continue;
                height = std::max(height, i->sizeHint().height());
                // Each item counts its spacing, so `width` ends one spacing past the last item.
                width += i->sizeHint().width() + spacing();
            }
            int left = area.left();
            for (QLayoutItem *i : row) {
                if (i->spacerItem()) {
                    // The free space of the row, with the trailing spacing given back. Width 300,
                    // items 100 and 80, spacing 6: width is 192, the spacer adds 300 − 192 + 6 =
                    // 114, and the second item goes to 220, ending at 300.
                    left += std::max(0, area.width() - width + spacing());
                    continue;
                }
                const QSize s = i->sizeHint();
                if (place)
                    i->setGeometry(QRect(left, y + (height - s.height()) / 2, std::min(s.width(), area.width()), s.height()));
                left += s.width() + spacing();
            }
            y += height + spacing();
        }
        // y ends one spacing past the last row; that spacing is removed and the top and bottom
        // margins added, giving the height the parent must reserve.
        return y - spacing() - area.top() + contentsMargins().top() + contentsMargins().bottom();
    }
    QList<QLayoutItem *> m_items;
};

} // namespace Reports

using namespace Reports;

std::unique_ptr<QProgressDialog> Reports::progressWindow(QWidget *parent, Qt::WindowModality modality)
{
    // The caller owns the window through the returned pointer; autoReset and autoClose off keep it
    // up when the value reaches the maximum.
    auto dialog = std::make_unique<QProgressDialog>(parent);
    dialog->setWindowTitle(AppTitle::get());
    dialog->setCancelButtonText(QStringLiteral("Cancelar"));
    dialog->setWindowModality(modality);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    dialog->setMinimumDuration(0);
    return dialog;
}

namespace {
// Shared by every preview in the program and empty until setEmailSender is called; each preview
// reads it in its constructor to show or hide the button.
ReportPreview::EmailSender emailSender;

// Progress of a long piece of work on the pages (a PDF, a print): the window
// keeps answering, and a progress window with a cancel button comes up once
// the work runs past a moment.
class PageWork {
public:
    PageWork(QWidget *parent, QString what) : m_parent(parent), m_what(std::move(what)) { m_clock.start(); }

    // Called by the page work with pages done and the total; a false return asks the work to stop.
    // Calls within 25 ms of the last check return at once without handling events, which keeps a
    // fast job fast.
    bool operator()(int done, int total)
    {
        if (m_clock.elapsed() < 25)
            return !m_dialog || !m_dialog->wasCanceled();
        m_clock.restart();
        // Each check 25 ms or more after the last adds 25, so the window comes up on the fourth
        // such check, after at least 100 ms of work.
        if (!m_dialog && (m_shownAfter += 25) >= 100) {
            m_dialog = progressWindow(m_parent, Qt::WindowModal);
            m_dialog->setRange(0, total);
            m_dialog->show();
        }
        if (m_dialog) {
            m_dialog->setValue(done);
            // `done` counts finished pages, so the label names the page under way: done 0 of 12
            // reads "página 1 de 12".
            m_dialog->setLabelText(QStringLiteral("%1: página %2 de %3").arg(m_what).arg(done + 1).arg(total));
        }
        // Lets the cancel button, repaints and other window events run while the work holds the
        // window thread.
        QCoreApplication::processEvents();
        return !m_dialog || !m_dialog->wasCanceled();
    }

private:
    QWidget *m_parent;
    QString m_what;
    QElapsedTimer m_clock;
    int m_shownAfter = 0;
    std::unique_ptr<QProgressDialog> m_dialog;
};
// saveClick tells the chosen type by comparing the dialog's selected filter text with these two
// strings.
const QString reportFilter = QStringLiteral("Relatório (*.%1)").arg(QLatin1String(reportFileSuffix));
const QString pdfFilter = QStringLiteral("Arquivo PDF (*.pdf)");
} // namespace

// Only previews built after this call show the button, since the constructor reads the sender
// once.
void ReportPreview::setEmailSender(EmailSender sender) { emailSender = std::move(sender); }

// m_document starts at &m_own through its member initializer, so the preview first shows its own
// document.
ReportPreview::ReportPreview(const Document &document, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::ReportPreview>()), m_own(document)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    // The PageView sits inside the scroll area; updateView resizes it to the page at the current
    // zoom, which sets the scroll bars.
    m_view = new PageView(ui->pageArea);
    m_view->document = m_document;
    ui->pageArea->setWidget(m_view);
    ui->pageArea->setBackgroundRole(QPalette::Dark);

    QStyle *s = style();
    ui->openButton->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    ui->saveButton->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    for (QToolButton *b : {ui->openButton, ui->saveButton})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ui->EnviaEmail->setVisible(bool(emailSender));
    // The toolbar wraps onto a second row rather than widen the window past a small screen.
    {
        QLayout *linha = ui->toolBar->layout();
        auto *linhas = new ToolRows(nullptr);
        linhas->setContentsMargins(linha->contentsMargins());
        linhas->setSpacing(linha->spacing());
        while (QLayoutItem *i = linha->takeAt(0))
            linhas->addItem(i);
        // The old layout is deleted only after every item has moved to ToolRows; ui->toolLayout is
        // cleared so nothing keeps pointing at it.
        delete linha;
        ui->toolLayout = nullptr;
        ui->toolBar->setLayout(linhas);
    }
    // A full toolbar squeezes the counter to its minimum: keep room for the
    // largest count it shows.
    QLabel *counter = ui->pageLabel;
    counter->setMinimumWidth(counter->fontMetrics().horizontalAdvance(QStringLiteral("Página 99999 de 99999"))
                             + counter->contentsMargins().left() + counter->contentsMargins().right()
                             + 2 * counter->margin() + 8);

    connect(ui->firstButton, &QToolButton::clicked, this, &ReportPreview::firstPage);
    connect(ui->previousButton, &QToolButton::clicked, this, &ReportPreview::previousPage);
    connect(ui->nextButton, &QToolButton::clicked, this, &ReportPreview::nextPage);
    connect(ui->lastButton, &QToolButton::clicked, this, &ReportPreview::lastPage);
    connect(ui->wholePageButton, &QToolButton::clicked, this, [this] { setZoomMode(WholePage); });
    connect(ui->pageWidthButton, &QToolButton::clicked, this, [this] { setZoomMode(PageWidth); });
    connect(ui->actualSizeButton, &QToolButton::clicked, this, [this] { setZoom(1.0); });
    connect(ui->zoomInButton, &QToolButton::clicked, this, &ReportPreview::zoomIn);
    connect(ui->zoomOutButton, &QToolButton::clicked, this, &ReportPreview::zoomOut);
    connect(ui->findButton, &QToolButton::clicked, this, &ReportPreview::findNextClick);
    connect(ui->searchEdit, &QLineEdit::returnPressed, this, &ReportPreview::findNextClick);
    connect(ui->copyButton, &QToolButton::clicked, this, &ReportPreview::copyPage);
    connect(ui->printSetupButton, &QToolButton::clicked, this, &ReportPreview::printSetupClick);
    connect(ui->printButton, &QToolButton::clicked, this, &ReportPreview::printClick);
    connect(ui->openButton, &QToolButton::clicked, this, &ReportPreview::openClick);
    connect(ui->saveButton, &QToolButton::clicked, this, &ReportPreview::saveClick);
    connect(ui->EnviaEmail, &QToolButton::clicked, this, &ReportPreview::EnviaEmailClick);
    connect(ui->closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The shortcuts belong to the dialog's window, so paging works from any widget in it, the
    // search box among them.
    new QShortcut(QKeySequence(Qt::Key_PageDown), this, this, &ReportPreview::nextPage);
    new QShortcut(QKeySequence(Qt::Key_PageUp), this, this, &ReportPreview::previousPage);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), this, this, &ReportPreview::firstPage);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_End), this, this, &ReportPreview::lastPage);
    new QShortcut(QKeySequence::Find, this, this, [this] { ui->searchEdit->setFocus(); });

    // The viewport may not have its final size yet; showEvent and resizeEvent fit the zoom again.
    updateView();
}

ReportPreview::~ReportPreview() = default;

// m_printer is dropped so the next printer() takes the growing document's page layout; the current
// page number is kept.
void ReportPreview::follow(const Document &growing)
{
    m_document = &growing;
    m_view->document = m_document;
    m_preparing = true;
    ui->preparingBar->setVisible(true);
    m_printer.reset();
    pagesAdded();
}

void ReportPreview::pagesAdded()
{
    ui->preparingLabel->setText(
        QStringLiteral("Preparando o relatório: %1 página(s)").arg(m_document->pageCount()));
    updateView();
}

void ReportPreview::pagesComplete()
{
    m_preparing = false;
    ui->preparingBar->setVisible(false);
    updateView();
}

void ReportPreview::showPage(int page)
{
    // Clamps into the document: with 5 pages, 7 becomes 4 and −1 becomes 0; an empty document
    // gives 0.
    if (m_document->pageCount() == 0)
        page = 0;
    else
        page = qBound(0, page, m_document->pageCount() - 1);
    // The mark belongs to the page it was found on, so moving away clears it.
    if (page != m_page)
        m_foundRect = QRectF();
    m_page = page;
    updateView();
}

void ReportPreview::setZoom(double zoom)
{
    m_zoomMode = Fixed;
    // Repeated zoomIn stops at 8× and zoomOut at 0.1×; any fixed zoom leaves the fitting modes.
    m_zoom = qBound(0.1, zoom, 8.0);
    updateView();
}

void ReportPreview::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    updateView();
}

void ReportPreview::updateView()
{
    const int n = m_document->pageCount();
    // The fit is skipped for an empty document, which keeps the zoom it had.
    if (m_zoomMode != Fixed && n > 0) {
        // A 16 px allowance around the page. A4 at 96 dpi is about 794 × 1123 px; with an 800 ×
        // 600 viewport the room is 784 × 584, so zw ≈ 0.988 and zh ≈ 0.520; WholePage takes 0.520
        // and PageWidth 0.988.
        const QSize room = ui->pageArea->viewport()->size() - QSize(16, 16);
        const QSizeF mm = m_document->pageSize();
        const double dpi = m_view->logicalDpiX();
        const double zw = room.width() / (mm.width() / 25.4 * dpi);
        const double zh = room.height() / (mm.height() / 25.4 * dpi);
        m_zoom = qMax(0.1, m_zoomMode == WholePage ? qMin(zw, zh) : zw);
    }
    m_view->page = m_page;
    m_view->zoom = m_zoom;
    m_view->mark = m_foundRect;
    m_view->resize(m_view->pageSizePx());
    m_view->update();
    // The page number shown is 1-based, and an empty document reads "Página 0 de 0".
    ui->pageLabel->setText(QStringLiteral("Página %1 de %2").arg(n ? m_page + 1 : 0).arg(n));
    ui->firstButton->setEnabled(m_page > 0);
    ui->previousButton->setEnabled(m_page > 0);
    // With no pages n − 1 is −1, so next and last stay disabled.
    ui->nextButton->setEnabled(m_page < n - 1);
    ui->lastButton->setEnabled(m_page < n - 1);
    ui->copyButton->setEnabled(n > 0);
    // These need every page; the pages of a layout under way may still change.
    for (QWidget *w : {static_cast<QWidget *>(ui->printButton), static_cast<QWidget *>(ui->saveButton),
                       static_cast<QWidget *>(ui->EnviaEmail), static_cast<QWidget *>(ui->printSetupButton)})
        w->setEnabled(n > 0 && !m_preparing);
    ui->openButton->setEnabled(!m_preparing);
    if (!m_foundRect.isEmpty())
        ui->pageArea->ensureVisible(m_view->markPx().center().x(), m_view->markPx().center().y(), 50, 80);
}

void ReportPreview::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // A fixed zoom keeps its size; only the fitting modes follow the window.
    if (m_zoomMode != Fixed)
        updateView();
}

void ReportPreview::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The viewport has its real size once shown, so a fitting zoom is computed again here.
    updateView();
}

bool ReportPreview::find(const QString &text)
{
    const int n = m_document->pageCount();
    if (text.isEmpty() || n == 0)
        return false;
    // A new text, ignoring case, or a move to another page since the last match restarts the
    // search at the first text run of the current page.
    if (text.compare(m_lastSearch, Qt::CaseInsensitive) != 0 || m_matchPage != m_page) {
        m_lastSearch = text;
        m_matchPage = m_page;
        m_matchIndex = -1;
    }
    // From the match after the last one to the end, then once round from the start.
    int page = m_matchPage;
    int index = m_matchIndex + 1;
    // n + 1 passes, so the starting page is searched a second time from its first run after going
    // round: with 3 pages and a start on page 1 the order is 1, 2, 0, 1.
    for (int visited = 0; visited <= n; ++visited) {
        const QList<TextRun> runs = m_document->pages.at(page).texts();
        for (; index < runs.size(); ++index) {
            if (runs.at(index).text.contains(text, Qt::CaseInsensitive)) {
                m_matchPage = page;
                m_matchIndex = index;
                // Sets the page directly rather than through showPage, which would clear the mark
                // just found.
                m_page = page;
                m_foundRect = runs.at(index).rect;
                updateView();
                return true;
            }
        }
        page = (page + 1) % n;
        index = 0;
    }
    // With no match the mark goes, but the last match stays, so a later search with the same text
    // continues from it.
    m_foundRect = QRectF();
    updateView();
    return false;
}

void ReportPreview::findNextClick()
{
    if (!find(ui->searchEdit->text()))
        QApplication::beep();
}

void ReportPreview::copyPage()
{
    if (m_document->pageCount() == 0)
        return;
    const QSizeF mm = m_document->pageSize();
    // The copy is a 150 dpi bitmap whatever the zoom: A4 becomes 1240 × 1754 px, with 150 / 0.0254
    // ≈ 5906 dots per metre recorded so pasting programs know its paper size.
    const double dpi = 150;
    QImage image(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    {
        // The painter is scoped so it ends before the image goes into the mime data.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        m_document->paintPage(p, m_page, dpi);
    }
    auto *mime = new QMimeData;
    mime->setImageData(image);
    // The page's text goes along with the image, so text fields can paste the words.
    mime->setText(m_document->pageText(m_page));
    // The clipboard takes ownership of the mime data.
    QGuiApplication::clipboard()->setMimeData(mime);
}

// Made on first use from the document's layout and kept, so settings chosen in page set-up carry
// over to printing. follow() and openFile() drop it so the next document's layout applies.
QPrinter &ReportPreview::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageLayout(m_document->pageLayout());
        // Full page: positions count from the paper's edge, with no printer margins added.
        m_printer->setFullPage(true);
        m_printer->setDocName(m_document->title);
    }
    return *m_printer;
}

void ReportPreview::printSetupClick()
{
    QPageSetupDialog dialog(&printer(), this);
    dialog.exec();
}

void ReportPreview::printClick()
{
    if (m_document->pageCount() == 0 || m_preparing)
        return;
    QPrintDialog dialog(&printer(), this);
    // The print dialog offers page numbers 1 to the page count.
    dialog.setMinMax(1, m_document->pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        PageWork work(this, QStringLiteral("Imprimindo"));
        // std::ref hands over this PageWork itself, so its clock and progress window stay in one
        // object through the whole run.
        m_document->print(printer(), std::ref(work));
    } catch (const FileError &e) {
        Dialogs::error(e.text());
    }
}

bool ReportPreview::saveTo(const QString &path, SaveFormat format)
{
    if (m_preparing)
        return false;
    try {
        if (format == SaveFormat::Pdf) {
            PageWork work(this, QStringLiteral("Gravando o arquivo"));
            // A PDF returns what writePdf returns, false on a cancel; the report file form is
            // written without a progress window.
            return m_document->writePdf(path, std::ref(work));
        }
        m_document->save(path);
    } catch (const FileError &e) {
        Dialogs::error(e.text());
        return false;
    }
    return true;
}

void ReportPreview::saveClick()
{
    if (m_document->pageCount() == 0 || m_preparing)
        return;
    const bool pdf = m_saveFormat == SaveFormat::Pdf;
    // The default format's filter comes first and starts selected.
    const QString filters = pdf ? pdfFilter + ";;" + reportFilter : reportFilter + ";;" + pdfFilter;
    QString selected = pdf ? pdfFilter : reportFilter;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar relatório"), QString(), filters, &selected);
    if (path.isEmpty())
        return;
    // A typed extension that names a format chooses it over the type shown.
    const QString typed = QFileInfo(path).suffix();
    // "nome.PDF" saves a PDF whatever type is selected; "nome" gets the selected type's extension;
    // any other extension, as "nome.txt", stays and the selected type decides.
    bool asPdf = selected == pdfFilter;
    if (typed.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        asPdf = true;
    else if (typed.compare(QLatin1String(reportFileSuffix), Qt::CaseInsensitive) == 0)
        asPdf = false;
    else if (typed.isEmpty())
        path += '.' + (asPdf ? QStringLiteral("pdf") : QString::fromLatin1(reportFileSuffix));
    saveTo(path, asPdf ? SaveFormat::Pdf : SaveFormat::ReportFile);
}

bool ReportPreview::openFile(const QString &path)
{
    if (m_preparing)
        return false;
    try {
        // A load that fails leaves the shown document and its page untouched.
        m_own = Document::load(path);
        // An opened file always becomes the preview's own document, even after follow() pointed
        // elsewhere.
        m_document = &m_own;
        m_view->document = m_document;
    } catch (const FileError &e) {
        Dialogs::error(e.text());
        return false;
    }
    m_printer.reset();
    m_page = 0;
    m_foundRect = QRectF();
    // −1 makes the next find start afresh on the new document.
    m_matchPage = -1;
    updateView();
    return true;
}

void ReportPreview::openClick()
{
    // Only report files can be opened; a PDF has no pages to load back.
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir relatório"), QString(),
                                                      reportFilter);
    if (!path.isEmpty())
        openFile(path);
}

void ReportPreview::EnviaEmailClick()
{
    // The same conditions that enable the button; the sender gets the whole preview.
    if (emailSender && m_document->pageCount() > 0 && !m_preparing)
        emailSender(*this);
}
