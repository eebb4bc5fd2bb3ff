#pragma once
#include <QDateTime>

// The station's time in whole seconds (the database keeps whole seconds, and the
// five-minute and tolerance boundaries depend on it). Tests install their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    static Clock &get();
    // nullptr puts the system clock back.
    static void set(Clock *clock);
};

class SystemClock : public Clock {
public:
    QDateTime now() const override;
};
