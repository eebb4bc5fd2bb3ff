#include "station.h"

#include <QtTest>

// Tests that start a misbehaving program (faulty_child) the way the suite's tests
// start theirs. Each is meant to fail but the last: tst_child_reports runs them.
class TestPlanted : public QObject {
    Q_OBJECT
    Station m_station;

private slots:
    void childProgram_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("stop"); // else the program ends by itself and the test looks no further
        QTest::newRow("report") << "overflow" << false;
        QTest::newRow("leak") << "leak" << false;
        QTest::newRow("exit") << "exit" << true;
        QTest::newRow("abort") << "abort" << true;
        QTest::newRow("alive") << "" << true;
    }
    void childProgram()
    {
        QFETCH(QString, mode);
        QFETCH(bool, stop);
        QProcess child;
        QVERIFY(m_station.start(child, FAULTY_CHILD, mode.isEmpty() ? QStringList() : QStringList{mode}));
        if (!mode.isEmpty())
            QVERIFY(child.waitForFinished());
        if (stop)
            QVERIFY_STOP(child);
    }
};

QTEST_GUILESS_MAIN(TestPlanted)
#include "tst_planted.moc"
