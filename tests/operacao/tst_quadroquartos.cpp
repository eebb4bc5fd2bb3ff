#include "database.h"
#include "formats.h"
#include "quadroquartos.h"
#include "testdb.h"

#include <QtTest>

using operacao::GridQuery;
using operacao::QuadroQuartos;

// The room lists, their refresh keeping the operator's selection, and the change
// detection that shows what another station committed.
class TestQuadroQuartos : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;
    QSqlDatabase db() { return m_db->db(); }
    QSqlDatabase other() { return m_db->second(); }

    int room(const QString &numero, const QString &situacao, const QString &classe = "00001",
             const QString &porta = {}, const QVariant &situacaodaporta = "A", int rodizio = 0)
    {
        Db::exec(db(),
                 "insert into aptos (numero, descricao, classificacao, situacao, descricaoparaportas, "
                 "situacaodaporta, data_rodizio, usarporta) values (:n, :d, :c, :s, :p, :sp, :r, 0)",
                 {{"n", numero}, {"d", "Suíte " + numero}, {"c", classe}, {"s", situacao},
                  {"p", porta.isEmpty() ? numero.right(2) : porta}, {"sp", situacaodaporta},
                  {"r", QDateTime(QDate(2026, 5, 1), QTime(10, 0)).addSecs(rodizio * 60)}});
        Db::commit(db());
        return Db::scalar(db(), "select codigo from aptos where numero = :n", {{"n", numero}}).toInt();
    }
    void set(QSqlDatabase c, const QString &numero, const QString &situacao)
    {
        Db::exec(c, "update aptos set situacao = :s where numero = :n", {{"s", situacao}, {"n", numero}});
    }
    static QStringList numeros(const GridQuery &q)
    {
        QStringList l;
        for (int i = 0; i < q.count(); ++i)
            l << q.value(i, "numero").toString();
        return l;
    }
    static QList<int> imagens(const QuadroQuartos &b)
    {
        QList<int> l;
        for (int i = 0; i < b.portas.rowCount(); ++i)
            l << b.portas.item(i)->data(QuadroQuartos::ImagemRole).toInt();
        return l;
    }
    void openAll(QuadroQuartos &b)
    {
        b.qyOcupados.open();
        b.qyDesocupados.open();
        b.qyArrumando.open();
        b.qyConsumo.open();
        b.MontaListaPortas();
    }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDb>("quadroquartos"); }
    void init()
    {
        Db::commit(other());
        m_db->truncate({"aptos", "classif", "consumo", "precos", "locaisacesso"});
        Db::exec(db(), "insert into classif (codigo, descricao, pontuacaoporvisita, pontuacaocortesia) "
                       "values ('00001', 'Standard', 0, 0)");
        Db::commit(db());
    }

    void listsHoldOnlyRoomsOfTheirStateWithAClass()
    {
        room("04", "0", "00001", {}, "A", 3);
        room("02", "0", "00001", {}, "A", 1);
        room("03", "0", "00001", {}, "A", 2);
        room("05", "1");
        room("06", "2");
        room("07", "3");
        room("08", "0", "00009");
        room("09", "1", "00009");
        room("10", "2", "00009");
        QuadroQuartos b(db());
        openAll(b);
        QCOMPARE(numeros(b.qyDesocupados), QStringList({"02", "03", "04"}));
        QCOMPARE(numeros(b.qyOcupados), QStringList({"05"}));
        QCOMPARE(numeros(b.qyArrumando), QStringList({"06"}));
        QCOMPARE(b.ContaDesocupados(), 4);
        QCOMPARE(b.ContaOcupados(), 2);
        QCOMPARE(b.qyDesocupados.text(0, 1), QString("Standard"));
        QCOMPARE(b.qyDesocupados.text(0, 2), QString("Suíte 02"));
        QCOMPARE(b.qyOcupados.value("pontuacaoporvisita").toInt(), 0);
    }

    void freeRoomsByRotationOrByNumber_data()
    {
        QTest::addColumn<bool>("porNumero");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("rotation") << false << QStringList({"03", "01", "02"});
        QTest::newRow("[GERAL] ORDEM 1") << true << QStringList({"01", "02", "03"});
    }
    void freeRoomsByRotationOrByNumber()
    {
        QFETCH(bool, porNumero);
        QFETCH(QStringList, order);
        room("01", "0", "00001", {}, "A", 2);
        room("02", "0", "00001", {}, "A", 3);
        room("03", "0", "00001", {}, "A", 1);
        QuadroQuartos b(db());
        b.setOrdemNumero(porNumero);
        b.qyDesocupados.open();
        QCOMPARE(numeros(b.qyDesocupados), order);
    }

    void otherStationsCommitShowsAtTheNextTickWithTheSelectionKept()
    {
        for (const char *n : {"01", "02", "03", "04"})
            room(n, "0");
        room("05", "1");
        room("07", "1");
        QuadroQuartos b(db());
        openAll(b);
        b.verificaMudancas(false);
        QVERIFY(b.qyOcupados.locate("numero", "07"));
        QVERIFY(b.qyDesocupados.locate("numero", "03"));

        set(other(), "02", "1");
        b.verificaMudancas(false);
        QCOMPARE(numeros(b.qyOcupados), QStringList({"05", "07"})); // not committed yet

        Db::commit(other());
        b.verificaMudancas(false);
        QCOMPARE(numeros(b.qyOcupados), QStringList({"02", "05", "07"}));
        QCOMPARE(numeros(b.qyDesocupados), QStringList({"01", "03", "04"}));
        QCOMPARE(b.qyOcupados.value("numero").toString(), QString("07"));
        QCOMPARE(b.qyDesocupados.value("numero").toString(), QString("03"));
    }

    void idleTickReopensNothing()
    {
        room("01", "0");
        room("02", "1");
        QuadroQuartos b(db());
        openAll(b);
        b.verificaMudancas(false);
        QSignalSpy livres(&b.qyDesocupados, &GridQuery::modelReset);
        QSignalSpy ocupados(&b.qyOcupados, &GridQuery::modelReset);
        QSignalSpy arrumando(&b.qyArrumando, &GridQuery::modelReset);
        // Another column of a room changing is no change of the lists.
        Db::exec(other(), "update aptos set hospede = 'Maria', chamar = '22:00' where numero = '02'");
        Db::commit(other());
        b.verificaMudancas(false);
        QCOMPARE(livres.count() + ocupados.count() + arrumando.count(), 0);
        QCOMPARE(b.qyOcupados.value("hospede").toString(), QString());
    }

    // A stay that ended and a new one that began in the same room between two
    // ticks is a change of the occupied list: it reopens, and the room chosen
    // with the old stay is no longer chosen.
    void aStayReplacedBetweenTwoTicksIsAChange()
    {
        room("05", "1");
        room("06", "1");
        Db::exec(db(), "update aptos set datahora_e = '2026-05-01 21:00:00'");
        Db::commit(db());
        QuadroQuartos b(db());
        openAll(b);
        b.verificaMudancas(false);
        QVERIFY(b.qyOcupados.locate("numero", "05"));
        Db::exec(other(), "update aptos set datahora_e = '2026-05-01 23:00:00' where numero = '05'");
        Db::commit(other());
        b.verificaMudancas(false);
        QCOMPARE(b.qyOcupados.value(0, "datahora_e").toDateTime(), QDateTime(QDate(2026, 5, 1), QTime(23, 0)));
        QCOMPARE(b.qyOcupados.current(), -1);
        QVERIFY(b.qyOcupados.choiceLost());
    }

    void numbersAreComparedOneByOne()
    {
        // Joined without a separator both sets read "112".
        room("1", "1");
        room("12", "1");
        room("11", "0");
        room("2", "0");
        QuadroQuartos b(db());
        openAll(b);
        b.verificaMudancas(false);
        set(other(), "1", "0");
        set(other(), "12", "0");
        set(other(), "11", "1");
        set(other(), "2", "1");
        Db::commit(other());
        b.verificaMudancas(false);
        QCOMPARE(numeros(b.qyOcupados), QStringList({"11", "2"}));
        QCOMPARE(numeros(b.qyDesocupados), QStringList({"1", "12"}));
    }

    void deferredOccupiedListCatchesUpLater()
    {
        room("01", "0");
        QuadroQuartos b(db());
        openAll(b);
        b.verificaMudancas(false);
        set(other(), "01", "1");
        Db::commit(other());
        b.verificaMudancas(true);
        QCOMPARE(numeros(b.qyOcupados), QStringList());
        QCOMPARE(numeros(b.qyDesocupados), QStringList());
        b.verificaMudancas(true);
        QCOMPARE(numeros(b.qyOcupados), QStringList());
        b.verificaMudancas(false);
        QCOMPARE(numeros(b.qyOcupados), QStringList({"01"}));
    }

    // The room the operator chose, in any of the three lists, never passes to another room.
    void refreshKeepsTheRoomOrChoosesNone_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("free") << "0";
        QTest::newRow("occupied") << "1";
        QTest::newRow("cleaning") << "2";
    }
    void refreshKeepsTheRoomOrChoosesNone()
    {
        QFETCH(QString, list);
        for (const char *n : {"01", "02", "03"})
            room(n, list);
        QuadroQuartos b(db());
        openAll(b);
        GridQuery &q = list == "0" ? b.qyDesocupados : list == "1" ? b.qyOcupados : b.qyArrumando;
        auto refresh = [&] {
            if (list == "0") b.AtualizaDesocupados();
            else if (list == "1") b.AtualizaOcupados();
            else b.AtualizaArrumando();
        };
        QVERIFY(q.locate("numero", "03"));
        room("00", list);
        refresh();
        QCOMPARE(q.value("numero").toString(), QString("03"));
        b.AtualizaListas();
        QCOMPARE(q.value("numero").toString(), QString("03"));
        set(db(), "03", "3");
        refresh();
        QCOMPARE(q.current(), -1);
        QVERIFY(q.choiceLost());
        QVERIFY(!numeros(q).contains("03"));
    }

    // A free room taken and free again is still the room chosen, and free; a room
    // back in cleaning is another cleaning (another exit, or another start), chosen
    // by no one. Read by the change detection, as the board's timer reads them.
    void aRoomBackInItsListIsChosenAgainOnlyWhenFree_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("back");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("free: taken and free again") << "0" << "update aptos set situacao = '0' where numero = '02'" << true;
        QTest::newRow("cleaning: a stay's cleaning after it")
            << "2" << "update aptos set situacao = '2', datahora_s = '2026-05-01 23:00:00' where numero = '02'" << false;
        QTest::newRow("cleaning: another cleaning by hand")
            << "2" << "update aptos set situacao = '2', iniciofaxina = '2026-05-01 23:00:00' where numero = '02'" << false;
    }
    void aRoomBackInItsListIsChosenAgainOnlyWhenFree()
    {
        QFETCH(QString, list);
        QFETCH(QString, back);
        QFETCH(bool, chosen);
        for (const char *n : {"01", "02", "03"})
            room(n, list);
        Db::exec(db(), "update aptos set datahora_s = '2026-05-01 21:00:00', iniciofaxina = '2026-05-01 21:05:00'");
        Db::commit(db());
        QuadroQuartos b(db());
        openAll(b);
        b.verificaMudancas(false);
        GridQuery &q = list == "0" ? b.qyDesocupados : b.qyArrumando;
        QVERIFY(q.locate("numero", "02"));
        set(other(), "02", "1");
        Db::commit(other());
        b.verificaMudancas(false);
        QCOMPARE(q.current(), -1);
        Db::exec(other(), back);
        Db::commit(other());
        b.verificaMudancas(false);
        QCOMPARE(numeros(q), QStringList({"01", "02", "03"}));
        QCOMPARE(q.current() < 0 ? QString() : q.value("numero").toString(), chosen ? QString("02") : QString());
        QCOMPARE(q.choiceLost(), !chosen);
    }

    // The opt-in of a list the operator acts on: the chosen row is held by its key
    // and its stay; a refresh that drops it, or finds another stay in it, leaves no
    // row current, also after later refreshes, until a row is chosen again. A list
    // without it falls to the first row as before.
    void heldChoiceNeverPassesToAnotherRow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("current"); // after the change, as the row's number; -1 none
        const QString ended = "update aptos set situacao = '2', datahora_e = null where numero = '03'";
        const QString reopened = "update aptos set datahora_e = '2026-05-01 23:00:00' where numero = '03'";
        const QString another = "update aptos set situacao = '2' where numero = '02'";
        QTest::newRow("held: stay ended") << ended << true << -1;
        QTest::newRow("held: stay ended and a new one began") << reopened << true << -1;
        QTest::newRow("held: another room ended") << another << true << 3;
        QTest::newRow("default: room gone") << ended << false << 1;
        QTest::newRow("default: another stay") << reopened << false << 3;
    }
    void heldChoiceNeverPassesToAnotherRow()
    {
        QFETCH(QString, change);
        QFETCH(bool, held);
        QFETCH(int, current);
        for (const char *n : {"01", "02", "03", "04"})
            room(n, "1");
        Db::exec(db(), "update aptos set datahora_e = '2026-05-01 21:00:00'");
        Db::commit(db());
        GridQuery q("rooms");
        q.setConnection(db());
        q.setSql("select codigo, numero, datahora_e from aptos where situacao = '1' order by numero");
        q.setKeyField("codigo");
        if (held)
            q.holdChoice("codigo", {"datahora_e"});
        q.open();
        QCOMPARE(q.current(), 0);
        QVERIFY(q.locate("numero", "03"));
        Db::exec(other(), change);
        Db::commit(other());
        q.refresh();
        const auto numero = [&q] { return q.current() < 0 ? -1 : q.value("numero").toInt(); };
        QCOMPARE(numero(), current);
        QCOMPARE(q.choiceLost(), current < 0);
        if (current >= 0)
            return;
        // A handler reading the list finds no room.
        QCOMPARE(q.value("codigo").toInt(), 0);
        // Later refreshes, with rooms coming and going, hand the place to none.
        room("00", "1");
        q.refresh();
        QCOMPARE(q.current(), -1);
        Db::exec(other(), "update aptos set datahora_e = '2026-05-01 21:00:00' where numero = '03'");
        Db::commit(other());
        q.refresh();
        if (change.contains("situacao")) {
            QCOMPARE(q.current(), -1);
            return;
        }
        // The chosen stay itself back (a refresh that read it again): it is the choice again.
        QCOMPARE(numero(), 3);
        // A failed read leaves no row; the next one finds the choice again.
        const QString sql = q.sql();
        q.setSql("select nada from aptos");
        QVERIFY_THROWS_EXCEPTION(DbError, q.refresh());
        QCOMPARE(q.current(), -1);
        QVERIFY(!q.choiceLost());
        Db::rollback(db());
        q.setSql(sql);
        q.refresh();
        QCOMPARE(numero(), 3);
        // The operator chooses again; an opening afresh takes the first row.
        QVERIFY(q.locate("numero", "04"));
        QVERIFY(!q.choiceLost());
        q.close();
        q.open();
        QCOMPARE(numero(), 0);
    }

    void consumptionFollowsTheSelectedRoom()
    {
        const int a = room("01", "1");
        const int c = room("02", "1");
        for (auto [numero, desc] : {std::pair{a, "Água"}, std::pair{a, "Refrigerante"}, std::pair{c, "Cerveja"}})
            Db::exec(db(), "insert into consumo (numero, descricao, quantidade, valor) values (:n, :d, 1, 5)",
                     {{"n", numero}, {"d", desc}});
        Db::commit(db());
        QuadroQuartos b(db());
        openAll(b);
        QCOMPARE(b.qyConsumo.count(), 2);
        QCOMPARE(b.ContaConsumo(), 2);
        QVERIFY(b.qyOcupados.locate("numero", "02"));
        QCOMPARE(b.qyConsumo.count(), 1);
        QCOMPARE(b.qyConsumo.value("descricao").toString(), QString("Cerveja"));
        QCOMPARE(b.ContaConsumo(), 1);
    }

    void pricesOfTheSelectedFreeRoomForTheDayCode()
    {
        Db::exec(db(), "insert into classif (codigo, descricao) values ('00002', 'Luxo')");
        Db::exec(db(), "insert into precos (cod_class, diasemana, qtdHora, valor) values "
                       "('00001','2',4,60), ('00001','2',2,40), ('00001','7',2,45), ('00002','2',2,80)");
        Db::commit(db());
        room("01", "0", "00001", {}, "A", 1);
        room("02", "0", "00002", {}, "A", 2);
        QuadroQuartos b(db());
        b.qyDesocupados.open();
        b.qyPrecosDesocupados.setParam("pards", "2");
        b.qyPrecosDesocupados.open();
        QCOMPARE(b.qyPrecosDesocupados.count(), 2);
        QCOMPARE(b.qyPrecosDesocupados.text(0, 0), QString("2"));
        QCOMPARE(b.qyPrecosDesocupados.text(0, 1), QString("40,00"));
        b.qyDesocupados.setCurrent(1);
        QCOMPARE(b.qyPrecosDesocupados.count(), 1);
        QCOMPARE(b.qyPrecosDesocupados.text(0, 1), QString("80,00"));
        b.qyDesocupados.setCurrent(0);
        b.qyPrecosDesocupados.setParam("pards", "7");
        b.qyPrecosDesocupados.refresh();
        QCOMPARE(b.qyPrecosDesocupados.text(0, 1), QString("45,00"));
    }

    // FLOAT columns come over the wire with six significant digits unless cast.
    void moneyKeepsItsCentavosInThePriceAndConsumptionGrids()
    {
        Db::exec(db(), "insert into precos (cod_class, diasemana, qtdHora, valor) values ('00001','2',2,12345.67)");
        const int a = room("01", "1");
        room("02", "0");
        Db::exec(db(), "insert into consumo (numero, descricao, quantidade, valor) values (:n, 'Champanhe', 1, 12345.67)",
                 {{"n", a}});
        Db::commit(db());
        QuadroQuartos b(db());
        openAll(b);
        b.qyPrecosDesocupados.setParam("pards", "2");
        b.qyPrecosDesocupados.open();
        QCOMPARE(b.qyPrecosDesocupados.text(0, 1), QString("12345,67"));
        QCOMPARE(Dinheiro::fromReais(b.qyConsumo.value("valor").toDouble()), Dinheiro::centavos(1234567));
    }

    void doorIconsFollowTheDoorStates()
    {
        room("01", "0", "00001", "01", "A");
        room("02", "0", "00001", "02", QVariant(QMetaType(QMetaType::QString)));
        room("03", "1", "00001", "03", "F");
        room("04", "3", "00001", "04", "");
        QuadroQuartos b(db());
        b.MontaListaPortas();
        QCOMPARE(b.portas.rowCount(), 4);
        QCOMPARE(b.portas.item(0)->text(), QString("01"));
        QCOMPARE(imagens(b), QList<int>({0, 1, 1, 1}));

        // Room 1 loses its state and room 2 opens: the joined texts would both read "AF".
        Db::exec(other(), "update aptos set situacaodaporta = null where numero = '01'");
        Db::exec(other(), "update aptos set situacaodaporta = 'A' where numero = '02'");
        Db::commit(other());
        b.AtualizaListaPortas();
        QCOMPARE(imagens(b), QList<int>({1, 0, 1, 1}));

        // A room registered later gets no icon until the list is built again.
        room("05", "0", "00001", "05", "A");
        b.AtualizaListaPortas();
        QCOMPARE(b.portas.rowCount(), 4);
    }

    void openAccessPointsByDescription()
    {
        Db::exec(db(), "insert into locaisacesso (descricao, situacao, datahoraabertura, numerosensor) values "
                       "('Portão', 'A', '2026-05-01 22:00:00', 30), ('Cozinha', 'A', '2026-05-01 21:00:00', 31), "
                       "('Depósito', 'F', null, 32)");
        Db::commit(db());
        QuadroQuartos b(db());
        b.MontaListaPortas();
        b.AtualizaListaPortas();
        QCOMPARE(b.qyLocaisAcesso.count(), 2);
        QCOMPARE(b.qyLocaisAcesso.text(0, 0), QString("Cozinha"));
        QCOMPARE(b.qyLocaisAcesso.text(0, 1), QString("01/05/2026 21:00:00"));
    }
};

QTEST_MAIN(TestQuadroQuartos)
#include "tst_quadroquartos.moc"
