/*
 * Records laid-out report pages as packed binary records and plays them back on any painter: a
 * screen, a printer or a PDF writer. It also saves and loads whole documents in a versioned binary
 * file. PageWriter appends fixed-size Record structs, each text followed by its characters, to a
 * page's byte array. Page keeps that array in memory, or moves it to a shared PageStore temporary
 * file and fetches it back through data(). paintPage walks the records with forEachRecord and
 * scales millimetres to device dots, while pages loaded from older files replay a stored QPicture
 * instead.
 */
#include "reportdocument.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <cstring>
#include <type_traits>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Reports {

namespace {
// Written first by save and checked first by load; any other value makes load reject the file as
// not a report.
constexpr quint32 fileMagic = 0x4D52454C; // "MREL"
// Version 2 added the custom paper size, version 3 the compact pages and
// their fonts; files of the earlier versions still open.
constexpr quint16 fileVersion = 3;
// Upper bounds that load accepts for counts read from a file; a larger count rejects the file
// before any list is filled.
constexpr qint32 maxFonts = 10000;
// Sanity limits for a file read from disk.
constexpr qint32 maxPages = 1000000;
constexpr qint32 maxTextsPerPage = 1000000;

// Message texts for FileError: cannotWrite serves writePdf and save, notAReport serves load and
// readPicturePage.
QString cannotWrite(const QString &path)
{
    return QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path);
}
QString notAReport(const QString &path)
{
    return QStringLiteral("O arquivo %1 não é um relatório válido.").arg(path);
}

// One item of a page; a text's characters follow it, one byte each when
// they all fit in Latin-1, else two.
struct Record {
    // Holds a PageWriter::Kind value; forEachRecord treats only Text as followed by characters.
    quint8 kind = 0;
    // Nonzero when the characters follow as one byte each, zero when they follow as two-byte
    // UTF-16 units.
    quint8 latin1 = 0;
    // Index into Document::fonts; only text records use it.
    quint16 font = 0;
    // Qt alignment and text flags passed through to drawing.
    qint32 flags = 0;
    QRgb color = 0;
    QRgb brush = 0; // alpha 0: none
    // Pen width of a Rect or Line, converted to units when painted.
    float pen = 0; // millimetres
    double x = 0, y = 0, w = 0, h = 0;
    // Count of characters (UTF-16 units), not bytes.
    quint32 length = 0;
};
// Records are written and read by raw byte copies, which the language allows only for trivially
// copyable types; a member with its own constructor, such as a QString, would fail this check.
static_assert(std::is_trivially_copyable_v<Record>);

// Copies the struct's bytes verbatim, padding included, so these bytes are what stored pages and
// saved files hold; reordering or resizing a field changes how existing data reads back.
void append(QByteArray &items, const Record &r) { items.append(reinterpret_cast<const char *>(&r), sizeof r); }

// Calls f(record, text) for every item of a page. Records come from files
// too: anything cut short ends the walk.
template <class F>
void forEachRecord(const QByteArray &items, F &&f)
{
    // Records sit back to back with no alignment, because texts of odd byte length come between
    // them, so each one is copied out with memcpy rather than cast in place. A Latin-1 text of 5
    // characters consumes sizeof(Record) + 5 bytes; a UTF-16 one consumes sizeof(Record) + 10.
    const char *p = items.constData();
    const char *const end = p + items.size();
    // Fewer bytes left than one Record ends the walk, so a trailing partial record is ignored.
    while (end - p >= qsizetype(sizeof(Record))) {
        Record r;
        std::memcpy(&r, p, sizeof r);
        p += sizeof r;
        QString text;
        if (r.kind == PageWriter::Text) {
            // The length is widened before doubling, so the byte count is computed in qsizetype
            // rather than in 32 bits.
            const qsizetype bytes = r.latin1 ? qsizetype(r.length) : 2 * qsizetype(r.length);
            // A text whose characters run past the end is dropped, and f is not called for it.
            if (end - p < bytes)
                return;
            if (r.latin1) {
                text = QString::fromLatin1(p, r.length);
            } else {
                // The UTF-16 units are copied straight into the string's storage, in the byte
                // order they were written with.
                text.resize(r.length);
                std::memcpy(text.data(), p, bytes);
            }
            p += bytes;
        }
        // Records other than Text reach f with an empty string.
        f(r, text);
    }
}

