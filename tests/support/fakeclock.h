#pragma once
#include "clock.h"

// A clock the test sets and advances; installed for its lifetime.
class FakeClock : public Clock {
public:
    explicit FakeClock(const QDateTime &start = QDateTime(QDate(2026, 5, 1), QTime(22, 0)))
        : m_now(start) { Clock::set(this); }
    ~FakeClock() override { Clock::set(nullptr); }
    QDateTime now() const override { return m_now; }
    void setNow(const QDateTime &t) { m_now = t; }
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};
