#pragma once
// What the benchmarks measure: the median time of a call and the commands it
// sends (statements plus the preparing, resetting and closing of prepared ones),
// counted by the server for the session, printed beside the round trip of SELECT 1.
#include "database.h"
#include "sessioncommands.h"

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

struct Medida {
    double ms = 0;
    double commands = 0;
};

// Median time of `runs` calls of `f`, and the commands each sends.
inline Medida mede(const QSqlDatabase &db, int runs, const std::function<void()> &before,
                   const std::function<void()> &f)
{
    QList<double> times;
    qint64 total = 0;
    for (int i = 0; i < runs; ++i) {
        before();
        SessionCommands commands(db);
        QElapsedTimer t;
        t.start();
        f();
        times.append(t.nsecsElapsed() / 1e6);
        total += commands.count();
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
    std::printf("  %-38s %8.3f ms  %5.2f commands  (%5.2f x SELECT 1)\n", oque, m.ms, m.commands, m.ms / select1);
}

} // namespace Bench
