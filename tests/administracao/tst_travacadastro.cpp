/*
 * Tests two helpers against a real table seeded with two rows, keys 1 and 2 holding sensors 5 and
 * 6. contaOutros counts the rows other than a given key that hold a value. TravaCadastro and
 * gravaUnico take a named server lock around a duplicate check and a save. The lock's state is
 * read with IS_FREE_LOCK on the name prefixed by the current database. Each test starts from the
 * same two rows, because init empties and reseeds the table.
 */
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
        // Every expected count below is worked out against these two rows only.
        c->outra("INSERT INTO locaisacesso (idacesso, numerosensor) VALUES (1, 5), (2, 6)");
    }

    void contaOutros_data()
    {
        QTest::addColumn<int>("sensor");
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<int>("outros");
        QTest::newRow("new, taken") << 5 << QVariant(0) << 1;
        // A null QVariant key counts like key 0: sensor 5 is still found once, on row 1.
        QTest::newRow("new without key, taken") << 5 << QVariant() << 1;
        QTest::newRow("new, free") << 7 << QVariant(0) << 0;
        // Row 1 itself holds 5, so leaving out its own key leaves no other row and the count is 0.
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
        // IS_FREE_LOCK answers "0" while any session holds the lock and "1" when none does; the
        // name carries the database prefix, as the code under test must also use it.
        const QString livre = "SELECT IS_FREE_LOCK(CONCAT(DATABASE(), '.', :n))";
        {
            const TravaCadastro t(c->dm->ConexaoBD(), nome);
            // Checked while t is still in scope: the constructor has already taken the lock.
            QCOMPARE(c->valor(livre, {{"n", nome}}), QStringLiteral("0"));
        }
        // Leaving the block destroys t, and the lock reads as free again.
        QCOMPARE(c->valor(livre, {{"n", nome}}), QStringLiteral("1"));
    }

    // Free: saved with the lock held until the save ends. Taken: the warning
    // comes back, nothing saved, the lock already let go. Held by another
    // station: the unit is refused with the error box.
    void gravaUnico_data()
    {
        QTest::addColumn<int>("sensor");
        QTest::addColumn<bool>("outraEstacao");
        QTest::addColumn<QString>("recusa");
        QTest::addColumn<int>("tipo");
        QTest::newRow("free") << 7 << false << QString() << -1;
        QTest::newRow("taken") << 5 << false << QStringLiteral("Repetido!") << int(Recusa::Aviso);
        QTest::newRow("lock held by another station")
            << 7 << true << QStringLiteral("Outra estação está gravando este cadastro. Tente novamente.")
            << int(Recusa::Erro);
    }
    void gravaUnico()
    {
        QFETCH(int, sensor);
        QFETCH(bool, outraEstacao);
        QFETCH(QString, recusa);
        QFETCH(int, tipo);
        const QString nome = "locaisacesso.numerosensor";
        const QString livre = "SELECT IS_FREE_LOCK(CONCAT(DATABASE(), '.', :n))";
        // The lock is taken through c->valor before gravaUnico runs, so it is already held when
        // gravaUnico asks for it.
        if (outraEstacao)
            c->valor("SELECT GET_LOCK(CONCAT(DATABASE(), '.', :n), 0)", {{"n", nome}});
        const QSqlDatabase db = c->dm->ConexaoBD();
        QString livreAoGravar;
        std::optional<Recusa> r;
        try {
            r = administracao::gravaUnico(
                db, nome,
                [&] { return recusaRepetido(db, "locaisacesso", "numerosensor", sensor, "idacesso", 0, "Repetido!"); },
                [&] {
                    // Read inside the save callback; in the free case the lock must still be held
                    // ("0") while the save runs.
                    livreAoGravar = c->valor(livre, {{"n", nome}});
                    Db::exec(db, "INSERT INTO locaisacesso (idacesso, numerosensor) VALUES (3, :s)", {{"s", sensor}});
                    Db::commit(db);
                });
        } catch (const Recusada &e) {
            r = e.recusa();
        }
        if (outraEstacao)
            c->valor("SELECT RELEASE_LOCK(CONCAT(DATABASE(), '.', :n))", {{"n", nome}});
        // Ends whatever unit the refused cases left open on db, so the next row starts with none
        // pending.
        Db::rollback(db);
        QCOMPARE(r ? r->texto : QString(), recusa);
        QCOMPARE(r ? int(r->tipo) : -1, tipo);
        // An empty livreAoGravar in the refused cases proves the save callback never ran.
        QCOMPARE(livreAoGravar, recusa.isEmpty() ? QStringLiteral("0") : QString());
        QCOMPARE(c->linhas("SELECT numerosensor FROM locaisacesso WHERE idacesso = 3"),
                 recusa.isEmpty() ? QStringList{QString::number(sensor)} : QStringList());
        // Whatever the outcome, the lock is released by the end.
        QCOMPARE(c->valor(livre, {{"n", nome}}), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestTravaCadastro)
#include "tst_travacadastro.moc"
