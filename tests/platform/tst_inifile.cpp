/*
 * Tests IniFile, which reads and writes INI values by section and key. Section names, key names
 * and even the file name are matched without regard to case. Each writeString reaches the file at
 * once, keeps comments and other lines, and writes no byte-order mark; a file it creates gets mode
 * 0600. Integers and flags fall back to the default when the text is not a number, and a leading $
 * marks hex. The read and write helpers touch the temporary directory's files directly, without
 * IniFile.
 */
#include "inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

class TestIniFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString read(const QString &name)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    void write(const QString &name, const QByteArray &text)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
    }

private slots:
    void sectionsAndKeysIgnoreCase()
    {
        write("a.ini", "[config]\nModuloMesa=1\n");
        IniFile ini(dir.filePath("a.ini"));
        QCOMPARE(ini.readString("CONFIG", "modulomesa"), QStringLiteral("1"));
        ini.writeString("Config", "MODULOMESA", "0");
        // A count of one, ignoring case, shows the existing key was replaced in place rather than
        // added again under another spelling.
        QCOMPARE(read("a.ini").count("odulo", Qt::CaseInsensitive), 1);
        // "0" reads as false even though the default is true.
        QCOMPARE(ini.readBool("CONFIG", "modulomesa", true), false);
    }

    void writeKeepsEveryOtherLine()
    {
        write("b.ini", "; station of the front desk\n[BANCO]\nHOSTNAME=srv\nDATABASE=motel\n\n[GERAL]\nORDEM=1\n");
        IniFile ini(dir.filePath("b.ini"));
        ini.writeString("BANCO", "PORTA", "3306");
        const QString text = read("b.ini");
        QVERIFY(text.contains("; station of the front desk"));
        QVERIFY(text.contains("HOSTNAME=srv"));
        QVERIFY(text.contains("DATABASE=motel"));
        QVERIFY(text.contains("ORDEM=1"));
        QVERIFY(text.contains("PORTA=3306"));
        QFile raw(dir.filePath("b.ini"));
        raw.open(QIODevice::ReadOnly);
        // The file must not start with a UTF-8 byte-order mark.
        QVERIFY(!raw.readAll().startsWith("\xEF\xBB\xBF"));
    }

    void fileNameIgnoresCase()
    {
        write("SISTEMA.INI", "[BANCO]\nHOSTNAME=x\n");
        IniFile ini(dir.filePath("sistema.ini"));
        QCOMPARE(ini.readString("banco", "hostname"), QStringLiteral("x"));
        ini.writeString("BANCO", "DATABASE", "m");
        // The write goes to the existing SISTEMA.INI rather than creating a lowercase sistema.ini.
        QVERIFY(!QFile::exists(dir.filePath("sistema.ini")));
        QVERIFY(read("SISTEMA.INI").contains("DATABASE=m"));
    }

    void rawValuesSurvive()
    {
        IniFile ini(dir.filePath("c.ini"));
        // Backslashes are stored as written, with no escaping, so a UNC path and a trailing
        // backslash survive a reload.
        ini.writeString("CONFIG", "IMPRIMEEM", "\\\\servidor\\impressora");
        ini.writeString("CONFIG", "FOTOS", "C:\\MOTEL\\FOTOS\\");
        IniFile again(dir.filePath("c.ini"));
        QCOMPARE(again.readString("CONFIG", "IMPRIMEEM"), QStringLiteral("\\\\servidor\\impressora"));
        QCOMPARE(again.readString("CONFIG", "FOTOS"), QStringLiteral("C:\\MOTEL\\FOTOS\\"));
        QVERIFY(read("c.ini").contains("IMPRIMEEM=\\\\servidor\\impressora"));
    }

    void newFileIsPrivate()
    {
        IniFile ini(dir.filePath("d.ini"));
        ini.writeString("BANCO", "PASSWORD", "c2VncmVkbw==");
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(dir.filePath("d.ini")).constData(), &st), 0);
        // Only the owner may read and write a newly created file.
        QCOMPARE(int(st.st_mode & 0777), 0600);
    }

    void lineBreakRefused()
    {
        IniFile ini(dir.filePath("e.ini"));
        // A value with a line break would start a new [BANCO] section in the file. It throws
        // invalid_argument and leaves no file behind.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ini.writeString("A", "B", "x\n[BANCO]"));
        QVERIFY(!QFile::exists(dir.filePath("e.ini")));
    }

    void numbersReadAsTheProfileRoutinesDo_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("integer");
        QTest::addColumn<bool>("flag");
        QTest::newRow("zero") << "0" << 0 << false;
        QTest::newRow("one") << "1" << 1 << true;
        QTest::newRow("minus one") << "-1" << -1 << true;
        // A non-number or an empty value gives the default of 7 and the default true. "-1" reads
        // as true, like any nonzero value, and "$10" reads as 16.
        QTest::newRow("not a number") << "S" << 7 << true;
        QTest::newRow("empty") << "" << 7 << true;
        QTest::newRow("hex") << "$10" << 16 << true;
    }
    void numbersReadAsTheProfileRoutinesDo()
    {
        QFETCH(QString, value);
        QFETCH(int, integer);
        QFETCH(bool, flag);
        IniFile ini(dir.filePath("f.ini"));
        ini.writeString("X", "K", value);
        QCOMPARE(ini.readInteger("X", "K", 7), integer);
        QCOMPARE(ini.readBool("X", "K", true), flag);
    }

    void missingKeysGiveDefaults()
    {
        IniFile ini(dir.filePath("nothing.ini"));
        QCOMPARE(ini.readString("BANCO", "HOSTNAME", "d"), QStringLiteral("d"));
        QCOMPARE(ini.readInteger("BANCO", "PORTA", 0), 0);
        // A file that does not exist is no error: reads give their defaults and no section exists.
        QVERIFY(!ini.sectionExists("BANCO"));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
