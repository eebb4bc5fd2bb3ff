/*
 * Drives the guest window TfmHospedes over a live server reached through a TcpForwarder, with a
 * SimulatedFingerprintReader whose finger is placed in the folder pasta(). initTestCase points
 * MOTEL_HOME at a temporary home, writes the ini with the forwarder's port, and logs in. It also
 * adds two triggers that refuse a guest deletion or an audit insert when the session's @recusa
 * names them. init restores the link, reconnects, clears @recusa and three tables, and stops the
 * reader's polling, so each slot starts with no guests. Slots create guests and prints through
 * helpers, open the window on a guest, and let whenModal or ModalWatch answer the modal dialogs
 * the window opens.
 */
#include "loggedin.h"
#include "modal.h"
#include "biometria.h"
#include "dados.h"
#include "database.h"
#include "fcaddigital.h"
#include "fingerprint.h"
#include "fmhospedes.h"
#include "fpesquisa.h"
#include "fselecionadedo.h"
#include "inifile.h"
#include "record.h"
#include "scripteddialogs.h"
#include "tcpforwarder.h"
#include "testdb.h"
#include "ui_fmhospedes.h"
#include "ui_fpai.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
// The captions of the finger list, in row order.
QStringList legendas(TfmHospedes &w)
{
    QStringList out;
    for (int i = 0; i < w.form->ListView1->count(); ++i)
        out << w.form->ListView1->item(i)->text();
    return out;
}
} // namespace

