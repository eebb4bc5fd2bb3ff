#include "cadastro.h"
#include "projecaodespesas.h"
#include "recusa.h"

using namespace administracao;

// An expense projected into instalments: the memo numbering, the amount of each
// instalment, and the refusals checked before anything is written.
class TestProjecaoDespesas : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("projecaodespesas"); }
    void cleanupTestCase() { c.reset(); }
    void init() { c->limpa({"tbdespesa"}); }

    void obs_data()
    {
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<int>("i");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<int>("total");
        QTest::newRow("short memo") << 7 << 1 << 3 << "AAAAAAA  1/3" << 12;
        QTest::newRow("long memo cut") << 100 << 2 << 12 << "AAAA  2/12" << 100;
        QTest::newRow("hundreds") << 99 << 100 << 120 << "AAA  100/120" << 100;
    }
    void obs()
    {
        QFETCH(int, tamanho);
        QFETCH(int, i);
        QFETCH(int, n);
        QFETCH(QString, fim);
        QFETCH(int, total);
        const QString o = ProjecaoDespesas::obs(QString(tamanho, 'A'), i, n);
        QVERIFY2(o.endsWith(fim), qPrintable(o));
        QCOMPARE(o.size(), total);
    }

    // Every instalment holds the amount to the centavo, halves away from zero.
    void projeta_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("whole") << 100.0 << "100.00";
        QTest::newRow("half centavo up") << 0.125 << "0.13";
        QTest::newRow("negative half away") << -0.125 << "-0.13";
    }
    void projeta()
    {
        QFETCH(double, valor);
        QFETCH(QString, gravado);
        ProjecaoDespesas::PlanoProjecao p;
        p.grupo = 1;
        p.subgrupo = 0;
        p.memorando = "ALUGUEL";
        p.valor = Dinheiro::fromReais(valor);
        p.inicial = QDate(2026, 1, 10);
        p.parcelas = 2;
        const QSqlDatabase db = c->dm->ConexaoBD();
        QVERIFY(ProjecaoDespesas::projeta(db, p, QDate(2026, 1, 5)).isValid());
        Db::commit(db);
        QCOMPARE(c->linhas("SELECT datavencimento, obs, CONCAT(CAST(valor AS DECIMAL(12, 2))) FROM tbdespesa "
                           "ORDER BY iddespesa"),
                 (QStringList{"2026-01-10|ALUGUEL  1/2|" + gravado, "2026-02-10|ALUGUEL  2/2|" + gravado}));
    }

    void recusa_data()
    {
        QTest::addColumn<bool>("mensal");
        QTest::addColumn<int>("passo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("day 0") << true << 0 << "Informe um dia do mês entre 1 e 31!";
        QTest::newRow("day 32") << true << 32 << "Informe um dia do mês entre 1 e 31!";
        QTest::newRow("interval 0") << false << 0 << "Informe um intervalo de pelo menos 1 dia!";
    }
    void recusa()
    {
        QFETCH(bool, mensal);
        QFETCH(int, passo);
        QFETCH(QString, texto);
        ProjecaoDespesas::PlanoProjecao p;
        p.inicial = QDate(2026, 1, 10);
        p.parcelas = 2;
        p.mensal = mensal;
        p.dia = p.intervalo = passo;
        try {
            ProjecaoDespesas::projeta(c->dm->ConexaoBD(), p, QDate(2026, 1, 5));
            QFAIL("no refusal");
        } catch (const Recusada &e) {
            QCOMPARE(e.texto(), texto);
            QCOMPARE(e.recusa().tipo, Recusa::Aviso);
        }
        Db::commit(c->dm->ConexaoBD());
        QCOMPARE(c->valor("SELECT COUNT(*) FROM tbdespesa"), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestProjecaoDespesas)
#include "tst_projecaodespesas.moc"
