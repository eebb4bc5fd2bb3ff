/*
 * Drives the parameters window against a real database row and the sistema.ini file. Each test
 * opens it, edits through the window's actions and form fields, saves with ActGravarExecute, then
 * reads back the parametr table, the anormal event table and the ORDEM key. Scripted dialogs check
 * every message box the window raises. The helpers seed the single row and collect the events, and
 * init empties the table and removes the ini key so no test sees another's state.
 */
#include "cadastro.h"
#include "fmconfigfotos.h"
#include "fmparametros.h"
#include "modal.h"
#include "inifile.h"
#include "record.h"
#include "scripteddialogs.h"
#include "ui_fmconfigfotos.h"
#include "ui_fmparametros.h"
#include "ui_fpai.h"

#include <QButtonGroup>

using namespace administracao;

// The parameter row: one row always, only the columns shown written back, the
// charging-mode codes, the hour the day ends and the room order of the station.
class TestFmParametros : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

    // Built fresh on each call, over sistema.ini in the test home folder, so every read sees what
    // the window has just written.
    IniFile ini() { return IniFile(c->home.filePath("sistema.ini")); }
    // Seeds the one parameter row with receipt counter 10 and day-end hour '6'. tabprecos is
    // passed in so the charging-mode test can start from any stored code.
    void linha(const QString &tabprecos = "02")
    {
        c->outra("INSERT INTO parametr (tmpcancela, horaencerradia, tabprecos, nome_empresa, tipohosp1, idrecibo) "
                 "VALUES (5, '6', :t, 'Motel Sol', 'VIP', 10)",
                 {{"t", tabprecos}});
    }
    // Each event is joined as code|type|operator|description, and events are separated by ';'. No
    // events gives an empty string, which the tests use as the 'nothing logged' check.
    QString eventos()
    {
        return c->linhas("SELECT CONCAT(codigo, '|', tipo, '|', operador, '|', descricao) FROM anormal").join(';');
    }

