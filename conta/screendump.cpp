/*
 * Turns a window's visible state into text and writes it in one piece. Stacked-widget pages come
 * first, then non-empty labels, then table rows, each as a name=value line in findChildren order.
 */
#include "screendump.h"

#include <QLabel>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTableWidget>

QString screenText(const QWidget &window)
{
    QStringList out;
    for (const QStackedWidget *s : window.findChildren<QStackedWidget *>())
        out << QStringLiteral("%1=%2").arg(s->objectName()).arg(s->currentIndex());
    for (const QLabel *l : window.findChildren<QLabel *>())
        if (!l->text().isEmpty())
            out << QStringLiteral("%1=%2").arg(l->objectName(), l->text());
    for (const QTableWidget *t : window.findChildren<QTableWidget *>())
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < t->columnCount(); ++c)
                cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
            out << QStringLiteral("%1[%2]=%3").arg(t->objectName()).arg(r).arg(cells.join('|'));
        }
    return out.join('\n') + '\n';
}

bool dumpScreen(const QWidget &window, const QString &file)
{
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(screenText(window).toUtf8());
    // The target file is replaced only when every write succeeded; otherwise the old file stays.
    return f.commit();
}
