#include "dinheiro.h"

#include <QtTest>

// An amount shared out: a unit price, an average. Rounded half away from zero,
// exactly as the unit price by 1/n and the average through reais gave it.
class TestDinheiro : public QObject {
    Q_OBJECT

private slots:
    void divididoPor_data()
    {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<qint64>("resultado");
        QTest::newRow("exact") << qint64(1500) << qint64(3) << qint64(500);
        QTest::newRow("third down") << qint64(1000) << qint64(3) << qint64(333);
        QTest::newRow("two thirds up") << qint64(200) << qint64(3) << qint64(67);
        QTest::newRow("half up") << qint64(5) << qint64(2) << qint64(3);
        QTest::newRow("half of a big amount up") << qint64(9999999) << qint64(2) << qint64(5000000);
        QTest::newRow("below half down") << qint64(1001) << qint64(4) << qint64(250);
        QTest::newRow("above half up") << qint64(1003) << qint64(4) << qint64(251);
        QTest::newRow("negative half away") << qint64(-5) << qint64(2) << qint64(-3);
        QTest::newRow("negative third") << qint64(-1000) << qint64(3) << qint64(-333);
        QTest::newRow("negative two thirds") << qint64(-200) << qint64(3) << qint64(-67);
        QTest::newRow("by a negative count") << qint64(5) << qint64(-2) << qint64(-3);
        QTest::newRow("by one") << qint64(1234) << qint64(1) << qint64(1234);
        QTest::newRow("by seven") << qint64(1000) << qint64(7) << qint64(143);
        QTest::newRow("zero") << qint64(0) << qint64(5) << qint64(0);
        QTest::newRow("nothing to share") << qint64(1234) << qint64(0) << qint64(0);
    }
    void divididoPor()
    {
        QFETCH(qint64, centavos);
        QFETCH(qint64, n);
        QFETCH(qint64, resultado);
        const Dinheiro d = Dinheiro::centavos(centavos);
        QCOMPARE(d.divididoPor(n).emCentavos(), resultado);
        // The same as the unit price and the average came out before.
        if (n != 0) {
            QCOMPARE(d.vezes(1.0 / double(n)).emCentavos(), resultado);
            QCOMPARE(Dinheiro::fromReais(d.reais() / double(n)).emCentavos(), resultado);
        }
    }
};

QTEST_GUILESS_MAIN(TestDinheiro)
#include "tst_dinheiro.moc"
