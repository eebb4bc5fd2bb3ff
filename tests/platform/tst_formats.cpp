/*
 * Tests Formats' Brazilian-style text for money, numbers and dates, the Dinheiro amount it
 * formats, and Paths::fromWindows. Amounts are printed with a decimal comma and points between
 * thousands. A double in reais becomes centavos by rounding half away from zero, and only amounts
 * up to 99.999,99 either way count as within the limit. Delphi-style date patterns are turned into
 * Qt ones. Windows drive paths are mapped under the directory named in MOTEL_DRIVE_C.
 */
#include "formats.h"
#include "paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>

class TestFormats : public QObject {
    Q_OBJECT
private slots:
    void money_data()
    {
        QTest::addColumn<double>("reais");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("reaisText");
        QTest::newRow("cents") << 12.5 << "12,50" << "R$ 12,50";
        // As a double, 2.675 lies just below 2.675, yet the expected result is 2,68.
        QTest::newRow("half rounds away") << 2.675 << "2,68" << "R$ 2,68";
        // Half a centavo below zero rounds away from zero to -0,01 and keeps its minus sign.
        QTest::newRow("negative half") << -0.005 << "-0,01" << "R$ -0,01";
        QTest::newRow("zero") << 0.0 << "0,00" << "R$ 0,00";
        // float(35.9) widened to double is slightly above 35.9 and must still print as 35,90.
        QTest::newRow("float column") << double(float(35.9)) << "35,90" << "R$ 35,90";
    }
    void money()
    {
        QFETCH(double, reais);
        QFETCH(QString, numero);
        QFETCH(QString, reaisText);
        QCOMPARE(Formats::numero(Dinheiro::fromReais(reais)), numero);
        QCOMPARE(Formats::reais(reais), reaisText);
    }

    void moneyArithmetic()
    {
        const Dinheiro hora = Dinheiro::fromReais(10.0);
        // 10 reais times 1.5 gives 1500 centavos.
        QCOMPARE(hora.vezes(1.5).emCentavos(), 1500);
        // 10% of 3333 centavos is 333.3, which rounds to 333. 50% of 5 centavos is 2.5, which
        // rounds up to 3.
        QCOMPARE(Dinheiro::fromReais(33.33).porcento(10).emCentavos(), 333);
        QCOMPARE(Dinheiro::fromReais(0.05).porcento(50).emCentavos(), 3);
        // milhar puts points between thousands: 123456789 centavos prints as 1.234.567,89.
        QCOMPARE(Formats::milhar(Dinheiro::centavos(123456789)), QStringLiteral("1.234.567,89"));
    }

    // Up to 99.999,99; beyond it nothing wraps round, however large.
    void moneyLimit_data()
    {
        QTest::addColumn<double>("reais");
        QTest::addColumn<bool>("dentro");
        QTest::newRow("the largest") << 99999.99 << true;
        QTest::newRow("its negative") << -99999.99 << true;
        QTest::newRow("one centavo more") << 100000.0 << false;
        // 99999.995 is expected to round up to 100.000,00 and so fall outside the limit.
        QTest::newRow("rounds up past it") << 99999.995 << false;
        QTest::newRow("a price of 10^17") << 1e17 << false;
        QTest::newRow("a float column's largest") << double(std::numeric_limits<float>::max()) << false;
        QTest::newRow("minus 10^17") << -1e17 << false;
    }
    void moneyLimit()
    {
        QFETCH(double, reais);
        QFETCH(bool, dentro);
        // limitado gives no value outside the limit, and dentroDoLimite on the unchecked amount
        // must agree with it.
        const auto d = Dinheiro::limitado(reais);
        QCOMPARE(d.has_value(), dentro);
        const Dinheiro bruto = Dinheiro::fromReais(reais);
        QCOMPARE(bruto.dentroDoLimite(), dentro);
        // The sign survives, also through a quantity and a sum.
        QCOMPARE(bruto * 999 + bruto > Dinheiro(), reais > 0);
        QCOMPARE(Formats::valorAcimaDoLimite(), QStringLiteral("Valor acima do limite de R$ 99.999,99!"));
    }

