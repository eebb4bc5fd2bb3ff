/*
 * Installs an application-wide event filter so that each key press aimed at a widget of the
 * watched window reaches the handler before that widget.
 */
#include "keypreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyPreview::KeyPreview(QWidget *window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress || !m_window || !o->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(o);
    // Key presses for widgets of any other top-level window pass on untouched.
    if (w->window() != m_window)
        return false;
    return m_handler(static_cast<QKeyEvent *>(e));
}
