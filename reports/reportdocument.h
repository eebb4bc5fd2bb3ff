#pragma once
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPicture>
#include <QRectF>
#include <QString>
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

struct Page {
    QPicture picture; // in picture units (unitsPerInch)
    QList<TextRun> texts;
};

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

    // Throw FileError when the file cannot be written.
    void writePdf(const QString &path) const;
    void save(const QString &path) const;
    // Reads a file written by save(); throws FileError for anything else.
    static Document load(const QString &path);

    // Prints the pages within the printer's page range (all when none is set).
    void print(QPrinter &printer) const;
};

} // namespace Reports
