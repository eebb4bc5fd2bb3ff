#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPicture>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <QTemporaryFile>
#include <functional>
#include <memory>
#include <stdexcept>

class QPainter;
class QPrinter;

namespace Reports {

// What the preview saves by default: the engine's own report file or a PDF.
enum class SaveFormat { ReportFile, Pdf };

// File name suffix of the engine's report files.
inline constexpr const char *reportFileSuffix = "mrel";

// A failure to write or read a report file or a PDF; the text is for the operator.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// One printed text and where it stands on the page (millimetres), kept beside
// the picture so the preview can search and copy without reading pixels.
struct TextRun {
    QRectF rect;
    QString text;
};

// `paper`, or a paper of exactly `customMm` when `paper` is QPageSize::Custom.
QPageSize paperSize(QPageSize::PageSizeId paper, const QSizeF &customMm);

// QPdfWriter compresses every page through buffers of several megabytes. glibc
// maps and unmaps them (or trims the heap) once per page, which costs more
// than drawing the page; keep them in the heap while a file is written.
class KeepBuffersInHeap {
public:
    KeepBuffersInHeap();
    ~KeepBuffersInHeap();
    KeepBuffersInHeap(const KeepBuffersInHeap &) = delete;
    KeepBuffersInHeap &operator=(const KeepBuffersInHeap &) = delete;
};

// Where the pages and rows of a long report wait, so memory stays small
// however many pages it has: a temporary file, read back a page at a time.
class PageStore {
public:
    // Offset of the data written, or -1 when the file cannot take it (the
    // caller then keeps it in memory).
    qint64 append(const QByteArray &data);
    QByteArray read(qint64 at, qint64 length) const;

private:
    mutable QTemporaryFile m_file;
    bool m_failed = false;
};

// One laid-out page, kept compact: what it draws, in millimetres, one record
// per item in a byte array, drawn on demand on any device. The items of a
// long report's pages wait in its page store. Pages read from files of the
// first versions keep their picture instead.
struct Page {
    QByteArray items; // kept in memory
    std::shared_ptr<PageStore> store; // or here, when set
    qint64 at = 0, length = 0;
    std::shared_ptr<const QPicture> picture; // picture units (unitsPerInch)
    QList<TextRun> pictureTexts;

    // The items, wherever they are kept.
    QByteArray data() const { return store ? store->read(at, length) : items; }
    qint64 size() const { return store ? length : items.size(); }
    // Moves the items to `s`; they stay in memory when it cannot take them.
    void keepIn(const std::shared_ptr<PageStore> &s);
    // The printed texts and where they stand, in printing order.
    QList<TextRun> texts() const;
};

// Called while pages are written or printed, with the pages done and the
// total; returning false stops the work.
using PageProgress = std::function<bool(int done, int total)>;

// The laid-out pages of one report. The same pages go to the screen, the
// printer, a PDF and the report file.
class Document {
public:
    // Pictures are recorded at this resolution, with fonts sized in pixels of it,
    // so they play back the same on any device.
    static constexpr double unitsPerInch = 720.0;
    static constexpr double unitsPerMm = unitsPerInch / 25.4;

    QString title;
    QPageSize::PageSizeId paper = QPageSize::A4;
    // A paper of the report's own size (millimetres, as it stands upright), when
    // `paper` is QPageSize::Custom.
    QSizeF customSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<Page> pages;
    // The fonts the pages use, as the report gives them (in points).
    QList<QFont> fonts;

    int pageCount() const { return int(pages.size()); }
    QPageSize paperSize() const { return Reports::paperSize(paper, customSize); }
    // Millimetres, as the page is turned.
    QSizeF pageSize() const;
    // The paper with no margins: the report places everything itself.
    QPageLayout pageLayout() const;

    // The texts of a page in printing order, one per line.
    QString pageText(int page) const;

    // Paints page `page` with its top-left corner at the painter's origin, at
    // `dotsPerInch` device pixels per inch of paper.
    void paintPage(QPainter &painter, int page, double dotsPerInch) const;

    // Writes the PDF; false when `progress` stopped it, and then no file is
    // left. Throws FileError when the file cannot be written.
    bool writePdf(const QString &path, const PageProgress &progress = {}) const;
    void save(const QString &path) const;
    // Reads a file written by save(); throws FileError for anything else.
    static Document load(const QString &path);

    // Prints the pages within the printer's page range (all when none is set);
    // false when `progress` stopped it.
    bool print(QPrinter &printer, const PageProgress &progress = {}) const;

    // A font sized in picture units, as the pages draw it.
    static QFont unitFont(const QFont &pointsFont);

private:
    const QFontMetricsF &metrics(int font) const;
    mutable QList<QFont> m_unitFonts;
    mutable QList<QFontMetricsF> m_metrics;
};

// Appends the records of a page (see Page).
class PageWriter {
public:
    enum Kind : quint8 { Text, Fill, Rect, Line };
    explicit PageWriter(QByteArray &items) : m_items(items) {}
    void text(const QRectF &mm, int font, int flags, QRgb color, const QString &text);
    void fill(const QRectF &mm, QRgb color);
    // A rectangle (brush alpha 0: not filled) or a line along the top of `mm`.
    void shape(Kind kind, const QRectF &mm, QRgb color, QRgb brush, double penMm);

private:
    QByteArray &m_items;
};

} // namespace Reports
