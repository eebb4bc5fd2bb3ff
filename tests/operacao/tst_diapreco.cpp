#include "database.h"
#include "diapreco.h"
#include "testdb.h"

#include <QtTest>

namespace DiaPreco = operacao::DiaPreco;

// The price-day code of the business day that starts at the closing hour.
class TestDiaPreco : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;

    void feriados(const QList<QDate> &dias)
    {
        m_db->truncate({"feriados"});
        for (const QDate &d : dias)
            Db::exec(m_db->db(), "insert into feriados (dia, descricao) values (:d, 'x')", {{"d", d}});
        Db::commit(m_db->db());
    }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDb>("diapreco"); }

    // 2026-05-01 is a Friday; 2026-05-03 a Sunday.
    void code_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<int>("hora");
        QTest::addColumn<QList<QDate>>("holidays");
        QTest::addColumn<QString>("code");
        const QDate fri(2026, 5, 1), sat(2026, 5, 2), sun(2026, 5, 3);
        auto at = [](QDate d, int h, int m = 0, int s = 0) { return QDateTime(d, QTime(h, m, s)); };
        QTest::newRow("before the closing hour: the day before") << at(sat, 5, 30) << 6 << QList<QDate>{} << "6";
        QTest::newRow("one second before the closing hour") << at(sat, 5, 59, 59) << 6 << QList<QDate>{} << "6";
        QTest::newRow("at the closing hour: today") << at(sat, 6) << 6 << QList<QDate>{} << "7";
        QTest::newRow("hour 0: always today") << at(sat, 0) << 0 << QList<QDate>{} << "7";
        QTest::newRow("hour 23, before it") << at(sat, 22, 59) << 23 << QList<QDate>{} << "6";
        QTest::newRow("hour 23, at it") << at(sat, 23) << 23 << QList<QDate>{} << "7";
        QTest::newRow("Sunday is 1") << at(sun, 12) << 12 << QList<QDate>{} << "1";
        QTest::newRow("Monday is 2") << at(sun.addDays(1), 12) << 12 << QList<QDate>{} << "2";
        QTest::newRow("Saturday is 7") << at(sat, 12) << 12 << QList<QDate>{} << "7";
        QTest::newRow("holiday") << at(fri, 12) << 12 << QList<QDate>{fri} << "8";
        QTest::newRow("eve of a holiday") << at(fri, 12) << 12 << QList<QDate>{sat} << "9";
        QTest::newRow("holiday wins over eve") << at(fri, 12) << 12 << QList<QDate>{fri, sat} << "8";
        QTest::newRow("early hours of a holiday belong to its eve") << at(sat, 3) << 6 << QList<QDate>{sat} << "9";
        QTest::newRow("a holiday two days on is nothing") << at(fri, 12) << 12 << QList<QDate>{sun} << "6";
    }
    void code()
    {
        QFETCH(QDateTime, when);
        QFETCH(int, hora);
        QFETCH(QList<QDate>, holidays);
        QFETCH(QString, code);
        feriados(holidays);
        QCOMPARE(DiaPreco::code(m_db->db(), when, hora), code);
        // The same without the database.
        const QDate d = DiaPreco::businessDay(when, hora);
        QCOMPARE(DiaPreco::code(d, holidays.contains(d), holidays.contains(d.addDays(1))), code);
    }

    void badClosingHourIsClampedAndLoggedOnce()
    {
        feriados({});
        const QDateTime sat2200(QDate(2026, 5, 2), QTime(22, 0));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("horaencerradia 30 .* 23 is used"));
        QCOMPARE(DiaPreco::code(m_db->db(), sat2200, 30), QString("6"));
        QTest::failOnWarning(QRegularExpression("horaencerradia 30"));
        QCOMPARE(DiaPreco::code(m_db->db(), sat2200, 30), QString("6"));
        QCOMPARE(DiaPreco::horaValida(30), 23);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("horaencerradia -1 .* 0 is used"));
        QCOMPARE(DiaPreco::code(m_db->db(), QDateTime(QDate(2026, 5, 2), QTime(0, 0)), -1), QString("7"));
    }
};

QTEST_GUILESS_MAIN(TestDiaPreco)
#include "tst_diapreco.moc"