private slots:
    void initTestCase() { c = std::make_unique<Cadastro>("fmparametros"); }
    void cleanupTestCase() { c.reset(); }
    void init()
    {
        c->limpa({"parametr"});
        // Without this, a key left by an earlier save would hide whether a refused save wrote it.
        ini().deleteKey("GERAL", "ORDEM");
    }

    void emptyTableGetsOneRowOnce()
    {
        ScriptedDialogs d;
        // The first opening must create the row on an empty table. The second finds it and must
        // not add another, so the count stays 1 both times.
        for (int vez = 0; vez < 2; ++vez) {
            TfmParametros w;
            w.show();
            QVERIFY2(c->valor("SELECT COUNT(*) FROM parametr") == "1", qPrintable(d.report()));
            QVERIFY(w.tbParametro->isBrowsing() && w.tbParametro->recordCount() == 1);
            QVERIFY(!w.ui->ActIncluir->isEnabled() && !w.ui->ActExcluir->isEnabled() && !w.ui->ActLocalizar->isEnabled());
            QVERIFY(!w.ui->ActIncluir->isVisible() && !w.ui->edPesquisa->isVisible());
            w.close();
        }
        QVERIFY_DIALOGS(d);
    }

    // The front desk advances the receipt counter while the owner edits.
    void receiptCounterAdvancedMeanwhileSurvivesTheSave()
    {
        linha();
        ScriptedDialogs d;
        TfmParametros w;
        w.show();
        w.ui->ActAlterar->trigger();
        w.form->ednome_empresa->setText("Motel Lua");
        w.form->edmens_aguarde->setText("Aguarde");
        // Moves the counter from 10 to 11 behind the window's back. The save must leave it at 11,
        // and tipohosp1 and tabprecos as they were, because only the edited columns are written.
        c->outra("UPDATE parametr SET idrecibo = LAST_INSERT_ID(idrecibo + 1)");
        QVERIFY(w.ActGravarExecute());
        QCOMPARE(c->valor("SELECT CONCAT(idrecibo, '|', nome_empresa, '|', mens_aguarde, '|', tipohosp1, '|', tabprecos) "
                          "FROM parametr"),
                 QString("11|Motel Lua|Aguarde|VIP|02"));
        // One event for the save: code 23, type E, operator ADMIN.
        QCOMPARE(eventos(), QString("23|E|ADMIN|Alteração dos dados da tabela tbParametro"));
        QVERIFY_DIALOGS(d);
    }

    void chargingModeRadioFollowsTheCode_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<int>("mostrado");
        QTest::addColumn<int>("escolhido");
        QTest::addColumn<QString>("gravado");
        // Radio ids map to codes 0→01, 1→02, 2→03, 3→04, 4→06, 5→07. No id gives 05.
        QTest::newRow("01 to 07") << "01" << 0 << 5 << "07";
        QTest::newRow("04 to 06") << "04" << 3 << 4 << "06";
        QTest::newRow("06 to 03") << "06" << 4 << 2 << "03";
        QTest::newRow("07 to 02") << "07" << 5 << 1 << "02";
        // A code with no radio leaves none checked (-1). With nothing clicked, the save keeps 05
        // in the row.
        QTest::newRow("05 unknown, kept") << "05" << -1 << -1 << "05";
    }
    void chargingModeRadioFollowsTheCode()
    {
        QFETCH(QString, guardado);
        QFETCH(int, mostrado);
        QFETCH(int, escolhido);
        QFETCH(QString, gravado);
        linha(guardado);
        ScriptedDialogs d;
        TfmParametros w;
        w.show();
        QCOMPARE(w.rgTabPrecos->checkedId(), mostrado);
        // The radios follow the edit state: off while browsing, on after Alterar.
        QVERIFY(!w.form->rgTabPrecos->isEnabled());
        w.ui->ActAlterar->trigger();
        QVERIFY(w.form->rgTabPrecos->isEnabled());
        if (escolhido >= 0)
            w.rgTabPrecos->button(escolhido)->click();
        QVERIFY(w.ActGravarExecute());
        QCOMPARE(c->valor("SELECT tabprecos FROM parametr"), gravado);
        QCOMPARE(w.rgTabPrecos->checkedId(), escolhido);
        QVERIFY_DIALOGS(d);
    }

    void dayEndsAtAnHourOfTheDay_data()
    {
        QTest::addColumn<QString>("hora");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("0") << "0" << true;
        QTest::newRow("23") << "23" << true;
        QTest::newRow("24") << "24" << false;
        QTest::newRow("99") << "99" << false;
        QTest::newRow("empty") << "" << false;
    }
    void dayEndsAtAnHourOfTheDay()
    {
        QFETCH(QString, hora);
        QFETCH(bool, aceita);
        linha();
        ScriptedDialogs d;
        TfmParametros w;
        w.show();
        w.ui->ActAlterar->trigger();
        w.form->edhoraencerradia->setText(hora);
        // Hours 0 to 23 pass. 24, 99 and an empty field raise the refusal message.
        if (!aceita)
            d.expect(Parametros::recusaHora());
        QCOMPARE(w.ActGravarExecute(), aceita);
        QVERIFY_DIALOGS(d);
        // A refused save keeps the seeded '6' and leaves the table in edit mode. It also logs no
        // event and does not write ORDEM.
        QCOMPARE(c->valor("SELECT horaencerradia FROM parametr"), aceita ? hora : QString("6"));
        QCOMPARE(w.tbParametro->isEditing(), !aceita);
        QCOMPARE(eventos().isEmpty(), !aceita);
        QCOMPARE(ini().valueExists("GERAL", "ORDEM"), aceita);
    }

    void roomOrderIsWrittenOnlyBySaving()
    {
        linha();
        ini().writeString("GERAL", "ORDEM", "1");
        ScriptedDialogs d;
        {
            TfmParametros w;
            w.show();
            QVERIFY(w.form->rbNumero->isChecked());
            w.form->rbRotatividade->click();
            // Without Alterar the click changes only the radio. Gravar stays off, so closing
            // leaves ORDEM at "1".
            QVERIFY(!w.ui->ActGravar->isEnabled());
            w.close();
        }
        QCOMPARE(ini().readString("GERAL", "ORDEM"), QString("1"));
        TfmParametros w;
        w.show();
        w.ui->ActAlterar->trigger();
        w.form->rbRotatividade->click();
        w.ui->ActGravar->trigger();
        // Saving with rotatividade chosen writes "0". Number order read back as "1".
        QCOMPARE(ini().readString("GERAL", "ORDEM"), QString("0"));
        QVERIFY_DIALOGS(d);
    }

    void closingDuringAnEditDiscardsItWithoutAsking()
    {
        linha();
        ScriptedDialogs d;
        TfmParametros w;
        w.show();
        w.ui->ActAlterar->trigger();
        w.form->ednome_empresa->setText("Outro");
        // Sair in edit mode discards the change with no confirmation dialog, so the name stays and
        // nothing is logged.
        w.ui->ActSair->trigger();
        QVERIFY(!w.isVisible());
        QVERIFY_DIALOGS(d);
        QCOMPARE(c->valor("SELECT nome_empresa FROM parametr"), QString("Motel Sol"));
        QVERIFY(eventos().isEmpty());
    }

    void photoFoldersOpenFromTheMonitorPage()
    {
        linha();
        ScriptedDialogs d;
        TfmParametros w;
        w.show();
        bool aberto = false;
        // The handler must be registered before the click, because the photo-folders dialog runs
        // modally inside it and is closed through its return button.
        whenModal<TfmConfigFotos>([&aberto](TfmConfigFotos *f) {
            aberto = true;
            f->ui->btRetornar->click();
        });
        w.form->btCaminhoFotos->click();
        QVERIFY(aberto);
        QVERIFY_DIALOGS(d);
    }
};

QTEST_MAIN(TestFmParametros)
#include "tst_fmparametros.moc"
