#include "cadastro.h"
#include "itensprato.h"

using namespace administracao;

// The products of a dish: each held once, with the last quantity given.
class TestItensPrato : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("itensprato"); }
    void cleanupTestCase() { c.reset(); }
    void init() { c->limpa({"itenspratos"}); }

    void grava_data()
    {
        QTest::addColumn<QList<int>>("quantidades"); // given in turn for product 7 of dish 1
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("once") << QList<int>{2} << QStringList{"1|7|2", "2|7|5"};
        QTest::newRow("again replaces") << QList<int>{2, 3} << QStringList{"1|7|3", "2|7|5"};
        QTest::newRow("zero kept") << QList<int>{2, 0} << QStringList{"1|7|0", "2|7|5"};
    }
    void grava()
    {
        QFETCH(QList<int>, quantidades);
        QFETCH(QStringList, linhas);
        const QSqlDatabase db = c->dm->ConexaoBD();
        ItensPrato::grava(db, 2, 7, 5);
        for (int q : quantidades)
            ItensPrato::grava(db, 1, 7, q);
        Db::commit(db);
        const QString sql = "SELECT prato, produto, round(cast(quantidade as double)) FROM itenspratos ORDER BY prato";
        QCOMPARE(c->linhas(sql), linhas);
        ItensPrato::exclui(db, 1, 7);
        Db::commit(db);
        QCOMPARE(c->linhas(sql), QStringList{"2|7|5"});
    }
};

QTEST_MAIN(TestItensPrato)
#include "tst_itensprato.moc"
