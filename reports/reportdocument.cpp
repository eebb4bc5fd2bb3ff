#include "reportdocument.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Reports {

namespace {
constexpr quint32 fileMagic = 0x4D52454C; // "MREL"
// Version 2 added the custom paper size; version 1 files still open.
constexpr quint16 fileVersion = 2;
// Sanity limits for a file read from disk.
constexpr qint32 maxPages = 1000000;
constexpr qint32 maxTextsPerPage = 1000000;

// QPdfWriter compresses every page through buffers of several megabytes. glibc
// maps and unmaps them (or trims the heap) once per page, which costs more
// than drawing the page; keep them in the heap while a file is written.
class KeepBuffersInHeap {
public:
#if defined(__GLIBC__)
    KeepBuffersInHeap()
    {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    }
    ~KeepBuffersInHeap()
    {
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    }
#endif
};

QString cannotWrite(const QString &path)
{
    return QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path);
}
QString notAReport(const QString &path)
{
    return QStringLiteral("O arquivo %1 não é um relatório válido.").arg(path);
}
} // namespace

QPageSize paperSize(QPageSize::PageSizeId paper, const QSizeF &customMm)
{
    if (paper == QPageSize::Custom && !customMm.isEmpty())
        return QPageSize(customMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageSize(paper == QPageSize::Custom ? QPageSize::A4 : paper);
}

QSizeF Document::pageSize() const
{
    const QSizeF s = paperSize().size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

QPageLayout Document::pageLayout() const
{
    return QPageLayout(paperSize(), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QString Document::pageText(int page) const
{
    QStringList lines;
    for (const TextRun &t : pages.at(page).texts)
        lines << t.text;
    return lines.join('\n');
}

void Document::paintPage(QPainter &painter, int page, double dotsPerInch) const
{
    const QPicture &pic = pages.at(page).picture;
    // Playing a picture scales it by the device's resolution over the picture's
    // own; undo that so one picture unit is exactly 1/unitsPerInch inch.
    const double sx = dotsPerInch / unitsPerInch * pic.logicalDpiX() / painter.device()->logicalDpiX();
    const double sy = dotsPerInch / unitsPerInch * pic.logicalDpiY() / painter.device()->logicalDpiY();
    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.scale(sx, sy);
    painter.drawPicture(0, 0, pic);
    painter.restore();
}

void Document::writePdf(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(cannotWrite(path));
    {
        const KeepBuffersInHeap keep;
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setPageLayout(pageLayout());
        QPainter painter;
        if (!painter.begin(&writer))
            throw FileError(cannotWrite(path));
        for (int i = 0; i < pageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(painter, i, writer.resolution());
        }
        painter.end();
    }
    if (!file.commit())
        throw FileError(cannotWrite(path));
}

void Document::save(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(cannotWrite(path));
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_4);
    out << fileMagic << fileVersion << title << qint32(paper) << customSize << qint32(orientation)
        << qint32(pages.size());
    for (const Page &p : pages) {
        out << QByteArray(p.picture.data(), int(p.picture.size())) << qint32(p.texts.size());
        for (const TextRun &t : p.texts)
            out << t.rect << t.text;
    }
    if (out.status() != QDataStream::Ok || !file.commit())
        throw FileError(cannotWrite(path));
}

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
    if (version >= 2)
        in >> d.customSize;
    in >> orientation >> count;
    if (in.status() != QDataStream::Ok || paper < 0 || paper > QPageSize::LastPageSize
        || (orientation != QPageLayout::Portrait && orientation != QPageLayout::Landscape) || count < 0
        || count > maxPages || (d.customSize.isValid() && (d.customSize.width() > 10000 || d.customSize.height() > 10000)))
        throw FileError(notAReport(path));
    d.paper = QPageSize::PageSizeId(paper);
    d.orientation = QPageLayout::Orientation(orientation);
    d.pages.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        QByteArray data;
        qint32 texts = 0;
        in >> data >> texts;
        if (in.status() != QDataStream::Ok || texts < 0 || texts > maxTextsPerPage)
            throw FileError(notAReport(path));
        Page page;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        if (!page.picture.load(&buffer))
            throw FileError(notAReport(path));
        page.texts.reserve(texts);
        for (qint32 t = 0; t < texts; ++t) {
            TextRun run;
            in >> run.rect >> run.text;
            page.texts << run;
        }
        if (in.status() != QDataStream::Ok)
            throw FileError(notAReport(path));
        d.pages << page;
    }
    return d;
}

void Document::print(QPrinter &printer) const
{
    if (pages.isEmpty())
        return;
    printer.setFullPage(true);
    const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int last = printer.toPage() > 0 ? qMin(printer.toPage(), pageCount()) : pageCount();
    QPainter painter;
    if (!painter.begin(&printer))
        throw FileError(QStringLiteral("Não foi possível imprimir o relatório."));
    for (int p = first; p <= last; ++p) {
        if (p > first)
            printer.newPage();
        paintPage(painter, p - 1, printer.resolution());
    }
    painter.end();
}

} // namespace Reports
