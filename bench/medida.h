#pragma once
// What the benchmarks measure: the median time of a call and the statements it
// sends, counted by the server, printed beside the round trip of SELECT 1.
#include "database.h"

#include <QElapsedTimer>
#include <QtGlobal>
#include <QList>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace Bench {

// Points the benchmark at this build's test database and, when it lays out
// windows or reports, at the offscreen platform; a value set outside wins.
inline void ambiente(bool semTela)
{
    if (semTela && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("MOTEL_TEST_DB_CONFIG"))
        qputenv("MOTEL_TEST_DB_CONFIG", MOTEL_TEST_DB_CONFIG);
}

inline qint64 questions(const QSqlDatabase &db)
{
    QSqlQuery q = Db::exec(db, "show session status like 'Questions'");
    return q.next() ? q.value(1).toLongLong() : 0;
}

struct Medida {
    double ms = 0;
    double statements = 0;
};

// Median time of `runs` calls of `f`, and the statements each sends.
inline Medida mede(const QSqlDatabase &db, int runs, const std::function<void()> &before,
                   const std::function<void()> &f)
{
    // The status query counts itself once per reading.
    const qint64 s0 = questions(db), s1 = questions(db);
    const qint64 overhead = s1 - s0;
    QList<double> times;
    qint64 total = 0;
    for (int i = 0; i < runs; ++i) {
        before();
        const qint64 a = questions(db);
        QElapsedTimer t;
        t.start();
        f();
        times.append(t.nsecsElapsed() / 1e6);
        total += questions(db) - a - overhead;
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], double(total) / runs};
}

// The round trip every figure is set beside.
inline Medida select1(const QSqlDatabase &db)
{
    return mede(db, 500, [] {}, [&] {
        QSqlQuery q(db);
        q.exec("select 1");
        q.next();
    });
}

inline void relata(const char *oque, const Medida &m, double select1)
{
    std::printf("  %-38s %8.3f ms  %5.2f statements  (%5.2f x SELECT 1)\n", oque, m.ms, m.statements, m.ms / select1);
}

} // namespace Bench
