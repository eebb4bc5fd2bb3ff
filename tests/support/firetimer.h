#pragma once
#include <QTimer>
#include <QtTest>

// One tick of a timer, fired by the event loop as a running program fires it (never
// by calling its slot). Returns once the tick's handlers have returned; the timer
// is left stopped with its interval as it was.
inline void fireOnce(QTimer *t)
{
    const int interval = t->interval();
    int fired = 0;
    // Connected after the window's handler: it runs once that handler has returned.
    const auto c = QObject::connect(t, &QTimer::timeout, t, [&fired, t] {
        ++fired;
        t->stop();
    });
    t->start(1);
    QTRY_COMPARE(fired, 1);
    QObject::disconnect(c);
    t->setInterval(interval);
}
