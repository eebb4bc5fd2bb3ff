#include "cadastro.h"
#include "fotosmonitor.h"

using namespace administracao;

// The bill monitor's two picture lists and the folder value its key holds.
class TestFotosMonitor : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("fotosmonitor"); }
    void cleanupTestCase() { c.reset(); }
    void init() { c->limpa({"exibeimag", "agradeimag"}); }

    void adiciona_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("inclusao");
        QTest::addColumn<QStringList>("lista");
        using FotosMonitor::Inclusao;
        QTest::newRow("new") << "praia.jpg" << int(Inclusao::Incluida) << QStringList{"mar.bmp", "praia.jpg"};
        QTest::newRow("listed") << "mar.bmp" << int(Inclusao::JaCadastrada) << QStringList{"mar.bmp"};
        QTest::newRow("empty") << "" << int(Inclusao::SemNome) << QStringList{"mar.bmp"};
        QTest::newRow("30 characters") << QString(26, 'a') + ".jpg" << int(Inclusao::Incluida)
                                       << QStringList{QString(26, 'a') + ".jpg", "mar.bmp"};
        QTest::newRow("31 characters") << QString(27, 'a') + ".jpg" << int(Inclusao::NomeLongo)
                                       << QStringList{"mar.bmp"};
    }
    void adiciona()
    {
        QFETCH(QString, nome);
        QFETCH(int, inclusao);
        QFETCH(QStringList, lista);
        const QSqlDatabase db = c->dm->ConexaoBD();
        for (const auto l : {FotosMonitor::Lista::Exibe, FotosMonitor::Lista::Agradece}) {
            QCOMPARE(FotosMonitor::adiciona(db, l, "mar.bmp"), FotosMonitor::Inclusao::Incluida);
            QCOMPARE(int(FotosMonitor::adiciona(db, l, nome)), inclusao);
            Db::commit(db);
            QCOMPARE(c->linhas("SELECT foto FROM " + FotosMonitor::tabela(l) + " ORDER BY foto"), lista);
        }
        FotosMonitor::exclui(db, FotosMonitor::Lista::Exibe, "mar.bmp");
        FotosMonitor::excluiTodas(db, FotosMonitor::Lista::Agradece);
        Db::commit(db);
        QCOMPARE(c->linhas("SELECT foto FROM exibeimag WHERE foto = 'mar.bmp'"), QStringList{});
        QCOMPARE(c->linhas("SELECT foto FROM agradeimag"), QStringList{});
    }

    void valorPasta_data()
    {
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("valor");
        QTest::newRow("plain") << "/srv/fotos" << "/srv/fotos/";
        QTest::newRow("trailing slash") << "/srv/fotos/" << "/srv/fotos/";
        QTest::newRow("dots") << "/srv/x/../fotos/." << "/srv/fotos/";
        QTest::newRow("root") << "/" << "/";
    }
    void valorPasta()
    {
        QFETCH(QString, pasta);
        QFETCH(QString, valor);
        QCOMPARE(FotosMonitor::valorPasta(pasta), valor);
    }

    void temPrevia_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<bool>("previa");
        QTest::newRow("bmp") << "a.bmp" << true;
        QTest::newRow("JPG") << "A.JPG" << true;
        QTest::newRow("jpeg") << "a.jpeg" << true;
        QTest::newRow("png") << "a.png" << false;
        QTest::newRow("none") << "jpg" << false;
    }
    void temPrevia()
    {
        QFETCH(QString, arquivo);
        QFETCH(bool, previa);
        QCOMPARE(FotosMonitor::temPrevia(arquivo), previa);
    }
};

QTEST_MAIN(TestFotosMonitor)
#include "tst_fotosmonitor.moc"
