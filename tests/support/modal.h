#pragma once
#include <QApplication>
#include <QTimer>
#include <functional>

// Runs `act` on the next modal window of type W. A real modal window runs its own
// event loop, so it is answered by a polling timer, not a single zero-time shot.
template <class W>
void whenModal(std::function<void(W *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}
