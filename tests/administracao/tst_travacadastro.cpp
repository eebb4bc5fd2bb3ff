#include "cadastro.h"
#include "travacadastro.h"

using namespace administracao;

// The "free, then saved" check of the registrations: the other rows holding a
// value, and the lock that keeps a second station waiting meanwhile.
class TestTravaCadastro : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("travacadastro"); }
    void cleanupTestCase() { c.reset(); }
    void init()
    {
        c->limpa({"locaisacesso"});
        c->outra("INSERT INTO locaisacesso (idacesso, numerosensor) VALUES (1, 5), (2, 6)");
    }

    void contaOutros_data()
    {
        QTest::addColumn<int>("sensor");
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<int>("outros");
        QTest::newRow("new, taken") << 5 << QVariant(0) << 1;
        QTest::newRow("new without key, taken") << 5 << QVariant() << 1;
        QTest::newRow("new, free") << 7 << QVariant(0) << 0;
        QTest::newRow("its own value") << 5 << QVariant(1) << 0;
        QTest::newRow("another's value") << 6 << QVariant(1) << 1;
    }
    void contaOutros()
    {
        QFETCH(int, sensor);
        QFETCH(QVariant, id);
        QFETCH(int, outros);
        QCOMPARE(administracao::contaOutros(c->dm->ConexaoBD(), "locaisacesso", "numerosensor", sensor, "idacesso", id),
                 outros);
    }

    // Held until the object goes; the other station gets it then.
    void trava()
    {
        const QString nome = "locaisacesso.numerosensor";
        const QString livre = "SELECT IS_FREE_LOCK(CONCAT(DATABASE(), '.', :n))";
        {
            const TravaCadastro t(c->dm->ConexaoBD(), nome);
            QCOMPARE(c->valor(livre, {{"n", nome}}), QStringLiteral("0"));
        }
        QCOMPARE(c->valor(livre, {{"n", nome}}), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestTravaCadastro)
#include "tst_travacadastro.moc"
