/*
 * Checks Despesas::insere, atualiza and arquiva against the tbdespesa table of a Cadastro test
 * database that is emptied before each test. Each write is committed and then read back as one
 * '|'-joined row of SQL text, so the checks compare what the table holds.
 */
#include "cadastro.h"
#include "despesas.h"

using namespace administracao;

// The expense book's rules: what a new or corrected expense stores.
class TestDespesas : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("despesas"); }
    void cleanupTestCase() { c.reset(); }
    // Emptying tbdespesa before every test function and every data row keeps the single-row
    // SELECTs in grava and arquiva reading only the rows that test made.
    void init() { c->limpa({"tbdespesa"}); }

    // The amount is kept to the centavo, halves away from zero; a correction
    // moves the entry date and gives a paid expense its payment date.
    void grava_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("quitada");
        QTest::addColumn<QString>("inserida");
        QTest::addColumn<QString>("corrigida");
        QTest::newRow("open") << 1500.5 << false << "1500.50|N|2026-05-04|" << "1500.50|N|2026-05-06|";
        QTest::newRow("paid") << 12.0 << true << "12.00|S|2026-05-04|" << "12.00|S|2026-05-06|2026-05-06";
        QTest::newRow("half centavo up") << 12.345 << false << "12.35|N|2026-05-04|" << "12.35|N|2026-05-06|";
        QTest::newRow("below half down") << 0.004 << false << "0.00|N|2026-05-04|" << "0.00|N|2026-05-06|";
        // Worked rows: 12.345 becomes 12.35, 0.004 becomes 0.00 and -2.675 becomes -2.68. An open
        // expense has an empty payment column, and only the paid row gets 2026-05-06 after the
        // correction.
        QTest::newRow("negative half away") << -2.675 << false << "-2.68|N|2026-05-04|" << "-2.68|N|2026-05-06|";
    }
    void grava()
    {
        QFETCH(double, valor);
        QFETCH(bool, quitada);
        QFETCH(QString, inserida);
        QFETCH(QString, corrigida);
        const QSqlDatabase db = c->dm->ConexaoBD();
        // The due date, 2026-06-10, is not in the SELECT. insere is given 2026-05-04 as the entry
        // date and atualiza is given 2026-05-06, and the expected strings show these as
        // datalancamento.
        const Despesas::Lancamento l{0, 0, "LUZ", Dinheiro::fromReais(valor), quitada, QDate(2026, 6, 10)};
        const QVariant id = Despesas::insere(db, l, QDate(2026, 5, 4));
        Db::commit(db);
        // CONCAT over the DECIMAL(12, 2) cast gives the amount as text with exactly two decimals,
        // e.g. 12.00 rather than 12.
        const QString sql = "SELECT CONCAT(CAST(valor AS DECIMAL(12, 2))), quitada, datalancamento, datapagamento FROM tbdespesa";
        QCOMPARE(c->valor(sql), inserida);
        // The correction reuses the id returned by insere and the same entry l, so in the expected
        // strings only the dates differ between the two reads.
        Despesas::atualiza(db, id, l, QDate(2026, 5, 6));
        Db::commit(db);
        QCOMPARE(c->valor(sql), corrigida);
    }

    // Only paid expenses go to the archive.
    void arquiva()
    {
        const QSqlDatabase db = c->dm->ConexaoBD();
        Despesas::insere(db, {0, 0, "PAGA", Dinheiro::centavos(100), true, QDate(2026, 6, 10)}, QDate(2026, 5, 4));
        Despesas::insere(db, {0, 0, "ABERTA", Dinheiro::centavos(100), false, QDate(2026, 6, 10)}, QDate(2026, 5, 4));
        Despesas::arquiva(db);
        Db::commit(db);
        // ORDER BY obs fixes the order, ABERTA before PAGA, so the list compares whatever the
        // insertion order was; the open expense keeps N.
        QCOMPARE(c->linhas("SELECT obs, arquivomorto FROM tbdespesa ORDER BY obs"),
                 (QStringList{"ABERTA|N", "PAGA|S"}));
    }
};

QTEST_MAIN(TestDespesas)
#include "tst_despesas.moc"
