#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

// A window that sees its keys before the focused control does: every key press
// aimed at a widget of `window` goes to `handler` first; true keeps it from the
// control. Lives as long as the window.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(QKeyEvent *)>;
    KeyPreview(QWidget *window, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QPointer<QWidget> m_window;
    Handler m_handler;
};