// The guest window over the real server, with the simulated reader.
class TestFmHospedes : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<TestDb> m_db;
    // The station reaches the server through it, so a test can take the server away.
    std::unique_ptr<TcpForwarder> m_rede;
    // The logged-in data module the window works through; it is made after the ini points at the
    // forwarder.
    std::unique_ptr<TdmDados> m_dm;
    Biometria *bio() { return TFCadDigital::garante()->bio; }
    QString pasta() { return m_home.filePath("leitor"); }
    // Places a finger carrying texto on the simulated reader; fingerOf recovers that text from a
    // stored print.
    void dedo(const QString &texto) { SimulatedFingerprintReader::placeFinger(pasta(), texto); }

    // Inserts and commits a guest on the test's own connection, so the window's connection can see
    // it, and returns the new key.
    int hospede(const QString &nome)
    {
        Db::exec(m_db->db(), "INSERT INTO hospedes (nome) VALUES (:n)", {{"n", nome}});
        const int id = Db::scalar(m_db->db(), "SELECT LAST_INSERT_ID()").toInt();
        Db::commit(m_db->db());
        return id;
    }
    // Enrols through Biometria itself, so the stored print comes from the reader.
    void digital(int id, int d, const QString &texto)
    {
        dedo(texto);
        QVERIFY(bio()->cadastra(id, d));
    }
    // Reads from second(), a connection apart from the window's, so only committed rows show; the
    // commit ends the read, so the next call sees fresh rows.
    QMap<int, QString> digitais(int idhospede)
    {
        QMap<int, QString> out;
        QSqlQuery q = Db::exec(m_db->second(), "SELECT dedo, digital FROM digital WHERE idhospede = :id", {{"id", idhospede}});
        while (q.next())
            out.insert(q.value(0).toInt(), SimulatedFingerprintReader::fingerOf(QString::fromUtf8(q.value(1).toByteArray())));
        Db::commit(m_db->second());
        return out;
    }
    // Opens the window on guest id and switches to its second page.
    std::unique_ptr<TfmHospedes> janela(int id)
    {
        auto w = std::make_unique<TfmHospedes>();
        w->show();
        w->tbHospede->open(id);
        w->form->PageControl1->setCurrentIndex(1);
        return w;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Set before the login, so the program reads the sistema.ini written into the temporary
        // home.
        qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
        m_db = std::make_unique<TestDb>("fmhospedes");
        m_db->writeSettings(m_home.filePath("sistema.ini"));
        m_rede = std::make_unique<TcpForwarder>(TestDb::server().host, quint16(TestDb::server().port));
        // Rewrites the port so the station connects through the forwarder, which lets a slot take
        // the server away.
        IniFile(m_home.filePath("sistema.ini")).writeString("BANCO", "PORTA", QString::number(m_rede->port()));
        m_dm = loggedIn(Login::Program::Operacao);
        m_dm->IntervaloReconexao = 0;
        Fingerprint::setReader(std::make_unique<SimulatedFingerprintReader>(pasta()));
        // Signals 45000 with 'recusado' when @recusa is 'hospede'. @recusa is a per-session
        // variable, so only the connection where a slot sets it is refused.
        Db::exec(m_db->db(), "CREATE TRIGGER recusa_hospede BEFORE DELETE ON hospedes FOR EACH ROW "
                             "BEGIN IF @recusa = 'hospede' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado'; END IF; END");
        Db::exec(m_db->db(), "CREATE TRIGGER recusa_log BEFORE INSERT ON logsistema FOR EACH ROW "
                             "BEGIN IF @recusa = 'log' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'log cheio'; END IF; END");
    }
    void cleanupTestCase()
    {
        // Releases the reader form before removing the reader, then the data module, then the
        // forwarder.
        TFCadDigital::libera();
        Fingerprint::setReader(nullptr);
        m_dm.reset();
        m_rede.reset();
    }
    void init()
    {
        m_rede->restore();
        // A slot may have cut the link, so the reconnect must succeed before anything else runs.
        QVERIFY(m_dm->reconecta());
        Db::rollback(m_dm->ConexaoBD());
        Db::exec(m_dm->ConexaoBD(), "SET @recusa = ''");
        m_db->truncate({"hospedes", "digital", "logsistema"});
        QDir(pasta()).removeRecursively();
        // Stops polling that an earlier slot left running.
        bio()->tmCheckFinger->stop();
    }

    void keyFilters_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The brackets, space, letter and dash are dropped, so "(11) 5a55,1-2" becomes 11555,12.
        QTest::newRow("phone: digits and comma") << "DBEdit5" << "(11) 5a55,1-2" << "11555,12";
        QTest::newRow("state: letters in capitals") << "DBEdit9" << "s1p" << "SP";
        QTest::newRow("state: two at most") << "DBEdit9" << "rjx" << "RJ";
        QTest::newRow("discount: ten at most") << "DBEdit3" << "12345678901" << "1234567890";
    }
    void keyFilters()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        ScriptedDialogs dialogs;
        TfmHospedes w;
        w.show();
        w.ui->ActIncluir->trigger();
        auto *e = w.findChild<QLineEdit *>(edit);
        QTest::keyClicks(e, typed);
        QCOMPARE(e->text(), shown);
        // DBEdit4 stays disabled while a record is being inserted.
        QVERIFY(w.form->DBEdit4->isEnabled() == false);
        // The cancel expects no box.
        w.ui->ActCancelar->trigger();
        QVERIFY_DIALOGS(dialogs);
    }

    void modalResults_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::newRow("UH Desoc.") << "actSeleciona" << int(TfmHospedes::Desocupado);
        QTest::newRow("UH Ocup.") << "actSeleciona1" << int(TfmHospedes::Ocupado);
        QTest::newRow("Fechar") << "ActSair" << int(QDialog::Rejected);
    }
    void modalResults()
    {
        QFETCH(QString, action);
        QFETCH(int, result);
        ScriptedDialogs dialogs;
        const int id = hospede("ANA");
        TfmHospedes w;
        QStringList barra;
        // The last two toolbar actions are the two selection buttons.
        for (QAction *a : w.ui->ToolBar1->actions().mid(w.ui->ToolBar1->actions().size() - 2))
            barra << a->text();
        QCOMPARE(barra, (QStringList{"UH Desoc.", "UH Ocup."}));
        // Runs once w.exec opens its modal loop: it opens the guest and triggers the action, whose
        // result exec returns.
        whenModal<TfmHospedes>([&](TfmHospedes *h) {
            h->tbHospede->open(id);
            h->findChild<QAction *>(action)->trigger();
        });
        QCOMPARE(w.exec(), result);
        QCOMPARE(w.tbHospede->value("nome").toString(), QStringLiteral("ANA"));
        QVERIFY_DIALOGS(dialogs);
    }

    // A cancelled search leaves the guest and its fingers as they were; a chosen
    // row brings that guest and its fingers.
    void search_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("cancelled") << false;
        QTest::newRow("chosen") << true;
    }
    void search()
    {
        QFETCH(bool, choose);
        ScriptedDialogs dialogs;
        const int ana = hospede("ANA");
        const int bruno = hospede("BRUNO");
        digital(ana, 1, "ana");
        digital(bruno, 6, "bruno");
        auto w = janela(ana);
        QCOMPARE(legendas(*w), QStringList{"Polegar Direito"});
        // A stale value, so the cancelled row shows that the search clears it.
        m_dm->ResultadoPesquisa[0] = "antes";
        whenModal<TfPesquisa>([&](TfPesquisa *f) {
            if (!choose) {
                f->reject();
                return;
            }
            f->ExecutaPesquisa();
            f->confirma();
        });
        // The chosen path goes through the search field's Enter handler with BRUNO, and the
        // cancelled path through the Localizar action.
        if (choose) {
            w->ui->edPesquisa->setText("BRUNO");
            w->edPesquisaEnter();
        } else {
            w->ui->ActLocalizar->trigger();
        }
        QCOMPARE(w->tbHospede->value("idhospede").toInt(), choose ? bruno : ana);
        // BRUNO's finger 6 shows as Polegar Esquerdo, and ANA's finger 1 as Polegar Direito.
        QCOMPARE(legendas(*w), QStringList{choose ? "Polegar Esquerdo" : "Polegar Direito"});
        QCOMPARE(m_dm->ResultadoPesquisa[0].toString(), choose ? QStringLiteral("BRUNO") : QString());
        // Slot 3 of the result holds the chosen key, and 0 when the search was cancelled.
        QCOMPARE(m_dm->ResultadoPesquisa[3].toInt(), choose ? bruno : 0);
        QVERIFY_DIALOGS(dialogs);
    }

    // After "Cadastrar digital" has had the focus, the Enter that chooses a guest
    // in the search field opens no finger chooser for him.
    void enterInTheSearchFieldOnlySearches()
    {
        ScriptedDialogs dialogs;
        const int ana = hospede("ANA");
        const int bruno = hospede("BRUNO");
        auto w = janela(ana);
        w->activateWindow();
        // Focus moves only in an active window, so the test waits for activation first.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->form->btDigitais->setFocus();
        QTRY_VERIFY(w->form->btDigitais->hasFocus());
        w->ui->edPesquisa->setFocus();
        QTRY_VERIFY(w->ui->edPesquisa->hasFocus());
        QTest::keyClicks(w->ui->edPesquisa, "BRUNO");
        bool escolhido = false;
        whenModal<TfPesquisa>([&](TfPesquisa *f) {
            f->ExecutaPesquisa();
            escolhido = true;
            f->confirma();
        });
        bool dedos = false;
        // Records whether a finger chooser opens at all, and rejects it if one does.
        ModalWatch<TFSelecionaDedo> watch([&](TFSelecionaDedo *c) {
            dedos = true;
            c->reject();
        });
        QTest::keyClick(w->ui->edPesquisa, Qt::Key_Return);
        QVERIFY(escolhido);
        QCOMPARE(w->tbHospede->value("idhospede").toInt(), bruno);
        QVERIFY(!dedos);
        // No print was stored for BRUNO.
        QVERIFY(digitais(bruno).isEmpty());
        QVERIFY_DIALOGS(dialogs);
    }

    void enrolment_data()
    {
        QTest::addColumn<QList<int>>("existing");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("stored");
        // Existing fingers are enrolled with the text velho, and the chosen one with novo; a
        // chosen 0 means the chooser is rejected.
        QTest::newRow("first print") << QList<int>{} << 3 << QStringList{"Médio Direito"} << QStringList{"3:novo"};
        QTest::newRow("replaces the finger's print") << QList<int>{3} << 3 << QStringList{"Médio Direito"}
                                                     << QStringList{"3:novo"};
        QTest::newRow("another finger, listed by name") << QList<int>{3} << 1
                                                        << QStringList{"Médio Direito", "Polegar Direito"}
                                                        << QStringList{"1:novo", "3:velho"};
        QTest::newRow("chooser closed") << QList<int>{3} << 0 << QStringList{"Médio Direito"} << QStringList{"3:velho"};
        // Started in the pause after an identification, which would start the polling under the chooser.
        QTest::newRow("in the pause after an identification") << QList<int>{} << 2 << QStringList{"Indicador Direito"}
                                                               << QStringList{"2:novo"};
    }
    void enrolment()
    {
        QFETCH(QList<int>, existing);
        QFETCH(int, chosen);
        QFETCH(QStringList, list);
        QFETCH(QStringList, stored);
        ScriptedDialogs dialogs;
        const int ana = hospede("ANA");
        for (int d : existing)
            digital(ana, d, "velho");
        auto w = janela(ana);
        dedo("novo");
        // The data tag picks the row that starts the pause timer instead of the polling timer.
        const bool pausa = QByteArray(QTest::currentDataTag()).startsWith("in the pause");
        (pausa ? bio()->tmNovaLeitura : bio()->tmCheckFinger)->start();
        QStringList lima;
        bool pollingHeld = false;
        whenModal<TFSelecionaDedo>([&](TFSelecionaDedo *c) {
            // Checked inside the chooser: neither timer may run while it is open.
            pollingHeld = !bio()->tmCheckFinger->isActive() && !bio()->tmNovaLeitura->isActive();
            for (int d = 1; d <= 10; ++d) {
                // Every circle is either lime (0,255,0) or red; the lime ones are collected for
                // comparison with the fingers already enrolled.
                const QColor cor = c->circulo(d)->cor();
                QVERIFY(cor == QColor(0, 255, 0) || cor == QColor(Qt::red));
                if (cor == QColor(0, 255, 0))
                    lima << QString::number(d);
            }
            if (chosen)
                QTest::mouseClick(c->circulo(chosen), Qt::LeftButton);
            else
                c->reject();
        });
        w->form->btDigitais->click();
        QVERIFY(pollingHeld);
        // Each timer as it was.
        QCOMPARE(bio()->tmCheckFinger->isActive(), !pausa);
        QCOMPARE(bio()->tmNovaLeitura->isActive(), pausa);
        // The test stops the pause timer itself, so it does not fire into the next slot.
        bio()->tmNovaLeitura->stop();
        QStringList esperadoLima;
        for (int d : existing)
            esperadoLima << QString::number(d);
        QCOMPARE(lima, esperadoLima);
        QCOMPARE(legendas(*w), list);
        QStringList gravados;
        const QMap<int, QString> rows = digitais(ana);
        // QMap iterates in key order, so the stored list runs by finger, e.g. 1:novo before
        // 3:velho.
        for (auto it = rows.begin(); it != rows.end(); ++it)
            gravados << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
        QCOMPARE(gravados, stored);
        // The finger stays on the reader only when the chooser was closed.
        QCOMPARE(bio()->leitor().fingerPresent(), chosen == 0);
        QVERIFY_DIALOGS(dialogs);
    }

    // A guest gets prints only once it has its key; the new guest is shown by the
    // key its insert returned.
    void enrolmentNeedsASavedGuest()
    {
        ScriptedDialogs dialogs;
        hospede("ANA");
        TfmHospedes w;
        w.show();
        // The same warning appears twice, first with no guest open and then in insert mode.
        dialogs.expect("Salve o registro antes de cadastrar a digital!");
        w.form->btDigitais->click();
        w.ui->ActIncluir->trigger();
        dialogs.expect("Salve o registro antes de cadastrar a digital!");
        w.form->btDigitais->click();
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(dialogs.shown.first().kind, Dialogs::Warning);

        w.ui->ActGravar->trigger();
        // Read from another connection, so the new guest's insert is already committed.
        const QVariant novo = Db::scalar(m_db->second(), "SELECT idhospede FROM hospedes WHERE nome <> 'ANA'");
        Db::commit(m_db->second());
        QCOMPARE(w.tbHospede->state(), Record::Browse);
        QCOMPARE(w.tbHospede->recordCount(), 1);
        QCOMPARE(w.tbHospede->value("idhospede"), novo);
        // The field shows "Cliente" followed by the new key, for example Cliente 2 when the key is
        // 2.
        QCOMPARE(w.form->DBEdit1->text(), QStringLiteral("Cliente %1").arg(novo.toInt()));

        dedo("novo");
        whenModal<TFSelecionaDedo>([](TFSelecionaDedo *c) { QTest::mouseClick(c->circulo(2), Qt::LeftButton); });
        w.form->btDigitais->click();
        QCOMPARE(digitais(novo.toInt()), (QMap<int, QString>{{2, "novo"}}));
        QVERIFY_DIALOGS(dialogs);
    }

    void deletePrint_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("Yes deletes it") << true << int(Dialogs::Yes) << QStringList{"Médio Direito"};
        QTest::newRow("No keeps it") << true << int(Dialogs::No) << QStringList{"Médio Direito", "Polegar Direito"};
        // With nothing selected, no question is asked and both prints stay.
        QTest::newRow("nothing selected") << false << 0 << QStringList{"Médio Direito", "Polegar Direito"};
    }
    void deletePrint()
    {
        QFETCH(bool, selected);
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        ScriptedDialogs dialogs;
        const int ana = hospede("ANA");
        digital(ana, 1, "polegar");
        digital(ana, 3, "medio");
        auto w = janela(ana);
        w->form->ListView1->clearSelection();
        if (selected)
            w->form->ListView1->findItems("Polegar Direito", Qt::MatchExactly).first()->setSelected(true);
        // An answer of 0 means no question is expected.
        if (answer)
            dialogs.expect("Deseja realmente excluir esta digital?", answer);
        w->form->Excluir1->trigger();
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(legendas(*w), left);
        // Another station sees it at once.
        QCOMPARE(digitais(ana).keys(), (answer == Dialogs::Yes ? QList<int>{3} : QList<int>{1, 3}));
    }

    // The prints go with their guest in the deletion's own unit: no window could
    // reach them afterwards, and the front desk's next load would still recognise
    // the finger. The page shows the fingers of the guest now current (none).
    void deletingTheGuestDeletesItsPrints()
    {
        ScriptedDialogs dialogs;
        const int ana = hospede("ANA");
        const int bruno = hospede("BRUNO");
        digital(ana, 1, "ana-polegar");
        digital(ana, 3, "ana-medio");
        digital(bruno, 6, "bruno");
        auto w = janela(ana);
        QCOMPARE(legendas(*w), (QStringList{"Médio Direito", "Polegar Direito"}));
        dialogs.expect("Confirma a exclusão do registro?", Dialogs::Yes);
        w->ui->ActExcluir->trigger();
        QVERIFY_DIALOGS(dialogs);
        QVERIFY(w->tbHospede->isEmpty());
        QCOMPARE(legendas(*w), QStringList());
        // committed reads what other connections see, so the deletions of the guest and of its
        // prints are both committed.
        QCOMPARE(m_db->committed("SELECT idhospede FROM hospedes"), QStringList{QString::number(bruno)});
        QCOMPARE(m_db->committed("SELECT idhospede FROM digital"), QStringList{QString::number(bruno)});

        // The front desk's next start loads what is left.
        QList<int> mostrados;
        // Clears the Portaria hooks however the slot ends.
        const auto fim = qScopeGuard([] { Portaria::aberta = {}; Portaria::ExibeCliente = {}; });
        Portaria::aberta = [] { return false; };
        Portaria::ExibeCliente = [&](int id) { mostrados << id; };
        // Reloads the prints from the database, as a fresh front-desk start would.
        bio()->CarregaDigitais();
        dedo("ana-polegar");
        dialogs.expect("Não encontrado o hóspede.");
        // ANA's thumb is no longer known, so this tick shows the not-found box.
        bio()->tmCheckFingerTimer();
        QVERIFY_DIALOGS(dialogs);
        // The pause handler runs between the two readings.
        bio()->tmNovaLeituraTimer();
        dedo("bruno");
        bio()->tmCheckFingerTimer();
        // Only BRUNO is shown.
        QCOMPARE(mostrados, QList<int>{bruno});
        bio()->tmCheckFinger->stop();
        bio()->tmNovaLeitura->stop();
        QVERIFY_DIALOGS(dialogs);
    }

    // A deletion that does not go through leaves the guest with every print, in
    // the database and on the page.
    void failedDeletionKeepsTheGuestAndItsPrints_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("recusa");
        QTest::addColumn<QString>("box");
        QTest::newRow("No to the question") << int(Dialogs::No) << "" << "";
        QTest::newRow("the server refuses the guest's row") << int(Dialogs::Yes) << "hospede" << "recusado";
        QTest::newRow("the audit row is refused") << int(Dialogs::Yes) << "log" << "log cheio";
        // No refusal is set: the failure comes from the link being cut instead.
        QTest::newRow("the server goes away") << int(Dialogs::Yes) << "" << "Sem conexão com o servidor de banco de dados";
    }
    void failedDeletionKeepsTheGuestAndItsPrints()
    {
        QFETCH(int, answer);
        QFETCH(QString, recusa);
        QFETCH(QString, box);
        ScriptedDialogs dialogs;
        const int ana = hospede("ANA");
        digital(ana, 1, "ana-polegar");
        digital(ana, 3, "ana-medio");
        auto w = janela(ana);
        // Set on the window's connection, where the triggers read it.
        Db::exec(m_dm->ConexaoBD(), "SET @recusa = :r", {{"r", recusa}});
        dialogs.expect("Confirma a exclusão do registro?", answer);
        if (box.startsWith("Sem conexão")) {
            // Gone while the question is open: the deletion's own unit meets it.
            dialogs.when = QStringLiteral("Confirma a exclusão do registro?");
            dialogs.meanwhile = [this] { m_rede->cut(); };
            dialogs.expectPrefix(box);
        } else if (!box.isEmpty()) {
            dialogs.expect(box);
        }
        w->ui->ActExcluir->trigger();
        QVERIFY_DIALOGS(dialogs);
        // Restored so the reconnect below can succeed.
        m_rede->restore();
        QCOMPARE(w->tbHospede->value("idhospede").toInt(), ana);
        QCOMPARE(legendas(*w), (QStringList{"Médio Direito", "Polegar Direito"}));
        QCOMPARE(m_db->committed("SELECT idhospede FROM hospedes"), QStringList{QString::number(ana)});
        QCOMPARE(digitais(ana).keys(), (QList<int>{1, 3}));
        // Nothing of the failed unit is left pending for the next commit.
        QVERIFY(m_dm->reconecta());
        m_dm->Commit();
        // Committing after the reconnect still leaves both prints, so nothing of the failed
        // deletion was pending.
        QCOMPARE(digitais(ana).keys(), (QList<int>{1, 3}));
    }

    // A guest that another station deleted while the window showed it gets no
    // print: it would be one that no window reaches.
    void enrolmentOfAGuestDeletedElsewhere()
    {
        ScriptedDialogs dialogs;
        const int ana = hospede("ANA");
        auto w = janela(ana);
        // Deleted and committed on the test's connection while the window still shows the guest.
        Db::exec(m_db->db(), "DELETE FROM hospedes WHERE idhospede = :id", {{"id", ana}});
        Db::commit(m_db->db());
        dedo("ana");
        whenModal<TFSelecionaDedo>([](TFSelecionaDedo *c) { QTest::mouseClick(c->circulo(2), Qt::LeftButton); });
        dialogs.expect(Record::alteradoPorOutraEstacao());
        w->form->btDigitais->click();
        QVERIFY_DIALOGS(dialogs);
        // The box for a row changed by another station comes up as an error.
        QCOMPARE(dialogs.shown.last().kind, Dialogs::Error);
        QCOMPARE(m_db->committed("SELECT idhospede FROM digital"), QStringList());
        // The finger list is empty.
        QCOMPARE(legendas(*w), QStringList());
    }

    void chooserCircles_data()
    {
        QTest::addColumn<int>("finger");
        QTest::addColumn<QPoint>("corner");
        // Each row gives a finger number and the top-left corner of its circle in the chooser.
        const int pos[][3] = {{10, 27, 71}, {9, 50, 47}, {8, 78, 36}, {7, 108, 49}, {6, 142, 107},
                              {1, 182, 108}, {2, 213, 47}, {3, 243, 34}, {4, 271, 42}, {5, 295, 66}};
        for (const auto &p : pos)
            QTest::addRow("finger %d", p[0]) << p[0] << QPoint(p[1], p[2]);
    }
    void chooserCircles()
    {
        QFETCH(int, finger);
        QFETCH(QPoint, corner);
        TFSelecionaDedo c;
        c.show();
        // The chooser's size is fixed, so the corner points stay valid.
        QCOMPARE(c.size(), QSize(329, 261));
        // A point 8 pixels inside the corner lands on the circle widget.
        QWidget *w = c.childAt(corner + QPoint(8, 8));
        QVERIFY(qobject_cast<CirculoDedo *>(w));
        QTest::mouseClick(w, Qt::LeftButton);
        // Clicking a circle records its finger and accepts the chooser.
        QCOMPARE(c.DedoEscolhido, finger);
        QCOMPARE(c.result(), int(QDialog::Accepted));
    }
};

// QTEST_MAIN, because the windows need a widget application.
QTEST_MAIN(TestFmHospedes)
#include "tst_fmhospedes.moc"
