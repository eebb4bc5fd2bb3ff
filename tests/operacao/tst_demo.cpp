#include "database.h"
#include "doorboard.h"
#include "quadroquartos.h"
#include "testdb.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using operacao::QuadroQuartos;

// The demo motel that scripts/run loads into a new database.
class TestDemo : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDb>("demo");
        QFile f(qEnvironmentVariable("MOTEL_SOURCE_DIR") + "/sql/demo.sql");
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        QStringList linhas;
        for (const QString &l : QString::fromUtf8(f.readAll()).split('\n'))
            if (!l.trimmed().startsWith("--"))
                linhas << l;
        for (const QString &sql : linhas.join('\n').split(";\n"))
            if (!sql.trimmed().isEmpty())
                Db::exec(m_db->db(), sql);
        Db::commit(m_db->db());
    }

    void tenFreeRoomsOnDoorsOneToTen()
    {
        QuadroQuartos b(m_db->db());
        b.qyDesocupados.open();
        QCOMPARE(b.qyDesocupados.count(), 10);
        QCOMPARE(b.ContaOcupados(), 0);
        QSqlQuery q = Db::exec(m_db->db(), "select porta, usarporta, situacaodaporta from aptos order by porta");
        for (int porta = 1; porta <= 10; ++porta) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), porta);
            QCOMPARE(q.value(1).toInt(), 0);
            QCOMPARE(q.value(2).toString(), QString("A"));
        }
    }

    void pricesForEveryDayCode_data()
    {
        QTest::addColumn<QString>("code");
        for (int d = 1; d <= 9; ++d)
            QTest::newRow(qPrintable(QString::number(d))) << QString::number(d);
    }
    void pricesForEveryDayCode()
    {
        QFETCH(QString, code);
        QuadroQuartos b(m_db->db());
        b.qyDesocupados.open();
        b.qyPrecosDesocupados.setParam("pards", code);
        b.qyPrecosDesocupados.open();
        QVERIFY(b.qyPrecosDesocupados.count() >= 2);
    }

    void boardStartsWithTheDoorsOpenAndTheLineCheckClosed()
    {
        QTemporaryDir dir;
        SimulatedDoorBoard board(dir.filePath("placa.txt"));
        board.Prepara(1, 1, 48);
        const QString doors = board.LePortas();
        QCOMPARE(doors.left(10), QString(10, 'A'));
        QCOMPARE(doors.at(23), QChar('F'));
    }
};

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
