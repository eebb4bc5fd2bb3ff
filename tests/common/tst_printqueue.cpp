#include "database.h"
#include "printqueue.h"
#include "testdb.h"

#include <QtTest>

// The print queue writer: a document is one statement in the caller's unit.
class TestPrintQueue : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;

    QStringList fila(const QSqlDatabase &c)
    {
        QStringList r;
        QSqlQuery q = Db::exec(c, "select texto from impressao order by contador");
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDb>("printqueue"); }
    void init() { m_db->truncate({"impressao"}); }

    void aDocumentIsSeenWholeAtTheCommitWithConsecutiveKeys()
    {
        QSqlDatabase a = m_db->db(), b = m_db->second();
        PrintQueue::GravaImpressao(a, {"APTO", "  ", "Qtde: 1", QString(250, 'x')});
        // Another station's document queued meanwhile stays apart.
        PrintQueue::GravaImpressao(b, {"UH: 02", ""});
        QCOMPARE(fila(b), (QStringList{"UH: 02", ""}));
        Db::commit(b);
        QCOMPARE(fila(m_db->connection("terceira", Db::Mode::Autocommit)), (QStringList{"UH: 02", ""}));
        Db::commit(a);
        const QStringList todos = fila(m_db->connection("terceira", Db::Mode::Autocommit));
        QCOMPARE(todos.size(), 6);
        QSqlQuery q = Db::exec(a, "select contador, texto from impressao order by contador");
        QList<int> chaves;
        QStringList textos;
        while (q.next()) {
            chaves << q.value(0).toInt();
            textos << q.value(1).toString();
        }
        Db::commit(a);
        const int i = textos.indexOf("APTO");
        QVERIFY(i >= 0);
        QCOMPARE(textos.mid(i, 4), (QStringList{"APTO", "", "Qtde: 1", QString(200, 'x')}));
        QCOMPARE(chaves[i + 3] - chaves[i], 3);
    }
};

QTEST_GUILESS_MAIN(TestPrintQueue)
#include "tst_printqueue.moc"
