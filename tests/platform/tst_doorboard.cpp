/*
 * Tests two door boards that answer the same four calls: SimulatedDoorBoard keeps its door string
 * and clock in a text file, and LibraryDoorBoard forwards Prepara, LePortas, LeDataHora and
 * AcertaDatahora to a shared library loaded at runtime. The library used is FAKEBOARD_PATH, the
 * fake board library that echoes back what it is given. The helpers read and write placa.txt in a
 * temporary directory, and init deletes that file before every test so each one starts with no
 * board file. FakeClock fixes the time the simulated board sees, and its advance moves that time
 * forward. Doors::create is checked to pick a board from environment variables.
 */
#include "doorboard.h"
#include "fakeclock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The door board of this build (a file) and the loader of a board library.
class TestDoorBoard : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString file() const { return dir.filePath("placa.txt"); }

    QByteArray contents()
    {
        QFile f(file());
        // A file that cannot be opened reads as an empty array, so a missing board file looks the
        // same as an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void setContents(const QByteArray &b)
    {
        QFile f(file());
        // Inside this void helper, a failed QVERIFY records the failure and returns before
        // anything is written.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }

private slots:
    void init() { QFile::remove(file()); }

    void prepareCreatesAnIntactBoard()
    {
        SimulatedDoorBoard b(file());
        // With no file on disk yet, the doors read as an empty string.
        QCOMPARE(b.LePortas(), QString());
        // Prepara(1, 1, 48) is expected to give 48 doors, exactly one of them 'F', at index 23.
        b.Prepara(1, 1, 48);
        const QString doors = b.LePortas();
        QCOMPARE(doors.size(), 48);
        QCOMPARE(doors.count('F'), 1);
        QCOMPARE(doors.at(23), QChar('F'));
        // Preparing again keeps what a person set.
        b.setDoors("FFF");
        // Prepara leaves an existing door string alone, even one shorter than the count it is
        // asked for.
        b.Prepara(1, 1, 8);
        QCOMPARE(b.LePortas(), QString("FFF"));
    }

    void doorStringIsTheFirstLineAsEdited_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("doors");
        // Only the first line is the door string, and the lines after it are not part of it.
        QTest::newRow("door 3 closed") << QByteArray("AAFAAAAAAAAAAAAAAAAAAAAF\nrelogio=0\n") << "AAFAAAAAAAAAAAAAAAAAAAAF";
        // The carriage return before the newline is dropped, so the result is "AFA", not "AFA\r".
        QTest::newRow("edited on Windows") << QByteArray("AFA\r\nrelogio=0\r\n") << "AFA";
        // With no newline at all, the whole file is the door string.
        QTest::newRow("no clock line") << QByteArray("FA") << "FA";
        QTest::newRow("empty file") << QByteArray() << "";
    }
    void doorStringIsTheFirstLineAsEdited()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, doors);
        setContents(text);
        SimulatedDoorBoard b(file());
        QCOMPARE(b.LePortas(), doors);
    }

    void clockRunsFromWhereItWasSet()
    {
        FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0)));
        SimulatedDoorBoard b(file());
        b.Prepara(1, 1, 8);
        // Before any setting, the clock reads the FakeClock time in dd/MM/yyyy HH:mm:ss form.
        QCOMPARE(b.LeDataHora(), QString("05/03/2024 10:00:00"));
        // The test expects this setting to read back as 14:07:09 on the same date.
        b.AcertaDatahora("0503241407093");
        QCOMPARE(b.LeDataHora(), QString("05/03/2024 14:07:09"));
        // The set time then runs on with the clock: 61 seconds after 14:07:09 reads as 14:08:10.
        clock.advance(61);
        QCOMPARE(b.LeDataHora(), QString("05/03/2024 14:08:10"));
        // The doors survive the clock's writing.
        QCOMPARE(b.LePortas().size(), 48);
        // A setting that cannot be parsed is ignored, and the running clock keeps its time.
        b.AcertaDatahora("nonsense");
        QCOMPARE(b.LeDataHora(), QString("05/03/2024 14:08:10"));
    }

    void libraryBoardPassesTheCallsThrough()
    {
        LibraryDoorBoard b(FAKEBOARD_PATH);
        QVERIFY2(b.isLoaded(), qPrintable(b.errorString()));
        b.Prepara(1, 1, 48);
        // The fake formats its three arguments as "P%d,%d,%d". It reports "relogio parado" until
        // AcertaDatahora stores the given text exactly as written.
        QCOMPARE(b.LePortas(), QString("P1,1,48"));
        QCOMPARE(b.LeDataHora(), QString("relogio parado"));
        b.AcertaDatahora("0503241407093");
        QCOMPARE(b.LeDataHora(), QString("0503241407093"));
    }

    void missingLibraryIsAnEmptyBoard_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no such file") << dir.filePath("nada.so");
        // This library loads but lacks the board's functions, and that counts as a failed load
        // too.
        QTest::newRow("library without the board's functions") << QString("libm.so.6");
    }
    void missingLibraryIsAnEmptyBoard()
    {
        QFETCH(QString, path);
        LibraryDoorBoard b(path);
        QVERIFY(!b.errorString().isEmpty());
        // On an unloaded board, calls do nothing and reads return empty strings instead of
        // failing.
        b.Prepara(1, 1, 48);
        b.AcertaDatahora("0503241407093");
        QCOMPARE(b.LePortas(), QString());
        QCOMPARE(b.LeDataHora(), QString());
    }

    void stationBoardFollowsTheEnvironment()
    {
        // With MOTEL_DOORBOARD unset, create builds a simulated board on placa.txt under
        // MOTEL_HOME. Setting MOTEL_DOORBOARD to a library path makes it a LibraryDoorBoard.
        qputenv("MOTEL_HOME", dir.path().toLocal8Bit());
        qunsetenv("MOTEL_DOORBOARD");
        auto sim = Doors::create();
        QVERIFY(dynamic_cast<SimulatedDoorBoard *>(sim.get()));
        QCOMPARE(static_cast<SimulatedDoorBoard *>(sim.get())->fileName(), file());
        qputenv("MOTEL_DOORBOARD", FAKEBOARD_PATH);
        auto lib = Doors::create();
        QVERIFY(dynamic_cast<LibraryDoorBoard *>(lib.get()));
        // Unset again so the variable does not affect anything later in this process.
        qunsetenv("MOTEL_DOORBOARD");
    }
};

QTEST_GUILESS_MAIN(TestDoorBoard)
#include "tst_doorboard.moc"
