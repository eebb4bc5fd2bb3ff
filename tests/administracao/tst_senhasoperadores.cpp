#include "cadastro.h"
#include "password.h"
#include "senhasoperadores.h"

using namespace administracao;

// A password another operator already has, as the login compares them: in
// capitals, trailing blanks dropped, hashed or still in the clear.
class TestSenhasOperadores : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;
    qlonglong m_maria = 0;

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("senhasoperadores"); }
    void cleanupTestCase() { c.reset(); }
    void init()
    {
        c->limpa({"controle"});
        c->outra("INSERT INTO controle (login, senha) VALUES ('MARIA', :s)", {{"s", TestDb::passwordHash("GATO")}});
        m_maria = c->valor("SELECT idcontrole FROM controle WHERE login = 'MARIA'").toLongLong();
        c->outra("INSERT INTO controle (login, senha) VALUES ('JOSE', 'CAO')");
    }

    void repetida_data()
    {
        QTest::addColumn<QString>("quem"); // "", "MARIA" or "JOSE": the operator being saved
        QTest::addColumn<QString>("digitada");
        QTest::addColumn<bool>("repetida");
        QTest::newRow("new, hashed one") << "" << "gato" << true;
        QTest::newRow("new, clear one") << "" << "CAO  " << true;
        QTest::newRow("new, free") << "" << "PATO" << false;
        QTest::newRow("her own") << "MARIA" << "GATO" << false;
        QTest::newRow("his, typed by her") << "MARIA" << "cao" << true;
    }
    void repetida()
    {
        QFETCH(QString, quem);
        QFETCH(QString, digitada);
        QFETCH(bool, repetida);
        const qlonglong id =
            quem.isEmpty() ? 0 : c->valor("SELECT idcontrole FROM controle WHERE login = :l", {{"l", quem}}).toLongLong();
        QVERIFY(!quem.isEmpty() || id == 0);
        QCOMPARE(SenhasOperadores::repetida(c->dm->ConexaoBD(), id, digitada), repetida);
        QVERIFY(m_maria > 0);
    }
};

QTEST_MAIN(TestSenhasOperadores)
#include "tst_senhasoperadores.moc"
