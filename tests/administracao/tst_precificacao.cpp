#include "precificacao.h"

#include <QtTest>

using namespace administracao;

// The price rules of the products: sale price from cost and margin, and back.
class TestPrecificacao : public QObject {
    Q_OBJECT

private slots:
    void venda_data()
    {
        QTest::addColumn<double>("custo");
        QTest::addColumn<double>("margem");
        QTest::addColumn<QString>("venda");
        QTest::newRow("no margin, no price") << 10.0 << 0.0 << "";
        QTest::newRow("whole") << 10.0 << 50.0 << "15.00";
        QTest::newRow("half centavo up") << 0.05 << 50.0 << "0.08";
        QTest::newRow("below half down") << 3.33 << 10.0 << "3.66";
        QTest::newRow("negative margin") << 10.0 << -25.5 << "7.45";
    }
    void venda()
    {
        QFETCH(double, custo);
        QFETCH(double, margem);
        QFETCH(QString, venda);
        const std::optional<Dinheiro> v = Precificacao::venda(Dinheiro::fromReais(custo), margem);
        QCOMPARE(v ? QString::number(v->reais(), 'f', 2) : QString(), venda);
    }

    void margem_data()
    {
        QTest::addColumn<double>("venda");
        QTest::addColumn<double>("custo");
        QTest::addColumn<QString>("margem");
        QTest::newRow("no cost, no margin") << 15.0 << 0.0 << "";
        QTest::newRow("half again") << 15.0 << 10.0 << "50.0000";
        QTest::newRow("below cost") << 7.5 << 10.0 << "-25.0000";
        QTest::newRow("a third") << 4.0 << 3.0 << "33.3333";
    }
    void margem()
    {
        QFETCH(double, venda);
        QFETCH(double, custo);
        QFETCH(QString, margem);
        const std::optional<double> m = Precificacao::margem(Dinheiro::fromReais(venda), Dinheiro::fromReais(custo));
        QCOMPARE(m ? QString::number(*m, 'f', 4) : QString(), margem);
    }
};

QTEST_GUILESS_MAIN(TestPrecificacao)
#include "tst_precificacao.moc"
