#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// A window that is still filling itself (a report preview while its pages are
// laid out) is answered once it is done.
inline bool modalReady(QWidget *w) { return !w->property("preparing").toBool(); }

// Runs `act` on the next modal window of type W. A real modal window runs its own
// event loop, so it is answered by a polling timer, not a single zero-time shot.
template <class W>
void whenModal(std::function<void(W *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget()); w && modalReady(w)) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

// Like whenModal, for a window that may never come: the watch ends when the
// object goes, so nothing is left polling into the next case.
template <class W>
class ModalWatch {
public:
    explicit ModalWatch(std::function<void(W *)> act)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this, act] {
            if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget()); w && modalReady(w)) {
                m_timer.stop();
                act(w);
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};
