/*
 * Tests PrinterDevice, which turns a printer port name into a device or file path and writes lines
 * of text between open and close. initTestCase points MOTEL_DRIVE_C at a temporary directory so
 * that Windows paths land there.
 */
#include "printerdevice.h"

#include <QTemporaryDir>
#include <QtTest>

// The printer port written as a text file.
class TestPrinterDevice : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { qputenv("MOTEL_DRIVE_C", QFile::encodeName(m_dir.path())); }

    void portNamesMapToDevicesAndPaths_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("caminho");
        QTest::newRow("LPT1") << "LPT1" << "/dev/usb/lp0";
        // Case and a trailing colon do not matter. LPTn maps to /dev/usb/lp(n-1), and a Linux path
        // is used as given.
        QTest::newRow("lpt2:") << "lpt2:" << "/dev/usb/lp1";
        QTest::newRow("Linux path") << "/dev/usb/lp3" << "/dev/usb/lp3";
        QTest::newRow("Windows file") << "C:\\RECIBO.txt" << m_dir.filePath("RECIBO.txt");
    }
    void portNamesMapToDevicesAndPaths()
    {
        QFETCH(QString, nome);
        QFETCH(QString, caminho);
        QCOMPARE(PrinterDevice::devicePath(nome), caminho);
    }

    void eachWriteStartsANewFileOfLatin1LinesEndingInCrLf()
    {
        const QString f = m_dir.filePath("nota.txt");
        // Two writes leave a single copy of the lines, so each open starts the file over. ã
        // becomes one Latin-1 byte, the embedded newline splits "a" and "b" into two lines, every
        // line ends in CR LF, and shell-like text is written as plain text.
        for (int vez = 0; vez < 2; ++vez) {
            PrinterDevice d(f);
            d.open();
            d.writeLines({"Operador :ANA", "", "Exclusão; rm -rf $HOME", "a\nb"});
            d.close();
        }
        QFile r(f);
        QVERIFY(r.open(QIODevice::ReadOnly));
        QCOMPARE(r.readAll(), QByteArray("Operador :ANA\r\n\r\nExclus\xe3o; rm -rf $HOME\r\na\r\nb\r\n"));
    }

    void aDeviceThatCannotBeOpenedIsAnError()
    {
        PrinterDevice d(m_dir.filePath("no/such/folder/lp"));
        // An unreachable folder and an empty name both throw PrinterError on open.
        QVERIFY_THROWS_EXCEPTION(PrinterError, d.open());
        PrinterDevice vazio("");
        QVERIFY_THROWS_EXCEPTION(PrinterError, vazio.open());
    }
};

QTEST_GUILESS_MAIN(TestPrinterDevice)
#include "tst_printerdevice.moc"
