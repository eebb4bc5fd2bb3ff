#pragma once
#include <QString>

class QWidget;

// The texts a window shows, one "name=text" line each: the page of every stacked
// widget, every label, and every grid row as its cells joined by "|". Written
// whole (never half a file) to `file`, so a program started by a test can be
// read from outside while it runs.
QString screenText(const QWidget &window);
bool dumpScreen(const QWidget &window, const QString &file);