QRectF rectOf(const Record &r) { return QRectF(r.x, r.y, r.w, r.h); }
} // namespace

// Stores the text as one byte per unit when every UTF-16 unit is at most 0xFF, which halves its
// size. For example, "Total" takes 5 bytes after the record, while a text with any unit above 0xFF
// keeps 2 bytes for every unit.
void PageWriter::text(const QRectF &mm, int font, int flags, QRgb color, const QString &text)
{
    Record r;
    r.kind = Text;
    // Narrowed to 16 bits; paintPage skips a text whose index is not below fonts.size().
    r.font = quint16(font);
    r.flags = flags;
    r.color = color;
    r.x = mm.x(), r.y = mm.y(), r.w = mm.width(), r.h = mm.height();
    r.length = quint32(text.size());
    bool latin1 = true;
    for (QChar c : text)
        if (c.unicode() > 0xFF) {
            latin1 = false;
            break;
        }
    r.latin1 = latin1;
    append(m_items, r);
    if (latin1) {
        // Resizes once, then writes each unit's low byte directly after the record just appended.
        const qsizetype at = m_items.size();
        m_items.resize(at + text.size());
        char *out = m_items.data() + at;
        for (QChar c : text)
            *out++ = char(c.unicode());
    } else {
        m_items.append(reinterpret_cast<const char *>(text.constData()), text.size() * 2);
    }
}

// Leaves brush and pen at zero; paintPage uses only the colour and rectangle of a Fill.
void PageWriter::fill(const QRectF &mm, QRgb color)
{
    Record r;
    r.kind = Fill;
    r.color = color;
    r.x = mm.x(), r.y = mm.y(), r.w = mm.width(), r.h = mm.height();
    append(m_items, r);
}

// paintPage draws a Line along the top edge of mm and ignores its brush. The pen width is kept as
// float millimetres.
void PageWriter::shape(Kind kind, const QRectF &mm, QRgb color, QRgb brush, double penMm)
{
    Record r;
    r.kind = kind;
    r.color = color;
    r.brush = brush;
    r.pen = float(penMm);
    r.x = mm.x(), r.y = mm.y(), r.w = mm.width(), r.h = mm.height();
    append(m_items, r);
}

