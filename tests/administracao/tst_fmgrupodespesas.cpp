/*
 * Tests TfmGrupoDespesas, which edits expense groups in tbGrupoDespesa and lists the open group's
 * subgroups in qySubgrupos. Groups and subgroups are inserted directly by grupo and subgrupo.
 * Button1 adds a subgroup through the TfDescricao prompt, Button2 removes the current subgroup,
 * and ActExcluir deletes the group. A group or subgroup that a tbdespesa row refers to is refused
 * with the window's own messages. Every change is checked both in the table and in the query.
 */
#include "cadastro.h"
#include "fdescricao.h"
#include "fmgrupodespesas.h"
#include "gridquery.h"
#include "modal.h"
#include "record.h"
#include "scripteddialogs.h"
#include "ui_fmgrupodespesas.h"
#include "ui_fpai.h"
#include "ui_fpergunta.h"

using namespace administracao;

// Expense groups and their subgroups; what expenses name stays.
class TestFmGrupoDespesas : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

    // Returns the new id as the largest idgrupodespesa, so ids must grow with each insert;
    // subgrupo relies on the same rule.
    int grupo(const QString &descricao)
    {
        c->outra("INSERT INTO tbgrupodespesa (descricao) VALUES (:d)", {{"d", descricao}});
        return c->valor("SELECT MAX(idgrupodespesa) FROM tbgrupodespesa").toInt();
    }
    int subgrupo(int g, const QString &descricao)
    {
        c->outra("INSERT INTO tbsubgrupodespesa (idgrupodespesa, descricao) VALUES (:g, :d)", {{"g", g}, {"d", descricao}});
        return c->valor("SELECT MAX(idsubgrupodespesa) FROM tbsubgrupodespesa").toInt();
    }

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("fmgrupodespesas"); }
    void cleanupTestCase() { c.reset(); }
    // The three tables are emptied together because tbdespesa rows refer to both groups and
    // subgroups.
    void init() { c->limpa({"tbgrupodespesa", "tbsubgrupodespesa", "tbdespesa"}); }

    void addSubgroup()
    {
        ScriptedDialogs dialogs;
        const int g = grupo("CONTAS");
        TfmGrupoDespesas w;
        w.show();
        // While the new group is unsaved, Button1 refuses with a message. Cancel then leaves
        // insert mode before the saved group is opened.
        w.ui->ActIncluir->trigger();
        dialogs.expect("Salve o registro antes de cadastrar os subgrupos!");
        w.form->Button1->click();
        w.ui->ActCancelar->trigger();
        w.tbGrupoDespesa->open(g);
        dialogs.expect("Informe a descrição!");
        // The prompt starts empty. OK with no text shows "Informe a descrição!" and keeps the
        // prompt open; only the second OK, with LUZ, closes it.
        whenModal<TfDescricao>([](TfDescricao *d) {
            QVERIFY(d->texto().isEmpty());
            d->ui->btOK->click();
            QVERIFY(d->isVisible());
            d->ui->Edit1->setText("LUZ");
            d->ui->btOK->click();
        });
        w.form->Button1->click();
        // The one stored subgroup belongs to the opened group g, and the query lists it at once.
        QCOMPARE(c->linhas("SELECT idgrupodespesa, descricao FROM tbsubgrupodespesa"),
                 QStringList{QStringLiteral("%1|LUZ").arg(g)});
        QCOMPARE(w.qySubgrupos->count(), 1);
        QVERIFY_DIALOGS(dialogs);
    }

    // A subgroup lost with the connection is added on a new one.
    void addSubgroupAfterLostConnection()
    {
        ScriptedDialogs dialogs;
        const int g = grupo("CONTAS");
        TfmGrupoDespesas w;
        w.show();
        w.tbGrupoDespesa->open(g);
        c->derrubaConexao();
        dialogs.expectPrefix("Sem conexão com o servidor de banco de dados");
        // The first click fails with the connection message and adds nothing. The second, on a new
        // connection, adds LUZ exactly once.
        for (int vez = 0; vez < 2; ++vez) {
            whenModal<TfDescricao>([](TfDescricao *d) {
                d->ui->Edit1->setText("LUZ");
                d->ui->btOK->click();
            });
            w.form->Button1->click();
            QVERIFY_DIALOGS(dialogs);
        }
        QCOMPARE(c->linhas("SELECT idgrupodespesa, descricao FROM tbsubgrupodespesa"),
                 QStringList{QStringLiteral("%1|LUZ").arg(g)});
        QCOMPARE(w.qySubgrupos->count(), 1);
    }

    void removeSubgroup_data()
    {
        QTest::addColumn<bool>("usado");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("restam");
        // For the used case no question is asked, so its answer 0 is never given; refusal and No
        // both keep the two subgroups.
        QTest::newRow("used by an expense") << true << 0 << 2;
        QTest::newRow("No") << false << int(Dialogs::No) << 2;
        QTest::newRow("Yes") << false << int(Dialogs::Yes) << 1;
    }
    void removeSubgroup()
    {
        QFETCH(bool, usado);
        QFETCH(int, answer);
        QFETCH(int, restam);
        ScriptedDialogs dialogs;
        const int g = grupo("CONTAS");
        const int agua = subgrupo(g, "AGUA");
        subgrupo(g, "LUZ");
        if (usado)
            c->outra("INSERT INTO tbdespesa (idgrupodespesa, idsubgrupodespesa, valor) VALUES (:g, :s, 10)",
                     {{"g", g}, {"s", agua}});
        TfmGrupoDespesas w;
        w.show();
        w.tbGrupoDespesa->open(g);
        // AGUA, the first subgroup, is current when the group opens, so Button2 acts on the one an
        // expense may refer to.
        QCOMPARE(w.qySubgrupos->value("descricao").toString(), QStringLiteral("AGUA"));
        if (usado)
            dialogs.expect(TfmGrupoDespesas::recusaSubgrupo());
        else
            dialogs.expect("Deseja excluir esse item?", answer);
        w.form->Button2->click();
        QCOMPARE(c->valor("SELECT COUNT(*) FROM tbsubgrupodespesa").toInt(), restam);
        // Yes deletes AGUA and leaves LUZ, and the query shows the same count as the table.
        QCOMPARE(w.qySubgrupos->count(), restam);
        QVERIFY_DIALOGS(dialogs);
    }

    void deleteGroup_data()
    {
        QTest::addColumn<bool>("usado");
        QTest::newRow("used by an expense") << true;
        QTest::newRow("unused") << false;
    }
    void deleteGroup()
    {
        QFETCH(bool, usado);
        ScriptedDialogs dialogs;
        const int g = grupo("CONTAS");
        if (usado)
            c->outra("INSERT INTO tbdespesa (idgrupodespesa, valor) VALUES (:g, 10)", {{"g", g}});
        TfmGrupoDespesas w;
        w.show();
        w.tbGrupoDespesa->open(g);
        if (usado)
            dialogs.expect(TfmGrupoDespesas::recusaGrupo());
        else
            dialogs.expect("Confirma a exclusão do registro?", Dialogs::Yes);
        w.ui->ActExcluir->trigger();
        QCOMPARE(c->valor("SELECT COUNT(*) FROM tbgrupodespesa").toInt(), usado ? 1 : 0);
        QVERIFY_DIALOGS(dialogs);
        if (usado)
            QCOMPARE(dialogs.shown.first().kind, Dialogs::Warning);
    }
};

QTEST_MAIN(TestFmGrupoDespesas)
#include "tst_fmgrupodespesas.moc"
