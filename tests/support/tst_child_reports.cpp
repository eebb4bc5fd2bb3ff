#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// A test fails when a program it started reported or died: each planted test
// (planted/) starts a program that misbehaves one way, and ctest, with the
// settings of every test of this build, must fail it for that reason.
class TestChildReports : public QObject {
    Q_OBJECT

private slots:
    void plantedTestFails_data()
    {
        QTest::addColumn<QString>("test");
        QTest::addColumn<bool>("sanitizer"); // only the sanitized build reports it
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("output");
        const QString regex = "***Failed  Error regular expression found in output.";
        // The planted test itself passed: only the report on its output fails it.
        QTest::newRow("a report of a program that ended")
            << "planted_report" << true << regex << "runtime error: signed integer overflow";
        QTest::newRow("a leak of a program that ended")
            << "planted_leak" << true << regex << "ERROR: LeakSanitizer: detected memory leaks";
        QTest::newRow("a program that ended before its stop")
            << "planted_exit" << false << "***Failed"
            << "faulty_child had ended before the test stopped it (exit code 3)";
        QTest::newRow("a program that crashed before its stop")
            << "planted_abort" << false << "***Failed" << "faulty_child had ended before the test stopped it (signal 6)";
        // A test that never reaches its stop still sees the end.
        QTest::newRow("a program that ended while the test waited")
            << "planted_unseen" << false << "***Failed"
            << "faulty_child had ended before the test stopped it (exit code 3)";
        QTest::newRow("a program that ran until its stop") << "planted_alive" << false << "   Passed" << QString();
    }
    void plantedTestFails()
    {
        QFETCH(QString, test);
        QFETCH(bool, sanitizer);
        QFETCH(QString, result);
        QFETCH(QString, output);
#ifdef __SANITIZE_ADDRESS__
        constexpr bool sanitized = true;
#else
        constexpr bool sanitized = false;
#endif
        if (sanitizer && !sanitized)
            QSKIP("the plain build has no sanitizer");
        QProcess ctest;
        ctest.setProcessChannelMode(QProcess::MergedChannels);
        ctest.start(CTEST_COMMAND, {"--test-dir", PLANTED_DIR, "-C", "Planted", "-R", "^" + test + "$",
                                    "--output-on-failure"});
        QVERIFY(ctest.waitForFinished(120000));
        const QString out = QString::fromUtf8(ctest.readAll());
        QVERIFY2(QRegularExpression("Test +#\\d+: " + test + " \\.+" + QRegularExpression::escape(result))
                     .match(out)
                     .hasMatch(),
                 qPrintable(out));
        QVERIFY2(out.contains(output), qPrintable(out));
        if (result.startsWith("***Failed  Error"))
            QVERIFY2(QRegularExpression("Totals: \\d+ passed, 0 failed").match(out).hasMatch(), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TestChildReports)
#include "tst_child_reports.moc"