    void numbersWithComma_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "12,5" << true << 12.5;
        // Blanks around the number are allowed.
        QTest::newRow("blanks") << " 3 " << true << 3.0;
        // A point is not accepted in place of the decimal comma.
        QTest::newRow("point refused") << "12.5" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "1a" << false << 0.0;
        QTest::newRow("negative") << "-0,75" << true << -0.75;
    }
    void numbersWithComma()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const auto v = Formats::paraNumero(text);
        QCOMPARE(v.has_value(), ok);
        if (ok)
            QCOMPARE(*v, value);
    }

    // A FLOAT column's value comes as the double nearest the float: printed as typed.
    void floatsAsTyped_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        // double(33.33f) is a little above 33.33, yet numeroFloat prints it as typed. The place
        // count caps the decimals, and trailing zeros are dropped, as with 0,1 and 35.
        QTest::newRow("margin") << double(33.33f) << 2 << "33,33";
        QTest::newRow("tenth") << double(0.1f) << 2 << "0,1";
        // With -1 the float's own digits are kept, giving 12345,67.
        QTest::newRow("centavos kept") << double(12345.67f) << -1 << "12345,67";
        QTest::newRow("a third to two places") << double(1.0f / 3) << 2 << "0,33";
        QTest::newRow("whole") << 35.0 << 2 << "35";
        // Rounded to two places, -0.001 prints as 0, with no minus sign.
        QTest::newRow("no minus zero") << double(-0.001f) << 2 << "0";
        QTest::newRow("a double stays itself") << 0.1 << -1 << "0,1";
    }
    void floatsAsTyped()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(Formats::numeroFloat(value, decimals), text);
    }

    void delphiPatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("qt");
        QTest::newRow("date and minutes") << "dd/mm/yyyy hh:mm" << "01/05/2026 22:07" << "dd/MM/yyyy HH:mm";
        // Delphi's mm is the month except right after hh, where it is minutes, as the third row
        // shows. nn is minutes, and double-quoted text becomes Qt single-quoted text.
        QTest::newRow("nn minutes") << "dd/mm/yy hh:nn:ss" << "01/05/26 22:07:09" << "dd/MM/yy HH:mm:ss";
        QTest::newRow("month after minutes") << "hh:mm dd/mm" << "22:07 01/05" << "HH:mm dd/MM";
        QTest::newRow("long month") << "mmmm/yyyy" << "maio/2026" << "MMMM/yyyy";
        QTest::newRow("quoted") << "\"Dia\" dd" << "Dia 01" << "'Dia' dd";
    }
    void delphiPatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(QString, qt);
        const QDateTime t(QDate(2026, 5, 1), QTime(22, 7, 9));
        QCOMPARE(Formats::formataData(pattern, t), text);
        QCOMPARE(Formats::padraoQt(pattern), qt);
    }

    void dateTimeLeavesMidnightOut()
    {
        // At exactly midnight dataHora gives only the date; one second later the time is included.
        QCOMPARE(Formats::dataHora(QDateTime(QDate(2026, 5, 1), QTime(0, 0))), QStringLiteral("01/05/2026"));
        QCOMPARE(Formats::dataHora(QDateTime(QDate(2026, 5, 1), QTime(0, 0, 1))), QStringLiteral("01/05/2026 00:00:01"));
        // An impossible date such as 31 February gives an invalid QDateTime.
        QCOMPARE(Formats::paraDataHora("31/02/2026"), QDateTime());
        QCOMPARE(Formats::paraDataHora("01/05/2026 22:07"), QDateTime(QDate(2026, 5, 1), QTime(22, 7)));
    }

    void windowsPathsMapUnderTheDriveRoot()
    {
        QTemporaryDir dir;
        qputenv("MOTEL_DRIVE_C", dir.path().toUtf8());
        QDir(dir.path()).mkpath("Motel/Fotos");
        QFile f(dir.filePath("Motel/Fotos/A.JPG"));
        f.open(QIODevice::WriteOnly);
        f.close();
        // Names are matched without regard to case, so C:\MOTEL\FOTOS\a.jpg finds the existing
        // Motel/Fotos/A.JPG under MOTEL_DRIVE_C.
        QCOMPARE(Paths::fromWindows("C:\\MOTEL\\FOTOS\\a.jpg"), dir.filePath("Motel/Fotos/A.JPG"));
        // A lowercase drive letter maps the same way.
        QCOMPARE(Paths::fromWindows("c:\\logp.txt"), dir.filePath("logp.txt"));
        // A path with no drive letter comes back unchanged.
        QCOMPARE(Paths::fromWindows("/tmp/x"), QStringLiteral("/tmp/x"));
        qunsetenv("MOTEL_DRIVE_C");
    }
};

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
