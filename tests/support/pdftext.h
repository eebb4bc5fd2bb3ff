#pragma once
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>

// What poppler reads out of a PDF the report engine wrote.
namespace PdfText {

// The text of the whole file, or of one page (1-based), in reading layout.
inline QString text(const QString &path, int page = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << path << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString info(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pages(const QString &path)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info(path));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Page size in points and poppler's name for it ("A4", "letter").
inline QSizeF pageSize(const QString &path, QString *name = nullptr)
{
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts(?: \\((\\w+)\\))?"))
                       .match(info(path));
    if (!m.hasMatch())
        return {};
    if (name)
        *name = m.captured(3);
    return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

// Lines of the text with runs of blanks squeezed, so columns compare plainly.
inline QStringList lines(const QString &text)
{
    QStringList out;
    for (QString l : text.split('\n')) {
        l = l.simplified();
        if (!l.isEmpty())
            out << l;
    }
    return out;
}

} // namespace PdfText
