#include "cadastro.h"
#include "lancamentoestoque.h"
#include "record.h"

using namespace administracao;

// The rules of a stock booking: the typed values, the sale price proposed
// after an entry, and what a booking writes.
class TestLancamentoEstoque : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("lancamentoestoque"); }
    void cleanupTestCase() { c.reset(); }
    void init() { c->limpa({"estoque", "logestoque"}); }

    void converte_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("custo");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("valid") << "04/05/2026" << "3" << "1,235" << "2026-05-04 3 124";
        QTest::newRow("no date") << "31/02/2026" << "3" << "1" << "'31/02/2026' não é uma data válida";
        QTest::newRow("no quantity") << "04/05/2026" << "" << "1" << "'' não é um valor inteiro válido";
        QTest::newRow("no cost") << "04/05/2026" << "3" << "1,2,3" << "'1,2,3' não é um valor de ponto flutuante válido";
        QTest::newRow("beyond the limit") << "04/05/2026" << "3" << "100000"
                                          << "Valor acima do limite de R$ 99.999,99!";
    }
    void converte()
    {
        QFETCH(QString, data);
        QFETCH(QString, quantidade);
        QFETCH(QString, custo);
        QFETCH(QString, resultado);
        QString visto;
        try {
            const LancamentoEstoque::Lancamento l =
                LancamentoEstoque::converte(1, false, data, "NF", "OBS", quantidade, custo);
            visto = QStringLiteral("%1 %2 %3")
                        .arg(l.data.toString(Qt::ISODate))
                        .arg(l.quantidade)
                        .arg(l.custoGravado.emCentavos());
        } catch (const RecordError &e) {
            visto = e.text();
        }
        QCOMPARE(visto, resultado);
    }

    // cost + cost / 100 x margin, shown to the centavo.
    void propostaVenda_data()
    {
        QTest::addColumn<double>("custo");
        QTest::addColumn<double>("margem");
        QTest::addColumn<QString>("proposta");
        QTest::newRow("margin 1") << 2.0 << 1.0 << "2.02";
        QTest::newRow("margin 35,5") << 10.0 << 35.5 << "13.55";
        QTest::newRow("half centavo up") << 0.5 << 1.0 << "0.51";
        QTest::newRow("below half down") << 1.24 << 35.0 << "1.67";
        QTest::newRow("no cost") << 0.0 << 50.0 << "0.00";
    }
    void propostaVenda()
    {
        QFETCH(double, custo);
        QFETCH(double, margem);
        QFETCH(QString, proposta);
        QCOMPARE(QString::number(LancamentoEstoque::propostaVenda(custo, margem).reais(), 'f', 2), proposta);
    }

    // A booking of a product that is gone writes nothing.
    void produtoAusente()
    {
        const QSqlDatabase db = c->dm->ConexaoBD();
        const auto l = LancamentoEstoque::converte(99, true, "04/05/2026", "", "", "1", "1");
        QVERIFY(!LancamentoEstoque::leProduto(db, 99));
        QVERIFY_THROWS_EXCEPTION(RecordError, LancamentoEstoque::grava(db, l, std::nullopt));
        Db::rollback(db);
        QCOMPARE(c->valor("SELECT COUNT(*) FROM logestoque"), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestLancamentoEstoque)
#include "tst_lancamentoestoque.moc"
