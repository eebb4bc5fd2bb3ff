#include "cadastro.h"
#include "fakeclock.h"
#include "fmdespesas.h"
#include "fprojetadespesas.h"
#include "gridquery.h"
#include "scripteddialogs.h"
#include "ui_fprojetadespesas.h"

using namespace administracao;

// The projection of an expense into instalments: due dates, numbering, and all
// instalments or none.
class TestFProjetaDespesas : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("fprojetadespesas"); }
    void cleanupTestCase() { c.reset(); }
    void init() { c->limpa({"tbdespesa", "tbgrupodespesa", "tbsubgrupodespesa"}); }

    void vencimentos_data()
    {
        QTest::addColumn<QDate>("inicial");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<int>("parcelas");
        QTest::addColumn<bool>("mensal");
        QTest::addColumn<int>("passo");
        QTest::addColumn<QStringList>("datas");
        QTest::newRow("day 31, February of a common year") << QDate(2026, 1, 31) << QDate() << 3 << true << 31
                                                           << QStringList{"31/01/2026", "28/02/2026", "31/03/2026"};
        QTest::newRow("day 31, leap February") << QDate(2028, 1, 31) << QDate() << 3 << true << 31
                                               << QStringList{"31/01/2028", "29/02/2028", "31/03/2028"};
        QTest::newRow("December to January") << QDate(2026, 12, 15) << QDate() << 2 << true << 10
                                             << QStringList{"15/12/2026", "10/01/2027"};
        QTest::newRow("every 30 days to an end date")
            << QDate(2026, 3, 5) << QDate(2026, 6, 4) << 0 << false << 30
            << QStringList{"05/03/2026", "04/04/2026", "04/05/2026", "03/06/2026"};
        QTest::newRow("end date before the first") << QDate(2026, 3, 5) << QDate(2026, 3, 4) << 0 << false << 30
                                                   << QStringList{};
        QTest::newRow("monthly to an end date") << QDate(2026, 1, 31) << QDate(2026, 4, 29) << 0 << true << 30
                                                << QStringList{"31/01/2026", "28/02/2026", "30/03/2026"};
    }
    void vencimentos()
    {
        QFETCH(QDate, inicial);
        QFETCH(QDate, final);
        QFETCH(int, parcelas);
        QFETCH(bool, mensal);
        QFETCH(int, passo);
        QFETCH(QStringList, datas);
        ProjecaoDespesas::PlanoProjecao p;
        p.inicial = inicial;
        p.final = final;
        p.parcelas = parcelas;
        p.mensal = mensal;
        p.dia = p.intervalo = passo;
        QStringList vistas;
        for (const QDate &d : ProjecaoDespesas::vencimentos(p))
            vistas << d.toString("dd/MM/yyyy");
        QCOMPARE(vistas, datas);
    }

    // Through the window: the rows, their memo numbered i/n in both modes.
    void projeta_data()
    {
        QTest::addColumn<QString>("parcelas");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("count") << "3"
                               << QStringList{"2026-01-31|ALUGUEL  1/3|1500.50|N|N|DESPESA|2026-05-04",
                                              "2026-02-28|ALUGUEL  2/3|1500.50|N|N|DESPESA|2026-05-04",
                                              "2026-03-31|ALUGUEL  3/3|1500.50|N|N|DESPESA|2026-05-04"};
        QTest::newRow("end date") << ""
                                  << QStringList{"2026-01-31|ALUGUEL  1/2|1500.50|N|N|DESPESA|2026-05-04",
                                                 "2026-02-28|ALUGUEL  2/2|1500.50|N|N|DESPESA|2026-05-04"};
    }
    void projeta()
    {
        QFETCH(QString, parcelas);
        QFETCH(QStringList, linhas);
        FakeClock clock(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
        ScriptedDialogs dialogs;
        c->outra("INSERT INTO tbgrupodespesa (descricao) VALUES ('FIXAS')");
        TfProjetaDespesas w;
        w.ui->Edit1->setText("ALUGUEL");
        w.ui->JvCalcEdit1->setText("1500,50");
        w.ui->JvDatePickerEdit1->setDate(QDate(2026, 1, 31));
        w.ui->JvDatePickerEdit2->setDate(QDate(2026, 3, 30));
        w.ui->Edit2->setText("31");
        w.ui->Edit4->setText(parcelas);
        w.Edit4Exit();
        QCOMPARE(w.ui->Edit4->text(), parcelas.isEmpty() ? QStringLiteral("0") : parcelas);
        dialogs.expect("Lançamentos efetuados!");
        w.actProjetarExecute();
        QCOMPARE(c->linhas("SELECT CONCAT_WS('|', datavencimento, obs, valor, quitada, arquivomorto, origem, "
                           "datalancamento) FROM tbdespesa ORDER BY iddespesa"),
                 linhas);
        QCOMPARE(c->valor("SELECT COUNT(*) FROM tbdespesa WHERE idsubgrupodespesa = 0 AND idgrupodespesa = "
                          "(SELECT idgrupodespesa FROM tbgrupodespesa)"),
                 QString::number(linhas.size()));
        QCOMPARE(w.ultimaDespesa.toString(), c->valor("SELECT MAX(iddespesa) FROM tbdespesa"));
        QVERIFY_DIALOGS(dialogs);
    }

    // A day or interval that cannot step is refused before anything is written.
    void recusas_data()
    {
        QTest::addColumn<bool>("mensal");
        QTest::addColumn<QString>("passo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("day 0") << true << "0" << "Informe um dia do mês entre 1 e 31!";
        QTest::newRow("day 33") << true << "33" << "Informe um dia do mês entre 1 e 31!";
        QTest::newRow("day empty") << true << "" << "Informe um dia do mês entre 1 e 31!";
        QTest::newRow("0 days") << false << "0" << "Informe um intervalo de pelo menos 1 dia!";
        QTest::newRow("days empty") << false << "" << "Informe um intervalo de pelo menos 1 dia!";
    }
    void recusas()
    {
        QFETCH(bool, mensal);
        QFETCH(QString, passo);
        QFETCH(QString, mensagem);
        ScriptedDialogs dialogs;
        TfProjetaDespesas w;
        w.ui->Edit4->setText("5");
        (mensal ? w.ui->RadioButton1 : w.ui->RadioButton2)->setChecked(true);
        (mensal ? w.ui->Edit2 : w.ui->Edit3)->setText(passo);
        dialogs.expect(mensagem);
        w.actProjetarExecute();
        QCOMPARE(c->valor("SELECT COUNT(*) FROM tbdespesa"), QStringLiteral("0"));
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(dialogs.shown.first().kind, Dialogs::Warning);
    }

    // A failure at the third of five instalments, or a lost connection, leaves none,
    // nor the group and subgroup typed meanwhile; the lists are read again and the
    // combos keep the names typed, so projecting again creates them anew and writes
    // every instalment under them, never under the row the lists show first.
    void falhaNaoDeixaNenhuma_data()
    {
        QTest::addColumn<bool>("conexao");
        QTest::newRow("refused at the third") << false;
        QTest::newRow("connection lost") << true;
    }
    void falhaNaoDeixaNenhuma()
    {
        QFETCH(bool, conexao);
        ScriptedDialogs dialogs;
        c->outra("INSERT INTO tbgrupodespesa (descricao) VALUES ('FIXAS')");
        c->outra("INSERT INTO tbsubgrupodespesa (idgrupodespesa, descricao) SELECT idgrupodespesa, 'ENERGIA' "
                 "FROM tbgrupodespesa");
        if (!conexao)
            Db::exec(c->db->second(), "CREATE TRIGGER terceira BEFORE INSERT ON tbdespesa FOR EACH ROW "
                     "IF (SELECT COUNT(*) FROM tbdespesa) >= 2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'cheio'; END IF");
        TfProjetaDespesas w;
        QCOMPARE(w.ui->dbSubGrupo->currentText(), QStringLiteral("ENERGIA"));
        w.ui->dbGrupo->setEditText("GRUPO NOVO");
        w.categorias->dbGrupoExit();
        w.ui->dbSubGrupo->setEditText("SUB NOVO");
        w.categorias->dbSubGrupoExit();
        QCOMPARE(w.categorias->nomeGrupo(), QStringLiteral("GRUPO NOVO"));
        QCOMPARE(w.categorias->nomeSubgrupo(), QStringLiteral("SUB NOVO"));
        w.ui->Edit4->setText("5");
        if (conexao) {
            c->derrubaConexao();
            dialogs.expectPrefix("Sem conexão com o servidor de banco de dados");
        } else {
            dialogs.expect("Não foi possível gravar. Mensagem: \ncheio");
        }
        w.actProjetarExecute();
        if (!conexao)
            Db::exec(c->db->second(), "DROP TRIGGER terceira");
        QCOMPARE(c->valor("SELECT COUNT(*) FROM tbdespesa"), QStringLiteral("0"));
        QCOMPARE(c->linhas("SELECT descricao FROM tbgrupodespesa UNION ALL SELECT descricao FROM tbsubgrupodespesa"),
                 (QStringList{"FIXAS", "ENERGIA"}));
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(w.ui->dbGrupo->currentText(), QStringLiteral("GRUPO NOVO"));
        QCOMPARE(w.ui->dbSubGrupo->currentText(), QStringLiteral("SUB NOVO"));
        dialogs.expect("Lançamentos efetuados!");
        w.actProjetarExecute();
        QCOMPARE(c->linhas("SELECT CONCAT_WS('|', g.descricao, s.descricao), COUNT(*) FROM tbdespesa d "
                           "LEFT JOIN tbgrupodespesa g ON g.idgrupodespesa = d.idgrupodespesa "
                           "LEFT JOIN tbsubgrupodespesa s ON s.idsubgrupodespesa = d.idsubgrupodespesa "
                           "AND s.idgrupodespesa = d.idgrupodespesa GROUP BY 1"),
                 QStringList{"GRUPO NOVO|SUB NOVO|5"});
        QCOMPARE(c->valor("SELECT COUNT(*) FROM tbgrupodespesa"), QStringLiteral("2"));
        QVERIFY_DIALOGS(dialogs);
    }

    // A group typed in the combo is committed when the window closes without a projection.
    void grupoDigitado()
    {
        ScriptedDialogs dialogs;
        c->outra("INSERT INTO tbgrupodespesa (descricao) VALUES ('FIXAS')");
        {
            TfProjetaDespesas w;
            w.ui->dbGrupo->setEditText("fixas");
            w.categorias->dbGrupoExit();
            w.ui->dbGrupo->setEditText("VARIAVEIS");
            w.categorias->dbGrupoExit();
            QCOMPARE(c->valor("SELECT COUNT(*) FROM tbgrupodespesa"), QStringLiteral("1"));
            w.ui->dbSubGrupo->setEditText("LUZ");
            w.categorias->dbSubGrupoExit();
            QCOMPARE(w.categorias->subgrupo().toInt() > 0, true);
            w.actCancelarExecute();
        }
        QCOMPARE(c->linhas("SELECT g.descricao, s.descricao FROM tbgrupodespesa g LEFT JOIN tbsubgrupodespesa s "
                           "ON s.idgrupodespesa = g.idgrupodespesa ORDER BY g.descricao"),
                 (QStringList{"FIXAS|", "VARIAVEIS|LUZ"}));
        QVERIFY_DIALOGS(dialogs);
    }
};

QTEST_MAIN(TestFProjetaDespesas)
#include "tst_fprojetadespesas.moc"
