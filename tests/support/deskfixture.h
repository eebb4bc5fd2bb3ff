#pragma once
#include "dados.h"
#include "fakeclock.h"
#include "scripteddialogs.h"
#include "testdb.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

// What the front desk's test programs share: a station folder that is both home
// and drive C, the test database, the data module a test logs in, a scripted
// dialog service per test function (any box a test did not script fails it) and
// the clock a test may set. A test class inherits it and calls it from its own
// initTestCase(), init() and cleanup().
class DeskFixture {
public:
    // The cash entries of the busy night (noiteMovimentada), in the order written.
    static QStringList lancamentosDaNoite();

protected:
    QTemporaryDir m_home;
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TdmDados> m_dm;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<FakeClock> m_clock;

    // initTestCase(): the station folder and the database `name`.
    void openStation(const char *name);
    // init(): a fresh scripted dialog service; the second connection's snapshot
    // ended; `tables` emptied; with `standardClass`, the room class "00001"
    // "Standard" that awards no points.
    void startTest(const QStringList &tables, bool standardClass = true);
    // A busy night at `agora`, every text as long as its column lets the desk
    // write it: 14 occupied rooms ("01" to "14") with long guest names and room
    // descriptions, wake-up calls, discounts and, on some, the exit time; three
    // free rooms of the class "00002" "Suíte Master Hidromassagem" with calls
    // booked; two rooms in cleaning; and an open cash book of entries 100
    // characters long (withdrawals and reinforcements authorised by
    // ADMINISTRADOR). Needs `aptos`, `classif` and `caixa` emptied by startTest().
    void noiteMovimentada(const QDateTime &agora);
    // Another station commits `sql`; then the desk's `tique` timer, when given,
    // ticks once as it does on its own (the board's refresh reads the change).
    void gravaEmOutraEstacao(const QString &sql, Db::Binds binds = {}, QTimer *tique = nullptr);
    // cleanup(): the data module closed, the door board and the clock gone, and
    // every scripted box shown.
    void endTest();
};