KeepBuffersInHeap::KeepBuffersInHeap()
{
#if defined(__GLIBC__)
    // Raises glibc's mmap threshold to 32 MiB so the large compression buffers come from the heap,
    // and the trim threshold to 256 MiB so freeing them does not hand memory back after each page.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

KeepBuffersInHeap::~KeepBuffersInHeap()
{
#if defined(__GLIBC__)
    // Sets both thresholds to fixed values of 128 KiB when the object is destroyed, not to
    // whatever was in effect before construction.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}

// Once one write has failed, every later call returns -1 at once. Pages appended after a failure
// therefore stay in memory and never land past a cut-off region of the file.
qint64 PageStore::append(const QByteArray &data)
{
    if (m_failed)
        return -1;
    // The temporary file is opened on the first append.
    if (!m_file.isOpen() && !m_file.open()) {
        m_failed = true;
        return -1;
    }
    // read moves the same file position, so each append seeks to the end before writing.
    const qint64 at = m_file.size();
    if (!m_file.seek(at) || m_file.write(data) != data.size()) {
        // A full disk: what was written stays readable, the rest stays in memory.
        m_failed = true;
        // Cuts off the partial write, so offsets returned earlier still point at whole data.
        m_file.resize(at);
        return -1;
    }
    return at;
}

QByteArray PageStore::read(qint64 at, qint64 length) const
{
    QByteArray data;
    // A failed seek gives an empty array and a short file gives fewer bytes; forEachRecord then
    // stops at the cut.
    if (m_file.seek(at))
        data = m_file.read(length);
    return data;
}

// On failure the items stay in memory and any store link is dropped, so data() reads items. On
// success items is released and data() reads length bytes at the offset from the store.
void Page::keepIn(const std::shared_ptr<PageStore> &s)
{
    const QByteArray d = data();
    const qint64 offset = s->append(d);
    if (offset < 0) {
        items = d;
        store.reset();
        return;
    }
    store = s;
    at = offset;
    length = d.size();
    items = QByteArray();
}

// Pages from old files answer from the pictureTexts saved beside the picture. Compact pages decode
// their text records, with rectangles in stored millimetres.
QList<TextRun> Page::texts() const
{
    if (picture)
        return pictureTexts;
    QList<TextRun> out;
    forEachRecord(data(), [&out](const Record &r, const QString &text) {
        if (r.kind == PageWriter::Text)
            out.append(TextRun{rectOf(r), text});
    });
    return out;
}

QFont Document::unitFont(const QFont &f)
{
    QFont u = f;
    // Sized in picture pixels, so the text scales with the page on every device.
    const double units = f.pointSizeF() > 0 ? f.pointSizeF() * unitsPerInch / 72.0 : f.pixelSize() * unitsPerInch / 96.0;
    // A 10 pt font gives 10 × 720 / 72 = 100 pixels; a 12 px font gives 12 × 720 / 96 = 90. The
    // result is never below 1.
    u.setPixelSize(qMax(1, qRound(units)));
    u.setHintingPreference(QFont::PreferNoHinting);
    // Plain advances without kerning, as printed reports always had; it also
    // spares a shaping pass per string.
    u.setStyleStrategy(QFont::StyleStrategy(u.styleStrategy() | QFont::PreferNoShaping));
    return u;
}

// Builds unit fonts and metrics for every index up to font, in order, so m_unitFonts and m_metrics
// always share indices; paintPage relies on this when it takes m_unitFonts.at(font). The caller
// must pass an index below fonts.size().
const QFontMetricsF &Document::metrics(int font) const
{
    while (m_metrics.size() <= font) {
        m_unitFonts << unitFont(fonts.at(m_metrics.size()));
        m_metrics << QFontMetricsF(m_unitFonts.last());
    }
    return m_metrics.at(font);
}

QPageSize paperSize(QPageSize::PageSizeId paper, const QSizeF &customMm)
{
    // A Custom paper with an empty size falls back to A4. ExactMatch keeps the custom dimensions
    // instead of snapping to a nearby standard size.
    if (paper == QPageSize::Custom && !customMm.isEmpty())
        return QPageSize(customMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageSize(paper == QPageSize::Custom ? QPageSize::A4 : paper);
}

QSizeF Document::pageSize() const
{
    const QSizeF s = paperSize().size(QPageSize::Millimeter);
    // Landscape swaps the sides: A4 at 210 × 297 mm becomes 297 × 210.
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

QPageLayout Document::pageLayout() const
{
    return QPageLayout(paperSize(), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QString Document::pageText(int page) const
{
    QStringList lines;
    for (const TextRun &t : pages.at(page).texts())
        lines << t.text;
    return lines.join('\n');
}

void Document::paintPage(QPainter &painter, int page, double dotsPerInch) const
{
    const Page &pg = pages.at(page);
    const QByteArray items = pg.data();
    painter.save();
    if (pg.picture) {
        const QPicture &pic = *pg.picture;
        // Playing a picture scales it by the device's resolution over the
        // picture's own; undo that so one picture unit is exactly 1/unitsPerInch inch.
        const double sx = dotsPerInch / unitsPerInch * pic.logicalDpiX() / painter.device()->logicalDpiX();
        const double sy = dotsPerInch / unitsPerInch * pic.logicalDpiY() / painter.device()->logicalDpiY();
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.scale(sx, sy);
        painter.drawPicture(0, 0, pic);
        painter.restore();
        return;
    }
    // One millimetre is unitsPerMm ≈ 28.35 units. At 300 dpi, s = 300 / 720 ≈ 0.417, so 10 mm
    // becomes 283.5 units and about 118 dots.
    const double s = dotsPerInch / unitsPerInch;
    painter.scale(s, s);
    const double k = unitsPerMm;
    auto units = [k](const Record &r) { return QRectF(r.x * k, r.y * k, r.w * k, r.h * k); };
    // The current font and text pen are remembered across records, so the painter changes only
    // when they differ. penIsText is cleared whenever a shape sets its own pen.
    int font = -1;
    QRgb textPen = 0;
    bool penIsText = false;
    forEachRecord(items, [&](const Record &r, const QString &text) {
        switch (r.kind) {
        case PageWriter::Fill:
            painter.fillRect(units(r), QColor::fromRgba(r.color));
            break;
        case PageWriter::Rect:
        case PageWriter::Line: {
            painter.setPen(QPen(QColor::fromRgba(r.color), r.pen * k));
            penIsText = false;
            const QRectF u = units(r);
            if (r.kind == PageWriter::Line) {
                painter.drawLine(u.topLeft(), u.topRight());
            } else {
                // Only rectangles set the brush, and it stays set for later records; text drawing
                // and fillRect do not use it.
                painter.setBrush(qAlpha(r.brush) ? QBrush(QColor::fromRgba(r.brush)) : QBrush(Qt::NoBrush));
                painter.drawRect(u);
            }
            break;
        }
        case PageWriter::Text: {
            // An index outside the document's fonts skips the text, which also covers records read
            // from a damaged file.
            if (r.font >= fonts.size())
                break;
            const QFontMetricsF &fm = metrics(r.font);
            if (r.font != font) {
                font = r.font;
                painter.setFont(m_unitFonts.at(font));
            }
            if (!penIsText || r.color != textPen) {
                painter.setPen(QColor::fromRgba(r.color));
                textPen = r.color;
                penIsText = true;
            }
            const QRectF u = units(r);
            // Wrapped text needs the full rectangle layout.
            if (r.flags & Qt::TextWordWrap) {
                painter.drawText(u, r.flags, text);
                break;
            }
            // One line: place the baseline here. Laying a rectangle out costs
            // a text layout per string, which dominates long reports.
            double x = u.left();
            // For right alignment in a rectangle from 100 to 400 units with an advance of 120, x =
            // 400 − 120 = 280.
            if (r.flags & (Qt::AlignRight | Qt::AlignHCenter)) {
                const double w = fm.horizontalAdvance(text);
                x = r.flags & Qt::AlignRight ? u.right() - w : u.center().x() - w / 2;
            }
            // The baseline sits one ascent below the top by default, one descent above the bottom
            // for AlignBottom, and at the middle of the line's height for AlignVCenter.
            double y = u.top() + fm.ascent();
            if (r.flags & Qt::AlignBottom)
                y = u.bottom() - fm.descent();
            else if (r.flags & Qt::AlignVCenter)
                y = u.center().y() - fm.height() / 2 + fm.ascent();
            painter.drawText(QPointF(x, y), text);
            break;
        }
        // Unknown kinds are skipped, so unreadable records do not stop the page.
        default:
            break;
        }
    });
    painter.restore();
}

bool Document::writePdf(const QString &path, const PageProgress &progress) const
{
    // QSaveFile writes elsewhere and replaces path only on commit. A throw before commit leaves
    // the earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(cannotWrite(path));
    bool whole = true;
    {
        // The block ends the writer and restores the heap settings, so the writer has finished
        // with the file before it is committed or cancelled.
        const KeepBuffersInHeap keep;
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setPageLayout(pageLayout());
        QPainter painter;
        if (!painter.begin(&writer))
            throw FileError(cannotWrite(path));
        for (int i = 0; i < pageCount(); ++i) {
            // progress is called before each page with the pages done so far; for 3 pages it sees
            // (0, 3), (1, 3) and (2, 3), never (3, 3).
            if (progress && !progress(i, pageCount())) {
                whole = false;
                break;
            }
            if (i > 0)
                writer.newPage();
            // The writer's resolution lets paintPage map units to the PDF's own dots.
            paintPage(painter, i, writer.resolution());
        }
        painter.end();
    }
    if (!whole) {
        // Never committed, the file is not written (an earlier one stays as it was).
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        throw FileError(cannotWrite(path));
    return true;
}

void Document::save(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(cannotWrite(path));
    QDataStream out(&file);
    // A fixed stream version keeps fonts, sizes and numbers encoded the same way; load sets the
    // same version.
    out.setVersion(QDataStream::Qt_6_4);
    // The order must match load exactly: magic, version, title, paper, custom size, orientation,
    // font count, the fonts, then page count.
    out << fileMagic << fileVersion << title << qint32(paper) << customSize << qint32(orientation)
        << qint32(fonts.size());
    for (const QFont &f : fonts)
        out << f;
    out << qint32(pages.size());
    for (const Page &p : pages) {
        // A page read from an older file keeps its picture.
        out << bool(p.picture);
        if (!p.picture) {
            out << p.data();
            continue;
        }
        // The picture's raw bytes, then the run count and each rectangle and text, in the order
        // readPicturePage reads them.
        out << QByteArray(p.picture->data(), int(p.picture->size())) << qint32(p.pictureTexts.size());
        for (const TextRun &t : p.pictureTexts)
            out << t.rect << t.text;
    }
    // A stream error and a failed commit both throw, and without a commit the target file is
    // untouched.
    if (out.status() != QDataStream::Ok || !file.commit())
        throw FileError(cannotWrite(path));
}

namespace {
// Reads the recorded picture bytes, a run count bounded by maxTextsPerPage, and then that many
// rectangle and text pairs. A stream error or a picture that fails to load rejects the file.
Page readPicturePage(QDataStream &in, const QString &path)
{
    QByteArray data;
    qint32 texts = 0;
    in >> data >> texts;
    if (in.status() != QDataStream::Ok || texts < 0 || texts > maxTextsPerPage)
        throw FileError(notAReport(path));
    auto picture = std::make_shared<QPicture>();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    if (!picture->load(&buffer))
        throw FileError(notAReport(path));
    Page page;
    page.picture = std::move(picture);
    page.pictureTexts.reserve(texts);
    for (qint32 t = 0; t < texts; ++t) {
        TextRun run;
        in >> run.rect >> run.text;
        page.pictureTexts << run;
    }
    if (in.status() != QDataStream::Ok)
        throw FileError(notAReport(path));
    return page;
}
} // namespace

Document Document::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Não foi possível abrir o arquivo %1.").arg(path));
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != fileMagic || version < 1 || version > fileVersion)
        throw FileError(notAReport(path));

    Document d;
    qint32 paper = 0, orientation = 0, count = 0;
    in >> d.title >> paper;
    // Files before version 2 leave customSize at its invalid default, so a Custom paper falls back
    // to A4.
    if (version >= 2)
        in >> d.customSize;
    in >> orientation;
    // Fonts exist only from version 3; earlier files hold only picture pages, which need none.
    if (version >= 3) {
        qint32 fonts = 0;
        in >> fonts;
        if (in.status() != QDataStream::Ok || fonts < 0 || fonts > maxFonts)
            throw FileError(notAReport(path));
        for (qint32 i = 0; i < fonts; ++i) {
            QFont f;
            in >> f;
            d.fonts << f;
        }
    }
    in >> count;
    // Besides the stream status, this checks the paper id range, the orientation, the page count
    // and custom sides of at most 10000 mm.
    if (in.status() != QDataStream::Ok || paper < 0 || paper > QPageSize::LastPageSize
        || (orientation != QPageLayout::Portrait && orientation != QPageLayout::Landscape) || count < 0
        || count > maxPages || (d.customSize.isValid() && (d.customSize.width() > 10000 || d.customSize.height() > 10000)))
        throw FileError(notAReport(path));
    d.paper = QPageSize::PageSizeId(paper);
    d.orientation = QPageLayout::Orientation(orientation);
    d.pages.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        // Before version 3 every page is a picture page, so the flag defaults to true.
        bool picture = true;
        if (version >= 3)
            in >> picture;
        if (picture) {
            d.pages << readPicturePage(in, path);
            continue;
        }
        Page page;
        in >> page.items;
        if (in.status() != QDataStream::Ok)
            throw FileError(notAReport(path));
        d.pages << page;
    }
    return d;
}

bool Document::print(QPrinter &printer, const PageProgress &progress) const
{
    if (pages.isEmpty())
        return true;
    // Full page puts the origin at the paper's corner, which paintPage expects.
    printer.setFullPage(true);
    // Printer page numbers are 1-based, with 0 meaning unset. With fromPage 2 and toPage 9 on a
    // 5-page document, pages 2 to 5 print (indices 1 to 4), and progress sees a total of 4. A
    // range with first past last prints nothing and returns true.
    const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int last = printer.toPage() > 0 ? qMin(printer.toPage(), pageCount()) : pageCount();
    QPainter painter;
    if (!painter.begin(&printer))
        throw FileError(QStringLiteral("Não foi possível imprimir o relatório."));
    for (int p = first; p <= last; ++p) {
        if (progress && !progress(p - first, last - first + 1)) {
            // Aborts the job and ends the painter before removing any partial PDF output.
            printer.abort();
            painter.end();
            // A printer that writes a file keeps none of a print stopped halfway.
            if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
                QFile::remove(printer.outputFileName());
            return false;
        }
        if (p > first)
            printer.newPage();
        paintPage(painter, p - 1, printer.resolution());
    }
    painter.end();
    return true;
}

} // namespace Reports
