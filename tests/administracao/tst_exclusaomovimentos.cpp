/*
 * Checks ExclusaoMovimentos: the fixed table of nine boxes, each listing the table.column pairs it
 * deletes by, and exclui run over a date range with some boxes marked. Rows are planted on both
 * sides of the range limits, and afterwards the remaining counts and the logsistema message are
 * compared.
 */
#include "cadastro.h"
#include "exclusaomovimentos.h"

using namespace administracao;

// The deletion of old movements: what each box deletes, limits included, and
// the audit row naming the boxes.
class TestExclusaoMovimentos : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("exclusaomovimentos"); }
    void cleanupTestCase() { c.reset(); }
    void init() { c->limpa({"movaptos", "logportas", "feriados"}); }

    void caixas_data()
    {
        QTest::addColumn<int>("caixa");
        QTest::addColumn<QString>("exclusoes");
        const QStringList esperadas{"Anormal: anormal.datahora",
                                    "Despesas: tbdespesa.datavencimento",
                                    "Movaptos: movaptos.datahora_e logportas.aberturaporta",
                                    "Movest: movest.datahora_e",
                                    "Movsocon: movsocon.datahora_e",
                                    "Feriado: feriados.dia",
                                    "logestoque: logestoque.data",
                                    "caixa: hstcaixa.datahorafechamento",
                                    "despesa: tbdespesa.datalancamento"};
        // One data row per box, named by its index, so a failing row points at its box.
        for (int i = 0; i < esperadas.size(); ++i)
            QTest::addRow("%d", i) << i << esperadas[i];
    }
    void caixas()
    {
        QFETCH(int, caixa);
        QFETCH(QString, exclusoes);
        QCOMPARE(ExclusaoMovimentos::caixas().size(), 9);
        const ExclusaoMovimentos::Caixa &cx = ExclusaoMovimentos::caixas()[caixa];
        QStringList partes;
        for (const ExclusaoMovimentos::Exclusao &e : cx.exclusoes)
            partes << QStringLiteral("%1.%2").arg(QLatin1String(e.tabela), QLatin1String(e.coluna));
        // Compares the box name and its exclusions, in order, joined as text. Among the nine
        // boxes, only Movaptos deletes from two tables.
        QCOMPARE(QLatin1String(cx.nome) + QStringLiteral(": ") + partes.join(' '), exclusoes);
    }

    void exclui_data()
    {
        QTest::addColumn<QList<int>>("marcadas");
        QTest::addColumn<QString>("restam"); // movaptos|logportas|feriados
        QTest::addColumn<QString>("auditoria");
        // The marked numbers are indices into caixas(): 2 is Movaptos and 5 is Feriado. With no
        // box marked nothing is deleted and no audit message is written.
        QTest::newRow("none") << QList<int>{} << "3|3|3" << "";
        QTest::newRow("rooms with the door log")
            << QList<int>{2} << "1|1|3" << "Exclusão de movimentos de 10/03/2026 08:00 a 20/03/2026 08:00: Movaptos";
        QTest::newRow("rooms and holidays") << QList<int>{5, 2} << "1|1|1"
                                            << "Exclusão de movimentos de 10/03/2026 08:00 a 20/03/2026 08:00: "
                                               "Movaptos, Feriado";
    }
    void exclui()
    {
        QFETCH(QList<int>, marcadas);
        QFETCH(QString, restam);
        QFETCH(QString, auditoria);
        // There are rows at the start, at the end and one minute past the end. One row left after
        // deleting means both limits are included.
        for (const char *h : {"2026-03-10 08:00:00", "2026-03-20 08:00:00", "2026-03-20 08:01:00"}) {
            c->outra("INSERT INTO movaptos (numero, datahora_e) VALUES ('1', :h)", {{"h", h}});
            c->outra("INSERT INTO logportas (quarto, aberturaporta) VALUES ('1', :h)", {{"h", h}});
        }
        // The holidays fall on 11, 20 and 21 March; only the 21st, past the end, is expected to
        // remain.
        for (const char *d : {"2026-03-11", "2026-03-20", "2026-03-21"})
            c->outra("INSERT INTO feriados (dia) VALUES (:h)", {{"h", d}});
        const QSqlDatabase db = c->dm->ConexaoBD();
        ExclusaoMovimentos::exclui(db, marcadas, QDateTime(QDate(2026, 3, 10), QTime(8, 0)),
                                   QDateTime(QDate(2026, 3, 20), QTime(8, 0)));
        Db::commit(db);
        QCOMPARE(c->valor("SELECT CONCAT((SELECT COUNT(*) FROM movaptos), '|', (SELECT COUNT(*) FROM logportas), "
                          "'|', (SELECT COUNT(*) FROM feriados))"),
                 restam);
        // The message gives the range as dd/MM/yyyy HH:mm and the boxes in caixas() order,
        // whatever order they were marked in: {5, 2} gives "Movaptos, Feriado".
        QCOMPARE(c->valor("SELECT mensagem FROM logsistema"), auditoria);
    }
};

QTEST_MAIN(TestExclusaoMovimentos)
#include "tst_exclusaomovimentos.moc"
