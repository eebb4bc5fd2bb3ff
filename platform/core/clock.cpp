#include "clock.h"

namespace {
SystemClock systemClock;
Clock *current = &systemClock;
} // namespace

QDateTime SystemClock::now() const
{
    QDateTime t = QDateTime::currentDateTime();
    return t.addMSecs(-t.time().msec());
}

Clock &Clock::get() { return *current; }
void Clock::set(Clock *clock) { current = clock ? clock : &systemClock; }
