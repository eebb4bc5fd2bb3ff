/*
 * Exercises StockMovement against a per-suite test database: helpers insert products into estoque,
 * dishes into pratos with their itenspratos lines, and read a product's quantidade back by
 * contador. init() empties the four tables before every test, and most tests end with
 * Db::rollback, so their rows never reach other connections. The cases cover single-product
 * deductions and the minimum-stock warning, per-ingredient deductions for dishes, unknown or
 * malformed codes, the logestoque row written by movimenta, and two threads deducting at the same
 * time on their own connections.
 */
#include "database.h"
#include "recusa.h"
#include "stockmovement.h"
#include "testdb.h"

#include <QThread>
#include <QtTest>

// Stock moves by a delta the server adds, with its log row in the caller's unit.
class TestStockMovement : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;
    // The suite's main connection; every helper and every StockMovement in the single-threaded
    // tests runs on it, so their writes see each other before any commit.
    QSqlDatabase db() { return m_db->db(); }

    // Takes quantidade as a QVariant so a test can store a null. It returns the new contador
    // through last_insert_id(), which is per connection and so must run on the connection that did
    // the insert.
    int produto(const QString &descricao, const QVariant &quantidade, double minimo = 0)
    {
        Db::exec(db(), "insert into estoque (descricao, quantidade, minimo) values (:d, :q, :m)",
                 {{"d", descricao}, {"q", quantidade}, {"m", minimo}});
        return Db::scalar(db(), "select last_insert_id()").toInt();
    }
    // An empty list leaves a dish with no itenspratos lines, which goneOrEmptyItemsChangeNothing
    // uses to check that deducting it touches no stock.
    int prato(const QList<std::pair<int, double>> &itens)
    {
        Db::exec(db(), "insert into pratos (descricao, valor) values ('Prato', 10)");
        const int p = Db::scalar(db(), "select last_insert_id()").toInt();
        for (const auto &[produto, quantidade] : itens)
            Db::exec(db(), "insert into itenspratos (prato, produto, quantidade) values (:p, :r, :q)",
                     {{"p", p}, {"r", produto}, {"q", quantidade}});
        return p;
    }
    // Returns the raw QVariant so callers choose the conversion; a missing contador gives an
    // invalid value.
    QVariant quantidade(int contador)
    {
        return Db::scalar(db(), "select quantidade from estoque where contador = :c", {{"c", contador}});
    }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDb>("stockmovement"); }
    // Runs before each test so ids and the logestoque count start fresh;
    // twoStationsDeductingAtOnceLoseNothing commits its rows, so a rollback alone would not clear
    // them.
    void init() { m_db->truncate({"estoque", "pratos", "itenspratos", "logestoque"}); }

    // For a product with minimum 5, a warning is expected only when the result falls strictly
    // below it: 6 − 2 = 4 warns, while 6 − 1 = 5 does not.
    void aProductLineWarnsOnlyBelowItsMinimum_data()
    {
        QTest::addColumn<int>("antes");
        QTest::addColumn<double>("vendidos");
        QTest::addColumn<int>("depois");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("6 -> 5, at the minimum") << 6 << 1.0 << 5 << QString();
        QTest::newRow("6 -> 4, under it") << 6 << 2.0 << 4
                                         << QString("Produto: Cerveja\npossui apenas 4 unidade(s). Estoque mínimo: 5\n\n"
                                                    "Sua quantidade no estoque se encontra abaixo do mínimo determinado.");
        // 6 − 1.9 would be 4.1, yet 5 is expected, so the sold amount counts as 1: the fraction is
        // dropped, not rounded up to 2.
        QTest::newRow("fraction dropped") << 6 << 1.9 << 5 << QString();
        // Nothing stops the stock at zero: 1 − 3 gives −2, and the warning quotes the negative
        // figure.
        QTest::newRow("may go negative") << 1 << 3.0 << -2
                                         << QString("Produto: Cerveja\npossui apenas -2 unidade(s). Estoque mínimo: 5\n\n"
                                                    "Sua quantidade no estoque se encontra abaixo do mínimo determinado.");
    }
    void aProductLineWarnsOnlyBelowItsMinimum()
    {
        QFETCH(int, antes);
        QFETCH(double, vendidos);
        QFETCH(int, depois);
        QFETCH(QString, aviso);
        const int p = produto("Cerveja", antes, 5);
        // "N" names one product by its code given as text; the result is an optional warning,
        // empty when stock stays at or above the minimum.
        const auto r = StockMovement(db()).BaixaEstoque(QString::number(p), "N", vendidos);
        QCOMPARE(r.value_or(QString()), aviso);
        QCOMPARE(quantidade(p).toInt(), depois);
        // A sale through BaixaEstoque leaves no logestoque row; only movimenta with a Lancamento
        // writes one.
        QCOMPARE(Db::scalar(db(), "select count(*) from logestoque").toInt(), 0);
        Db::rollback(db());
    }

    // Three dishes take each line's quantity times 3: Pão 1 × 3 = 3 leaves 7, Carne 2 × 3 = 6
    // leaves 4, Queijo 0.5 × 3 = 1.5 rounds to 2 and leaves 8. Unlike a single product, a
    // fractional ingredient amount rounds rather than truncates.
    void aDishTakesEachIngredientTimesTheDishes()
    {
        const int a = produto("Pão", 10, 50), b = produto("Carne", 10, 50), c = produto("Queijo", 10);
        const int p = prato({{a, 1}, {b, 2}, {c, 0.5}});
        // No warning for ingredients, even under their minimum.
        QVERIFY(!StockMovement(db()).BaixaEstoque(QString::number(p), "S", 3));
        QCOMPARE(quantidade(a).toInt(), 7);
        QCOMPARE(quantidade(b).toInt(), 4);
        QCOMPARE(quantidade(c).toInt(), 8); // 1,5 rounds half up to 2
        Db::rollback(db());
    }

    void goneOrEmptyItemsChangeNothing()
    {
        const int a = produto("Água", 10);
        const int vazio = prato({});
        StockMovement m(db());
        QVERIFY(!m.BaixaEstoque(QString::number(vazio), "S", 2));
        // The unknown code 999 yields no warning in dish mode ("S") and in product mode ("N"), and
        // movimenta on it yields an empty result.
        QVERIFY(!m.BaixaEstoque("999", "S", 2));
        QVERIFY(!m.BaixaEstoque("999", "N", 2));
        QVERIFY(!m.movimenta(999, 5));
        QCOMPARE(quantidade(a).toInt(), 10);
        // A code that is not a whole number throws Recusada instead of being read as its leading
        // digits.
        QVERIFY_THROWS_EXCEPTION(Recusada, m.BaixaEstoque("12a", "N", 1));
        Db::rollback(db());
    }

    void aMoveWritesItsLogRowAndAnUnsetQuantityCountsAsZero()
    {
        // A product whose quantidade is null; adding 12 must give 12, so null counts as zero.
        const int p = produto("Gelo", QVariant());
        // The fields map in order onto tipoentradasaida, data, notafiscal, observacao, quantidade
        // and custo of the log row checked below.
        StockMovement::Lancamento l{"E", QDate(2026, 5, 1), "123", "Compra", 12, 1.234};
        // movimenta returns the product's state after the move, here with the new quantity and its
        // description.
        const auto s = StockMovement(db()).movimenta(p, 12, l);
        QVERIFY(s);
        QCOMPARE(s->quantidade, 12);
        QCOMPARE(s->descricao, QString("Gelo"));
        // custo is cast to double in SQL so the check does not depend on the column's decimal
        // type; it is then scaled by 1000 and rounded to avoid comparing floating-point values for
        // equality.
        QSqlQuery q = Db::exec(db(), "select codigoproduto, tipoentradasaida, data, notafiscal, observacao, quantidade, "
                                     "cast(custo as double) from logestoque");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), p);
        QCOMPARE(q.value(1).toString(), QString("E"));
        QCOMPARE(q.value(2).toDate(), QDate(2026, 5, 1));
        QCOMPARE(q.value(3).toString(), QString("123"));
        QCOMPARE(q.value(4).toString(), QString("Compra"));
        QCOMPARE(q.value(5).toInt(), 12);
        QCOMPARE(qRound(q.value(6).toDouble() * 1000), 1234);
        // Not committed: the caller's unit decides.
        QCOMPARE(Db::scalar(m_db->second(), "select count(*) from logestoque").toInt(), 0);
        Db::rollback(db());
    }

    // Two threads each deduct 3 units 50 times and commit after each. If a deduction read the
    // stock and wrote back a computed value instead of letting the server add a delta, interleaved
    // updates would lose some, and the stock would end above 1000 − 2 × 50 × 3 = 700.
    void twoStationsDeductingAtOnceLoseNothing()
    {
        const int p = produto("Refrigerante", 1000);
        // Committed so the product is visible to the stations' connections.
        Db::commit(db());
        const Db::Settings s = m_db->settings();
        // Each station opens its own named connection inside its thread, as a QSqlDatabase
        // connection may only be used from the thread that created it.
        auto estacao = [s, p](const QString &nome) {
            return QThread::create([s, p, nome] {
                {
                    QSqlDatabase c = Db::prepare(nome, s, Db::Mode::Main);
                    Db::open(c, Db::Mode::Main);
                    for (int i = 0; i < 50; ++i) {
                        StockMovement(c).BaixaEstoque(QString::number(p), "N", 3);
                        Db::commit(c);
                    }
                    c.close();
                }
                QSqlDatabase::removeDatabase(nome);
            });
        };
        std::unique_ptr<QThread> a(estacao("estacaoA")), b(estacao("estacaoB"));
        a->start();
        b->start();
        QVERIFY(a->wait(60000));
        QVERIFY(b->wait(60000));
        // Ends the main connection's transaction so the read that follows is not served from an
        // older snapshot and sees every committed deduction.
        Db::commit(db());
        QCOMPARE(quantidade(p).toInt(), 1000 - 2 * 50 * 3);
    }
};

// Needs no GUI application object, as nothing here shows a widget.
QTEST_GUILESS_MAIN(TestStockMovement)
#include "tst_stockmovement.moc"
