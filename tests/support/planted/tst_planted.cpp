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
        QTest::addColumn<bool>("stop"); // else the test looks no further than the program's end
        QTest::addColumn<bool>("endsByItself"); // as the test expects
        QTest::newRow("report") << "overflow" << false << true;
        QTest::newRow("leak") << "leak" << false << true;
        QTest::newRow("exit") << "exit" << true << false;
        QTest::newRow("abort") << "abort" << true << false;
        QTest::newRow("unseen") << "exit" << false << false;
        QTest::newRow("alive") << "" << true << false;
    }
    void childProgram()
    {
        QFETCH(QString, mode);
        QFETCH(bool, stop);
        QFETCH(bool, endsByItself);
        QProcess child;
        QVERIFY(m_station.start(child, FAULTY_CHILD, mode.isEmpty() ? QStringList() : QStringList{mode},
                                endsByItself ? Station::Ends::ByItself : Station::Ends::WhenStopped));
        if (!mode.isEmpty())
            QTRY_VERIFY(child.state() == QProcess::NotRunning);
        if (stop)
            QVERIFY_STOP(child);
    }
};

QTEST_GUILESS_MAIN(TestPlanted)
#include "tst_planted.moc"
