/*
 * Tests the room-class rules: which extra-hour fields each charging mode shows or enables and how
 * the first one is labelled, the day names for each code, and the price rows
 * Classificacoes::projeta writes. Each case runs on a private database through Cadastro with
 * precos emptied first; written rows are committed and then read on the second station, so only
 * committed rows count.
 */
#include "cadastro.h"
#include "classificacoes.h"

using namespace administracao;

// The room classes' rules: the extra-hour fields of each charging mode, the
// day names, and the price rows written per day.
class TestClassificacoes : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("classificacoes"); }
    void cleanupTestCase() { c.reset(); }
    void init() { c->limpa({"precos"}); }

    void formaHoraExtra_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("forma"); // group, edit1 shown/enabled, edit2 shown/enabled, label
        QTest::newRow("01 hides the group") << "01" << "0 00 00 1/2:";
        QTest::newRow("02 one extra value") << "02" << "1 11 00 Extra:";
        QTest::newRow("03 hides the group") << "03" << "0 00 00 1/2:";
        QTest::newRow("04 both values") << "04" << "1 11 11 1/2:";
        QTest::newRow("06 overnight value") << "06" << "1 11 00 1/2:";
        QTest::newRow("07 first shown only") << "07" << "1 10 00 1/2:";
        // Mode 05 stands for the modes without rows of their own: group shown, both edits shown
        // but disabled.
        QTest::newRow("other modes") << "05" << "1 10 10 1/2:";
    }
    void formaHoraExtra()
    {
        QFETCH(QString, modo);
        QFETCH(QString, forma);
        const FormaHoraExtra f = administracao::formaHoraExtra(modo);
        // Encodes the flags as 0 or 1 in the row's layout, e.g. group shown, first edit shown and
        // enabled, second hidden, label "Extra:" gives "1 11 00 Extra:".
        QCOMPARE(QStringLiteral("%1 %2%3 %4%5 %6")
                     .arg(int(f.grupoVisivel))
                     .arg(int(f.edit1Visivel))
                     .arg(int(f.edit1Habilitado))
                     .arg(int(f.edit2Visivel))
                     .arg(int(f.edit2Habilitado))
                     .arg(f.rotulo1),
                 forma);
    }

    void nomeDia_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("1") << 1 << "Domingo";
        QTest::newRow("7") << 7 << "Sábado";
        QTest::newRow("8") << 8 << "Feriado";
        QTest::newRow("9") << 9 << "Vésperas";
        // Codes outside 1 to 9, such as 0 and 10, give an empty name.
        QTest::newRow("0") << 0 << "";
        QTest::newRow("10") << 10 << "";
    }
    void nomeDia()
    {
        QFETCH(int, codigo);
        QFETCH(QString, nome);
        QCOMPARE(Classificacoes::nomeDia(codigo), nome);
    }

    // A second projection over the same days and hours replaces the rows it finds.
    void projeta_data()
    {
        QTest::addColumn<bool>("diferenciado");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("plain") << false
                               << QStringList{"01|1|2|35.50|Domingo|", "01|7|2|35.50|Sábado|", "01|8|2|35.50|Feriado|"};
        QTest::newRow("distinct") << true
                                  << QStringList{"01|1|2|35.50|Domingo|*", "01|7|2|35.50|Sábado|*",
                                                 "01|8|2|35.50|Feriado|*"};
    }
    void projeta()
    {
        QFETCH(bool, diferenciado);
        QFETCH(QStringList, linhas);
        const QSqlDatabase db = c->dm->ConexaoBD();
        // First pass: class "01", 2 hours, 20.00 on days 1 and 7.
        ProjecaoPrecos p{"01", 2, Dinheiro::centavos(2000), {1, 7}, false};
        Classificacoes::projeta(db, p);
        p.preco = Dinheiro::centavos(3550);
        // The second pass at 35.50 covers days 1 and 7 again and adds 8, so three rows are
        // expected, each at 35.50: the earlier two replaced, not doubled.
        p.dias = {1, 7, 8};
        // The last column holds "*" for a distinct price and is empty otherwise.
        p.diferenciado = diferenciado;
        Classificacoes::projeta(db, p);
        // The rows are read on the other station, which sees committed data only.
        Db::commit(db);
        // The cast and CONCAT turn the value into text with two decimals, so it compares as
        // "35.50".
        QCOMPARE(c->linhas("SELECT cod_class, diasemana, qtdHora, CONCAT(CAST(valor AS DECIMAL(12, 2))), ds, "
                           "diferenciado FROM precos ORDER BY diasemana"),
                 linhas);
    }
};

QTEST_MAIN(TestClassificacoes)
#include "tst_classificacoes.moc"
