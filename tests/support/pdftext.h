#pragma once
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>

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

// A word poppler reads and its box on the page, in points from the top left.
struct Word {
    int page = 0; // 1-based
    QRectF box;
    QString text;
};

// Every word of the file with its box (pdftotext -bbox).
inline QList<Word> words(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    QList<Word> out;
    int page = 0;
    QXmlStreamReader xml(p.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const QXmlStreamAttributes a = xml.attributes();
            const double x0 = a.value("xMin").toDouble(), y0 = a.value("yMin").toDouble();
            const QRectF box(x0, y0, a.value("xMax").toDouble() - x0, a.value("yMax").toDouble() - y0);
            out << Word{page, box, xml.readElementText()};
        }
    }
    return out;
}

// The words of each printed line, left to right: words of one page whose
// middles lie within each other's height stand on one line.
inline QList<QList<Word>> wordLines(const QList<Word> &all)
{
    QList<QList<Word>> out;
    for (const Word &w : all) {
        auto same = [&w](const QList<Word> &l) {
            const Word &o = l.first();
            return o.page == w.page && w.box.center().y() > o.box.top() && w.box.center().y() < o.box.bottom()
                   && o.box.center().y() > w.box.top() && o.box.center().y() < w.box.bottom();
        };
        auto l = std::find_if(out.begin(), out.end(), same);
        if (l == out.end())
            out.append(QList<Word>{w});
        else
            l->append(w);
    }
    for (QList<Word> &l : out)
        std::sort(l.begin(), l.end(), [](const Word &a, const Word &b) { return a.box.left() < b.box.left(); });
    return out;
}

// A line's words joined by blanks.
inline QString lineText(const QList<Word> &line)
{
    QStringList t;
    for (const Word &w : line)
        t << w.text;
    return t.join(QLatin1Char(' '));
}

// Words of one line that print over each other, as "a | b" with the line,
// and words past the page's printed area (`page` in points, 0 for none).
inline QStringList overprinted(const QString &path, const QSizeF &page = {})
{
    QStringList out;
    for (const QList<Word> &l : wordLines(words(path))) {
        for (qsizetype i = 1; i < l.size(); ++i)
            for (qsizetype j = 0; j < i; ++j)
                if (l[i].box.intersected(l[j].box).width() > 0.05)
                    out << l[j].text + QStringLiteral(" | ") + l[i].text + QStringLiteral(" in \"") + lineText(l) + '"';
        for (const Word &w : l)
            if (!page.isEmpty() && !QRectF(QPointF(0, 0), page).contains(w.box))
                out << w.text + QStringLiteral(" off the page");
    }
    return out;
}

} // namespace PdfText
