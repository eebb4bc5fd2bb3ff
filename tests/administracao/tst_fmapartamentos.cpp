/*
 * Exercises the rooms window TfmApartamentos and the access points window TfmLocaisAcesso on a
 * Cadastro database whose aptos, locaisacesso and classif tables are emptied before each test.
 * Tests insert rows directly, open the window on them, switch it to inserting or editing through
 * its actions, then save through ActGravarExecute or ActGravar and compare the table with SQL.
 * Changes made through c->outra while the window holds a row play the front desk writing to it,
 * and a TcpForwarder cuts the connection in the middle of a save.
 */
#include "cadastro.h"
#include "fpesquisa.h"
#include "modal.h"
#include "fmapartamentos.h"
#include "fmlocaisacesso.h"
#include "record.h"
#include "inifile.h"
#include "scripteddialogs.h"
#include "tcpforwarder.h"
#include "ui_fmapartamentos.h"
#include "ui_fmlocaisacesso.h"
#include "ui_fpai.h"

#include <QScopeGuard>

using namespace administracao;

// Rooms and access points: unique numbers and sensors, and the front desk's live
// state left alone.
class TestFmApartamentos : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

    // Inserts a room with the given number and state and usarporta 0, and returns its codigo,
    // taken as the largest one; this holds because each test starts from an empty aptos.
    int quarto(const QString &numero, const QString &situacao = "0")
    {
        c->outra("INSERT INTO aptos (numero, situacao, usarporta) VALUES (:n, :s, 0)", {{"n", numero}, {"s", situacao}});
        return c->valor("SELECT MAX(codigo) FROM aptos").toInt();
    }

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("fmapartamentos"); }
    void cleanupTestCase() { c.reset(); }
    void init() { c->limpa({"aptos", "locaisacesso", "classif"}); }

    void roomNumber_data()
    {
        QTest::addColumn<bool>("novo");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("box");
        QTest::newRow("07 beside 7") << true << "07" << "Não é possível salvar, pois já existe outro registro com o mesmo número!";
        QTest::newRow("7 beside 7") << true << "7" << "Não é possível salvar, pois já existe outro registro com o mesmo número!";
        QTest::newRow("10A") << true << "10A" << "'10A' não é um valor inteiro válido";
        QTest::newRow("empty") << true << "" << "Favor informar o número do apartamento!";
        QTest::newRow("new 8") << true << "8" << "";
        QTest::newRow("the room itself unchanged") << false << "7" << "";
        QTest::newRow("the room itself as 07") << false << "07" << "";
    }
    void roomNumber()
    {
        QFETCH(bool, novo);
        QFETCH(QString, numero);
        QFETCH(QString, box);
        ScriptedDialogs dialogs;
        // Room 7 always exists, and the window is opened on it before Incluir or Alterar is
        // chosen.
        const int sete = quarto("7");
        TfmApartamentos w;
        w.show();
        w.tbApto->open(sete);
        if (novo)
            w.ui->ActIncluir->trigger();
        else
            w.ui->ActAlterar->trigger();
        w.form->DBEdit1->setText(numero);
        if (!box.isEmpty())
            dialogs.expect(box);
        // ActGravarExecute returns true only when the row was saved, and a failed save leaves the
        // window editing.
        QCOMPARE(w.ActGravarExecute(), box.isEmpty());
        if (!box.isEmpty())
            QCOMPARE(dialogs.shown.first().kind, box.startsWith('\'') ? Dialogs::Error : Dialogs::Warning);
        QCOMPARE(w.tbApto->isEditing(), !box.isEmpty());
        // Duplicates are judged by numeric value: 07 and 7 both clash with room 7, while editing
        // room 7 itself to 07 passes.
        QCOMPARE(c->valor("SELECT COUNT(*) FROM aptos").toInt(), novo && box.isEmpty() ? 2 : 1);
        if (novo && box.isEmpty())
            QCOMPARE(c->valor("SELECT usarporta FROM aptos WHERE numero = '8'"), QStringLiteral("-1"));
        // Each successful save leaves one audit row in anormal, and a refusal leaves none.
        QCOMPARE(c->linhas("SELECT descricao FROM anormal"),
                 box.isEmpty() ? QStringList{"Alteração dos dados da tabela tbApto"} : QStringList{});
        QVERIFY_DIALOGS(dialogs);
    }

    // The connection drops once a new room's (or access point's) COMMIT was sent, before
    // its answer came. Saved again, it is looked for before its number is checked: it
    // stands, so the window shows it saved, never refused as its own duplicate.
    void aSaveWithoutAnswerIsNotItsOwnDuplicate_data()
    {
        QTest::addColumn<bool>("quarto");
        QTest::newRow("room") << true;
        QTest::newRow("access point") << false;
    }
    void aSaveWithoutAnswerIsNotItsOwnDuplicate()
    {
        QFETCH(bool, quarto);
        ScriptedDialogs dialogs;
        // All traffic to the test server passes through the forwarder, so the test can drop the
        // link at a chosen moment; volta is kept until the end of the test.
        TcpForwarder rede(TestDb::server().host, quint16(TestDb::server().port));
        const auto volta = c->atravesDe(rede);
        c->dm->IntervaloReconexao = 0;
        std::unique_ptr<T_FPai> w;
        if (quarto) {
            auto *a = new TfmApartamentos;
            w.reset(a);
            w->show();
            w->ui->ActIncluir->trigger();
            a->form->DBEdit1->setText("8");
        } else {
            auto *l = new TfmLocaisAcesso;
            w.reset(l);
            w->show();
            w->ui->ActIncluir->trigger();
            l->form->DBEdit2->setText("12");
            l->form->DBEdit1->setText("GARAGEM");
        }
        // The next COMMIT is let through, and the connection is cut before its answer arrives.
        rede.cutAtCommit();
        dialogs.expect(ModuloDados::TextoGravacaoIncerta);
        w->ui->ActGravar->trigger();
        QVERIFY_DIALOGS(dialogs);
        // With the outcome unknown, the window stays editing so the operator can save again.
        QVERIFY(w->dataset()->isEditing());

        rede.restore();
        dialogs.expect(ModuloDados::TextoGravacaoFeita);
        w->ui->ActGravar->trigger();
        QVERIFY_DIALOGS(dialogs);
        // The second save finds the row the first one committed, reports it saved and returns to
        // browsing; the single row left shows no copy was added.
        QVERIFY(w->dataset()->isBrowsing());
        QCOMPARE(c->linhas(quarto ? "SELECT numero FROM aptos" : "SELECT numerosensor FROM locaisacesso"),
                 QStringList{quarto ? "8" : "12"});
        w->close();
    }

    // The front desk checks the room in while the owner edits it: its state, times
    // and guest stay; the state changes only when the owner picks one.
    void liveStateKept_data()
    {
        QTest::addColumn<int>("escolha");
        QTest::addColumn<QString>("situacao");
        QTest::newRow("state untouched") << -1 << "1";
        QTest::newRow("owner blocks it") << 3 << "3";
    }
    void liveStateKept()
    {
        QFETCH(int, escolha);
        QFETCH(QString, situacao);
        ScriptedDialogs dialogs;
        c->outra("INSERT INTO classif (codigo, descricao) VALUES ('00001', 'SUITE')");
        const int id = quarto("5");
        TfmApartamentos w;
        w.show();
        w.tbApto->open(id);
        // The state combo is locked while browsing and opens only in edit mode.
        QVERIFY(!w.form->cbSituacao->isEnabled());
        w.ui->ActAlterar->trigger();
        QVERIFY(w.form->cbSituacao->isEnabled());
        // The front desk's check-in lands after the window has loaded the room.
        c->outra("UPDATE aptos SET situacao = '1', datahora_e = '2026-12-14 10:00:00', hospede = 'ANA', "
                 "permitelimpeza = 0 WHERE codigo = :c", {{"c", id}});
        w.form->DBEdit2->setText("Suíte master");
        w.form->ckCortesia->setChecked(true);
        if (escolha >= 0) {
            w.form->cbSituacao->setCurrentIndex(escolha);
            // setCurrentIndex alone does not emit activated, which Qt sends only for a user's
            // choice, so the test emits it to act as the owner picking a state.
            emit w.form->cbSituacao->activated(escolha);
        }
        QVERIFY(w.ActGravarExecute());
        // The entry time, guest and permitelimpeza come from the front desk's update, and so does
        // the state unless the owner picked one; the description and cortesia come from the
        // window.
        QCOMPARE(c->valor("SELECT CONCAT_WS('|', situacao, datahora_e, hospede, permitelimpeza, descricao, cortesia) "
                          "FROM aptos"),
                 QStringLiteral("%1|2026-12-14 10:00:00|ANA|0|Suíte master|S").arg(situacao));
        // The combo then shows the stored state and is locked again.
        QCOMPARE(w.form->cbSituacao->currentIndex(), situacao.toInt());
        QVERIFY(!w.form->cbSituacao->isEnabled());
        QVERIFY_DIALOGS(dialogs);
    }

    // A room is deleted only while free or blocked, also when the front desk
    // checks it in after the window loaded it.
    void roomDeletion_data()
    {
        QTest::addColumn<QString>("carregada");
        QTest::addColumn<QString>("agora");
        QTest::addColumn<bool>("excluida");
        QTest::newRow("free") << "0" << "0" << true;
        QTest::newRow("blocked") << "3" << "3" << true;
        QTest::newRow("occupied") << "1" << "1" << false;
        QTest::newRow("cleaning") << "2" << "2" << false;
        QTest::newRow("checked in meanwhile") << "0" << "1" << false;
    }
    void roomDeletion()
    {
        QFETCH(QString, carregada);
        QFETCH(QString, agora);
        QFETCH(bool, excluida);
        ScriptedDialogs dialogs;
        const int id = quarto("5", carregada);
        TfmApartamentos w;
        w.show();
        w.tbApto->open(id);
        c->outra("UPDATE aptos SET situacao = :s", {{"s", agora}});
        // A room loaded as occupied (1) or cleaning (2) is refused at once with a warning. A room
        // loaded free or blocked asks for confirmation first, and is refused after a Yes if its
        // state is now 1.
        if (carregada == "1" || carregada == "2") {
            dialogs.expect(TfmApartamentos::recusaExclusao());
        } else {
            dialogs.expect("Confirma a exclusão do registro?", Dialogs::Yes);
            if (!excluida)
                dialogs.expect(TfmApartamentos::recusaExclusao());
        }
        w.ui->ActExcluir->trigger();
        QCOMPARE(c->valor("SELECT COUNT(*) FROM aptos").toInt(), excluida ? 0 : 1);
        // tbApto becomes empty only when the row was really deleted.
        QCOMPARE(w.tbApto->isEmpty(), excluida);
        QVERIFY_DIALOGS(dialogs);
        if (carregada == "1" || carregada == "2")
            QCOMPARE(dialogs.shown.first().kind, Dialogs::Warning);
    }

    void classChoice()
    {
        ScriptedDialogs dialogs;
        c->outra("INSERT INTO classif (codigo, descricao) VALUES ('00004', 'LUXO')");
        const int id = quarto("5");
        TfmApartamentos w;
        w.show();
        w.tbApto->open(id);
        w.ui->ActAlterar->trigger();
        // Arms the search window's handler before Button1 opens it.
        whenModalSearch();
        w.form->Button1->click();
        // The field shows the class description, while the row stores its code, 00004.
        QCOMPARE(w.form->DBEdit3->text(), QStringLiteral("LUXO"));
        QVERIFY(w.ActGravarExecute());
        QCOMPARE(c->valor("SELECT classificacao FROM aptos"), QStringLiteral("00004"));
        QCOMPARE(w.form->DBEdit3->text(), QStringLiteral("LUXO"));
        QVERIFY_DIALOGS(dialogs);
    }

    void sensor_data()
    {
        QTest::addColumn<bool>("novo");
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<QString>("box");
        QTest::newRow("5 twice") << true << "5" << "Não é possível salvar, pois já existe outro registro com o mesmo número de sensor!";
        QTest::newRow("empty") << true << "" << "Informe um valor no campo Nº do Sensor";
        QTest::newRow("another") << true << "6" << "";
        QTest::newRow("itself") << false << "5" << "";
    }
    void sensor()
    {
        QFETCH(bool, novo);
        QFETCH(QString, sensor);
        QFETCH(QString, box);
        ScriptedDialogs dialogs;
        // An existing gate with sensor 5 and state 0; each data row either adds a second point or
        // edits this one.
        c->outra("INSERT INTO locaisacesso (descricao, numerosensor, situacao) VALUES ('PORTAO', 5, '0')");
        TfmLocaisAcesso w;
        w.show();
        w.tbLocaisAcesso->open(c->valor("SELECT idacesso FROM locaisacesso").toInt());
        if (novo)
            w.ui->ActIncluir->trigger();
        else
            w.ui->ActAlterar->trigger();
        QTest::keyClicks(w.form->DBEdit2, "a123");
        QCOMPARE(w.form->DBEdit2->text().size(), novo ? 2 : 3 - 1);
        w.form->DBEdit2->setText(sensor);
        w.form->DBEdit1->setText("GARAGEM");
        // The front desk opens the gate meanwhile.
        c->outra("UPDATE locaisacesso SET situacao = '1', datahoraabertura = '2026-12-14 10:00:00'");
        if (!box.isEmpty())
            dialogs.expect(box);
        QCOMPARE(w.ActGravarExecute(), box.isEmpty());
        if (!box.isEmpty())
            QCOMPARE(dialogs.shown.first().kind, Dialogs::Warning);
        // A refused save leaves the gate as the front desk left it. A new point has an empty state
        // and opening time. Editing the gate changes its description but keeps the state and
        // opening time written meanwhile.
        QStringList esperado{"PORTAO|5|1|2026-12-14 10:00:00"};
        if (box.isEmpty())
            esperado = novo ? QStringList{"PORTAO|5|1|2026-12-14 10:00:00", "GARAGEM|6||"}
                            : QStringList{"GARAGEM|5|1|2026-12-14 10:00:00"};
        QCOMPARE(c->linhas("SELECT descricao, numerosensor, situacao, CAST(datahoraabertura AS CHAR) FROM locaisacesso ORDER BY idacesso"),
                 esperado);
        QVERIFY_DIALOGS(dialogs);
    }

private:
    void whenModalSearch();
};

// Registers a handler for the next TfPesquisa shown modally: it runs the search and confirms,
// taking whatever the search selects, here the only class.
void TestFmApartamentos::whenModalSearch()
{
    whenModal<TfPesquisa>([](TfPesquisa *f) {
        f->ExecutaPesquisa();
        f->confirma();
    });
}

QTEST_MAIN(TestFmApartamentos)
#include "tst_fmapartamentos.moc"
