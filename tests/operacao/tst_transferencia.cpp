#include "associacao.h"
#include "dados.h"
#include "database.h"
#include "deskfixture.h"
#include "doorboard.h"
#include "fakeclock.h"
#include "firetimer.h"
#include "fmaviso.h"
#include "fmdesperta.h"
#include "fmlancaobs.h"
#include "fmmain.h"
#include "fmtransfere.h"
#include "gridtext.h"
#include "inifile.h"
#include "loggedin.h"
#include "modal.h"
#include "scripteddialogs.h"
#include "testboard.h"
#include "testdb.h"
#include "transferencia.h"
#include "ui_fmaviso.h"
#include "ui_fmdesperta.h"
#include "ui_fmlancaobs.h"
#include "ui_fmmain.h"
#include "ui_fmtransfere.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace operacao;


// The transfer of a stay to a free room, the association of two occupied rooms,
// the stay's observation and the closing reminders, through the main window
// against the real server.
class TestTransferencia : public QObject, DeskFixture {
    Q_OBJECT
    TestBoard *m_board = nullptr;
    const QDateTime T{QDate(2026, 5, 1), QTime(22, 0)};
    const QDateTime E = T.addSecs(-3600); // the stay's entry

    std::unique_ptr<TfmMain> window(const QByteArray &extra = {})
    {
        const QString ini = m_home.filePath("sistema.ini");
        QFile::remove(ini);
        m_db->writeSettings(ini);
        QFile f(ini);
        if (!f.open(QIODevice::Append))
            qFatal("sistema.ini");
        f.write("\n" + extra);
        f.close();
        m_dm.reset(); // the data module is one at a time
        m_dm = loggedIn(Login::Program::Operacao, "ANA");
        m_dm->leParametros();
        m_dm->AnormalAtivo = true;
        m_dm->DataHoraAtual = T;
        auto w = std::make_unique<TfmMain>();
        for (QTimer *t : w->timers())
            t->stop();
        return w;
    }
    int room(const QString &numero, int porta, const QString &situacao, int usarporta = -2)
    {
        QSqlQuery q = Db::exec(m_db->db(),
                               "insert into aptos (numero, classificacao, situacao, porta, usarporta, situacaodaporta, "
                               "idrecibo) values (:n, '00001', :s, :p, :u, 'F', :r)",
                               {{"n", numero}, {"s", situacao}, {"p", porta}, {"u", usarporta}, {"r", 100 + porta}});
        Db::commit(m_db->db());
        return q.lastInsertId().toInt();
    }
    // A running stay with everything a transfer carries.
    void stay(int codigo)
    {
        Db::exec(m_db->db(),
                 "update aptos set situacao = '1', datahora_e = :e, hospede = 'Fulano', idhospede = 7, "
                 "tipohosp = '10', fechamentodaporta = :f, aberturadaporta = :a, observacao = 'Toalhas', "
                 "adiantamento = 50.25, chamar = '2026/05/02 06:00', chamar1 = '* Não chamar', "
                 "descricaochamar = 'Acordar com café' where codigo = :c",
                 {{"e", E}, {"f", E.addSecs(60)}, {"a", E.addSecs(600)}, {"c", codigo}});
        Db::exec(m_db->db(), "insert into consumo (descricao, numero, datahora_e) values ('Água', :c, :e), "
                             "('Cerveja', :c, :e), ('Antiga', :c, :v)",
                 {{"c", codigo}, {"e", E}, {"v", E.addDays(-1)}});
        Db::commit(m_db->db());
    }
    QSqlRecord committed(int codigo)
    {
        QSqlDatabase o = m_db->second();
        Db::commit(o);
        QSqlQuery q = Db::exec(o, "select * from aptos where codigo = :c", {{"c", codigo}});
        q.next();
        return q.record();
    }
    QStringList consumo(int codigo)
    {
        QSqlDatabase o = m_db->second();
        Db::commit(o);
        QStringList l;
        QSqlQuery q = Db::exec(o, "select descricao from consumo where numero = :c order by contador", {{"c", codigo}});
        while (q.next())
            l << q.value(0).toString();
        return l;
    }
    QStringList eventos()
    {
        QSqlDatabase o = m_db->second();
        Db::commit(o);
        QStringList l;
        QSqlQuery q = Db::exec(o, "select codigo, tipo, descricao, operador from anormal order by contador");
        while (q.next())
            l << q.value(0).toString() + q.value(1).toString() + " " + q.value(2).toString() + " " + q.value(3).toString();
        return l;
    }
    static QString portas(int posicao, QChar c)
    {
        QString s(48, 'A');
        s[23] = 'F';
        if (posicao >= 1)
            s[posicao - 1] = c;
        return s;
    }
    // Selects the rooms of a transfer in the lists.
    static void seleciona(TfmMain &w, const QString &de, const QString &para)
    {
        QVERIFY(w.qyOcupados().locate("numero", de));
        QVERIFY(w.qyDesocupados().locate("numero", para));
    }
    void verificaTransferida(int de, int para)
    {
        const QSqlRecord n = committed(para);
        QCOMPARE(n.value("situacao").toString(), "1");
        QCOMPARE(n.value("datahora_e").toDateTime(), E);
        QVERIFY(n.value("datahora_s").isNull());
        QCOMPARE(n.value("hospede").toString(), "Fulano");
        QCOMPARE(n.value("idhospede").toInt(), 7);
        QCOMPARE(n.value("tipohosp").toString(), "10");
        QCOMPARE(n.value("fechamentodaporta").toDateTime(), E.addSecs(60));
        QVERIFY(n.value("aberturadaporta").isNull());
        QCOMPARE(n.value("observacao").toString(), "");
        QCOMPARE(n.value("adiantamento").toDouble(), 50.25);
        QCOMPARE(n.value("chamar").toString(), "2026/05/02 06:00");
        QCOMPARE(n.value("chamar1").toString(), "* Não chamar");
        QCOMPARE(n.value("descricaochamar").toString(), "Acordar com café");
        QCOMPARE(n.value("idrecibo").toInt(), 100 + n.value("porta").toInt()); // its own receipt number
        const QSqlRecord a = committed(de);
        QCOMPARE(a.value("situacao").toString(), "2");
        for (const char *c : {"datahora_e", "datahora_s", "fechamentodaporta", "aberturadaporta", "chamar", "chamar1"})
            QVERIFY2(a.value(c).isNull(), c);
        QCOMPARE(a.value("adiantamento").toDouble(), 0.0);
        QCOMPARE(a.value("idhospede").toInt(), 0);
        for (const char *c : {"observacao", "hospede", "tipohosp"})
            QCOMPARE(a.value(c).toString(), "");
        QCOMPARE(consumo(para), (QStringList{"Água", "Cerveja"}));
        QCOMPARE(consumo(de), QStringList{"Antiga"});
    }
    void verificaIntacta(int de, int para)
    {
        QCOMPARE(committed(de).value("situacao").toString(), "1");
        QCOMPARE(committed(de).value("adiantamento").toDouble(), 50.25);
        QCOMPARE(consumo(de), (QStringList{"Água", "Cerveja", "Antiga"}));
        QCOMPARE(consumo(para), QStringList());
    }

private slots:
    void initTestCase()
    {
        openStation("transferencia");
    }
    void init()
    {
        startTest({"aptos", "classif", "anormal", "consumo"});
        m_clock = std::make_unique<FakeClock>(T);
        Db::exec(m_db->db(), "update parametr set tempoencerra = null");
        Db::commit(m_db->db());
        auto b = std::make_unique<TestBoard>();
        m_board = b.get();
        m_board->doors = portas(0, 'A');
        Doors::setBoard(std::move(b));
    }
    void cleanup() { endTest(); }

    // ---------------------------------------------------------------- transfer

    void roomsNotFollowingDoorsMoveAtOnce()
    {
        const int de = room("101", 1, "0");
        const int para = room("102", 2, "0");
        stay(de);
        auto w = window();
        w->Timer1->start();
        seleciona(*w, "101", "102");
        ScriptedDialogs d;
        d.expect("Transfeir UH 101 para 102 ?", Dialogs::Yes);
        int janela = 0;
        ModalWatch<TfmTransfere> vigia([&janela](TfmTransfere *janelaModal) {
            ++janela;
            janelaModal->reject();
        });
        w->DBGrid1DblClick();
        QVERIFY_DIALOGS(d);
        QCOMPARE(janela, 0);
        QVERIFY(w->Timer1->isActive());
        verificaTransferida(de, para);
        QCOMPARE(w->qyOcupados().count(), 1);
        QCOMPARE(w->qyOcupados().value(0, "numero").toString(), "102");
        // The room chosen left the list: no room is chosen in its place.
        QCOMPARE(w->qyOcupados().current(), -1);
        QCOMPARE(w->qyArrumando().count(), 1);
        QCOMPARE(w->qyDesocupados().count(), 0);
        QVERIFY(w->qyOcupados().locate("numero", "102"));
        QCOMPARE(w->qyConsumo().count(), 2);
    }

    // A call booked on the free room is the one that rings in it, as it would at a
    // check-in there; the stay's calls go with it only to a room without one.
    void wakeUpCallBookedOnTheNewRoomIsKept_data()
    {
        QTest::addColumn<QVariant>("reserva");
        QTest::addColumn<QVariant>("chamar");
        QTest::addColumn<QVariant>("chamar1");
        QTest::addColumn<QString>("descricao");
        const QVariant nenhum;
        QTest::newRow("none booked") << nenhum << QVariant("2026/05/02 06:00") << QVariant("* Não chamar")
                                     << "Acordar com café";
        QTest::newRow("empty") << QVariant("") << QVariant("2026/05/02 06:00") << QVariant("* Não chamar")
                               << "Acordar com café";
        QTest::newRow("fixed time") << QVariant("&2026/05/02 07:30") << QVariant("2026/05/02 07:30") << nenhum
                                    << "Reservado";
        QTest::newRow("hours after the move") << QVariant("&$02:00") << QVariant("2026/05/01 23:50") << nenhum
                                              << "Reservado";
        QTest::newRow("no call") << QVariant("& Não chamar") << QVariant("* Não chamar") << nenhum << "Reservado";
    }
    void wakeUpCallBookedOnTheNewRoomIsKept()
    {
        QFETCH(QVariant, reserva);
        QFETCH(QVariant, chamar);
        QFETCH(QVariant, chamar1);
        QFETCH(QString, descricao);
        const int de = room("101", 1, "0");
        const int para = room("102", 2, "0");
        stay(de);
        Db::exec(m_db->db(), "update aptos set chamar = :c, descricaochamar = 'Reservado' where codigo = :p",
                 {{"c", reserva.isValid() ? reserva : QVariant(QMetaType(QMetaType::QString))}, {"p", para}});
        Db::commit(m_db->db());
        auto w = window();
        seleciona(*w, "101", "102");
        ScriptedDialogs d;
        d.expect("Transfeir UH 101 para 102 ?", Dialogs::Yes);
        w->DBGrid1DblClick();
        QVERIFY_DIALOGS(d);
        const QSqlRecord n = committed(para);
        QCOMPARE(n.value("situacao").toString(), "1");
        QCOMPARE(n.value("chamar").toString(), chamar.toString());
        QCOMPARE(n.value("chamar1").isNull(), chamar1.isNull());
        QCOMPARE(n.value("chamar1").toString(), chamar1.toString());
        QCOMPARE(n.value("descricaochamar").toString(), descricao);
        QVERIFY(committed(de).value("chamar").isNull());
    }

    void waitsForTheDoorsThenMoves_data()
    {
        QTest::addColumn<bool>("modulomesa");
        QTest::addColumn<QString>("instrucao");
        QTest::addColumn<QString>("novo");
        QTest::addColumn<QString>("antigo");
        QTest::newRow("doors") << false << "Feche a porta do quarto 102 e abra a porta do quarto 101"
                               << "Aguardando fechamendo da porta do quarto 102" << "Aguardando abertura da porta do quarto 101";
        QTest::newRow("key table") << true << "Tire a chave do quarto 102 e insira a chave do quarto 101"
                                   << "Aguardando remoção da chave do quarto 102"
                                   << "Aguardando inserção da chave do quarto 101";
    }
    void waitsForTheDoorsThenMoves()
    {
        QFETCH(bool, modulomesa);
        QFETCH(QString, instrucao);
        QFETCH(QString, novo);
        QFETCH(QString, antigo);
        const int de = room("101", 1, "0", 0);
        const int para = room("102", 2, "0", 0);
        stay(de);
        m_board->doors = portas(1, 'F'); // old door closed, new door open
        auto w = window(modulomesa ? "[config]\nmodulomesa=1\n" : "");
        w->Timer1->start();
        seleciona(*w, "101", "102");
        ScriptedDialogs d;
        d.expect("Transfeir UH 101 para 102 ?", Dialogs::Yes);
        bool visto = false;
        whenModal<TfmTransfere>([&](TfmTransfere *t) {
            const auto fecha = qScopeGuard([t] { if (t->isVisible()) t->reject(); }); // a failed check must not hang the test
            visto = true;
            QVERIFY(!w->Timer1->isActive());
            QCOMPARE(t->windowTitle(), "Transferência de quartos");
            QCOMPARE(t->ui->Label2->text(), instrucao);
            QCOMPARE(t->ui->Label3->text(), novo);
            QCOMPARE(t->ui->Label5->text(), antigo);
            QCOMPARE(t->ui->Label4->text(), ""); // nothing before the first check
            t->Timer1Timer();
            QCOMPARE(t->ui->Label4->text(), "Aguardando...");
            QCOMPARE(t->ui->Label6->text(), "Aguardando...");
            // Every text reads whole at the window's own size, room numbers included.
            for (QLabel *l : {t->ui->Label2, t->ui->Label3, t->ui->Label4, t->ui->Label5, t->ui->Label6, t->ui->Label7})
                QCOMPARE(rotuloCortado(l), QString());
            QVERIFY(t->isVisible());
            m_board->doors = portas(2, 'F'); // the guest is in the new room, the old door open
            t->Timer1Timer();
        });
        w->DBGrid1DblClick();
        QVERIFY(visto);
        QVERIFY_DIALOGS(d);
        QVERIFY(w->Timer1->isActive());
        verificaTransferida(de, para);
    }

    void refusedOrCancelledMovesNothing_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("cancelaEspera");
        QTest::newRow("No") << int(Dialogs::No) << false;
        QTest::newRow("Cancel") << int(Dialogs::Cancel) << false;
        QTest::newRow("Cancelar while waiting") << int(Dialogs::Yes) << true;
    }
    void refusedOrCancelledMovesNothing()
    {
        QFETCH(int, resposta);
        QFETCH(bool, cancelaEspera);
        const int de = room("101", 1, "0", 0);
        const int para = room("102", 2, "0", -2);
        stay(de);
        auto w = window();
        w->Timer1->start();
        seleciona(*w, "101", "102");
        ScriptedDialogs d;
        d.expect("Transfeir UH 101 para 102 ?", resposta);
        bool visto = false;
        if (cancelaEspera)
            whenModal<TfmTransfere>([&](TfmTransfere *t) {
                visto = true;
                t->ui->BitBtn1->click();
            });
        int outra = 0;
        ModalWatch<TfmTransfere> vigia([&outra](TfmTransfere *janelaModal) {
            ++outra;
            janelaModal->reject();
        });
        w->DBGrid1DblClick();
        QCOMPARE(visto, cancelaEspera);
        QCOMPARE(outra, 0);
        QVERIFY_DIALOGS(d);
        QVERIFY(w->Timer1->isActive());
        verificaIntacta(de, para);
    }

    void nothingSelectedIsSaid()
    {
        room("102", 2, "0");
        auto w = window();
        ScriptedDialogs d;
        d.expect("Não tem UH ocupado para transferência!");
        w->DBGrid1DblClick();
        QVERIFY_DIALOGS(d);
        Db::exec(m_db->db(), "update aptos set situacao = '1'");
        Db::commit(m_db->db());
        w->AtualizaListas();
        d.expect("Não tem UH Desocupado para transferência!");
        w->Transferir1->trigger();
        QVERIFY_DIALOGS(d);
    }

    // The transfer takes the rooms the operator clicked: 102 and 202, the second rows
    // of the occupied and free lists. Another station ends that stay or takes that
    // free room, and the board's timer reads it: nothing moves, and the box says the
    // choice was lost, not that a list is empty. A free room taken and free again is
    // found again and the stay moves to it. A double click chooses the free row it
    // lands on, so the free room's cases go by the menu the keyboard opens.
    void transferGoesOnlyToTheRoomsChosen_data()
    {
        QTest::addColumn<QString>("outraEstacao");
        QTest::addColumn<QString>("deVolta"); // read by a second tick; empty: none
        QTest::addColumn<QString>("caixa");
        const QString tomado = "update aptos set situacao = '1', datahora_e = '2026-05-01 21:50:00' where numero = '202'";
        QTest::newRow("stay ended") << "update aptos set situacao = '2', datahora_e = null where numero = '102'" << ""
                                    << "UH não está mais ocupado com esta hospedagem!";
        QTest::newRow("free room taken") << tomado << "" << "UH não está mais desocupado!";
        QTest::newRow("free room taken and free again")
            << tomado << "update aptos set situacao = '0', datahora_e = null where numero = '202'" << "";
    }
    void transferGoesOnlyToTheRoomsChosen()
    {
        QFETCH(QString, outraEstacao);
        QFETCH(QString, deVolta);
        QFETCH(QString, caixa);
        QList<int> quartos;
        for (int n = 1; n <= 3; ++n)
            quartos << room(QString::number(100 + n), n, "1") << room(QString::number(200 + n), 3 + n, "0");
        const int de = quartos[2], para = quartos[3];
        stay(de);
        auto w = window("[GERAL]\nORDEM=1\n");
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        for (QTimer *t : w->timers())
            t->stop();
        const auto segunda = [](QTableView *g) { return g->visualRect(g->model()->index(1, 0)).center(); };
        QTest::mouseClick(w->ui->DBGrid3->viewport(), Qt::LeftButton, {}, segunda(w->ui->DBGrid3));
        QTest::mouseClick(w->ui->DBGrid1->viewport(), Qt::LeftButton, {}, segunda(w->ui->DBGrid1));
        QCOMPARE(w->qyOcupados().value("numero").toString(), "102");
        QCOMPARE(w->qyDesocupados().value("numero").toString(), "202");
        const bool livre = outraEstacao.contains("'202'");
        for (const QString &sql : {outraEstacao, deVolta}) {
            if (sql.isEmpty())
                continue;
            gravaEmOutraEstacao(sql, {}, w->Timer4);
            QCOMPARE((livre ? w->qyDesocupados() : w->qyOcupados()).current(), sql == deVolta ? 1 : -1);
        }
        const auto estado = [&](int c) {
            const QSqlRecord r = committed(c);
            QStringList l;
            for (int i = 0; i < r.count(); ++i)
                l << r.value(i).toString();
            return l.join('|') + "|" + consumo(c).join(',');
        };
        QStringList antes;
        for (int c : quartos)
            antes << estado(c);
        m_dialogs->expect(caixa.isEmpty() ? "Transfeir UH 102 para 202 ?" : caixa, Dialogs::Yes);
        if (livre) {
            QContextMenuEvent tecla(QContextMenuEvent::Keyboard, {10, 10}, w->ui->DBGrid1->mapToGlobal(QPoint(10, 10)));
            QApplication::sendEvent(w->ui->DBGrid1, &tecla);
            QTRY_VERIFY(w->PopupMenu2->isVisible());
            w->PopupMenu2->setActiveAction(w->Transferir1);
            QTest::keyClick(w->PopupMenu2, Qt::Key_Return);
        } else {
            // A double click: its first click, then the second.
            QTest::mouseClick(w->ui->DBGrid1->viewport(), Qt::LeftButton, {}, segunda(w->ui->DBGrid1));
            QTest::mouseDClick(w->ui->DBGrid1->viewport(), Qt::LeftButton, {}, segunda(w->ui->DBGrid1));
        }
        QVERIFY_DIALOGS(*m_dialogs);
        if (caixa.isEmpty())
            verificaTransferida(de, para);
        else
            QCOMPARE(m_dialogs->shown.last().kind, Dialogs::Warning);
        for (int i = 0; i < quartos.size(); ++i)
            if (!caixa.isEmpty() || (quartos[i] != de && quartos[i] != para))
                QCOMPARE(estado(quartos[i]), antes[i]);
    }

    // While the guest walks, another station may take the new room or end the stay:
    // the operator is told that nothing moved.
    void roomsChangedDuringTheWaitMoveNothing_data()
    {
        QTest::addColumn<QString>("outraEstacao");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<bool>("antes"); // before the question, on lists not yet refreshed
        const QString tomado = "update aptos set situacao = '1', datahora_e = :t where numero = '102'";
        const QString fechado = "update aptos set situacao = '2', datahora_e = null where numero = '101'";
        QTest::newRow("new room taken") << tomado << "UH não está mais desocupado!" << false;
        QTest::newRow("old stay closed") << fechado << "UH não está mais ocupado com esta hospedagem!" << false;
        QTest::newRow("old room holds another stay") << "update aptos set datahora_e = :t where numero = '101'"
                                                     << "UH não está mais ocupado com esta hospedagem!" << false;
        QTest::newRow("new room taken before") << tomado << "UH não está mais desocupado!" << true;
        QTest::newRow("old stay closed before") << fechado << "UH não está mais ocupado com esta hospedagem!" << true;
    }
    void roomsChangedDuringTheWaitMoveNothing()
    {
        QFETCH(QString, outraEstacao);
        QFETCH(QString, caixa);
        QFETCH(bool, antes);
        const int de = room("101", 1, "0", 0);
        const int para = room("102", 2, "0", 0);
        stay(de);
        m_board->doors = portas(2, 'F');
        auto w = window();
        seleciona(*w, "101", "102");
        auto outra = [&] {
            QSqlDatabase o = m_db->second();
            QSqlQuery q(o);
            q.prepare(outraEstacao);
            if (outraEstacao.contains(":t"))
                q.bindValue(":t", T);
            QVERIFY(q.exec());
            Db::commit(o);
        };
        ScriptedDialogs d;
        if (antes) {
            outra();
            d.expect(caixa);
        } else {
            d.expect("Transfeir UH 101 para 102 ?", Dialogs::Yes);
        }
        int janelas = 0;
        ModalWatch<TfmTransfere> vigia([&](TfmTransfere *t) {
            const auto fecha = qScopeGuard([t] { if (t->isVisible()) t->reject(); });
            ++janelas;
            outra();
            t->Timer1Timer();
            d.expect(caixa);
        });
        w->DBGrid1DblClick();
        QVERIFY_DIALOGS(d);
        QCOMPARE(d.shown.last().kind, Dialogs::Warning);
        QCOMPARE(janelas, antes ? 0 : 1);
        QCOMPARE(consumo(para), QStringList());
        QCOMPARE(consumo(de), (QStringList{"Água", "Cerveja", "Antiga"}));
        QCOMPARE(committed(de).value("adiantamento").toDouble(), 50.25);
        QCOMPARE(committed(para).value("hospede").toString(), "");
        // The lists show what the other station did.
        for (auto [lista, situacao] : {std::pair{&w->qyDesocupados(), "0"}, {&w->qyOcupados(), "1"}})
            QCOMPARE(lista->count(), Db::scalar(m_db->second(), "select count(*) from aptos where situacao = :s",
                                                {{"s", situacao}}).toInt());
        // Nothing is left locked for the other station.
        QSqlDatabase o = m_db->second();
        Db::exec(o, "update aptos set observacao = 'livre' where codigo in (:a, :b)", {{"a", de}, {"b", para}});
        Db::commit(o);
    }

    void doorChecks_data()
    {
        QTest::addColumn<bool>("ativa");
        QTest::addColumn<int>("posicao");
        QTest::addColumn<QString>("portas");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<int>("estado");
        using V = Transferencia::Verificacao;
        QTest::newRow("not following its door") << false << 5 << "FFFFF" << "A" << int(V::Pronto);
        QTest::newRow("not following, position beyond") << false << 60 << "AAAA" << "F" << int(V::Pronto);
        QTest::newRow("reads what it waits for") << true << 3 << "FFAFF" << "A" << int(V::Ok);
        QTest::newRow("reads the other state") << true << 3 << "AAFAA" << "A" << int(V::Aguardando);
        QTest::newRow("last position") << true << 5 << "AAAAF" << "F" << int(V::Ok);
        QTest::newRow("position beyond the string") << true << 6 << "FFFFF" << "F" << int(V::Aguardando);
        QTest::newRow("no position") << true << 0 << "FFFFF" << "F" << int(V::Aguardando);
        QTest::newRow("empty string") << true << 1 << "" << "A" << int(V::Aguardando);
    }
    void doorChecks()
    {
        QFETCH(bool, ativa);
        QFETCH(int, posicao);
        QFETCH(QString, portas);
        QFETCH(QString, esperado);
        QFETCH(int, estado);
        const Transferencia::Verificacao v{ativa, posicao, esperado.at(0)};
        QCOMPARE(int(v.estado(portas)), estado);
    }

    void waitingWindowClosesWhenBothAreGreen()
    {
        // Only the old room follows its door: the new one is ready from the first check on.
        Quarto de, para;
        de.numero = "101", de.porta = 30, de.usarporta = 0;
        para.numero = "102", para.porta = 2, para.usarporta = -2;
        QString doors = "FFFFF";
        TfmTransfere t([&doors] { return doors; });
        t.prepara(de, para, false);
        t.show();
        t.Timer1Timer();
        QCOMPARE(t.ui->Label4->text(), "Pronto...");
        QCOMPARE(t.ui->Label6->text(), "Aguardando...");
        QVERIFY(t.ui->Label6->styleSheet().contains("red"));
        QVERIFY(t.ui->Label4->styleSheet().contains("green"));
        QVERIFY(t.isVisible());
        doors = QString(29, 'F') + "A";
        t.Timer1Timer();
        QCOMPARE(t.ui->Label6->text(), "OK");
        QVERIFY(t.ui->Label6->styleSheet().contains("green"));
        QCOMPARE(t.result(), int(QDialog::Accepted));
        QVERIFY(!t.isVisible());
        QCOMPARE(t.Timer1->interval(), 5000);
        QCOMPARE(t.Timer2->interval(), 3000);
    }

    void waitingDots()
    {
        TfmTransfere t([] { return QString(); });
        QCOMPARE(t.contador, 0);
        const QString inicio = t.ui->Label7->text();
        QStringList vistos;
        for (int i = 0; i < 10; ++i) {
            t.Timer2Timer();
            vistos << t.ui->Label7->text();
        }
        QCOMPARE(vistos, (QStringList{inicio, "Aguardando", "Aguardando.", "Aguardando..", "Aguardando...",
                                      "Aguardando....", "Aguardando.....", "Aguardando......", "Aguardando......",
                                      "Aguardando"}));
    }

    // ---------------------------------------------------------------- association

    void roomsToAssociate()
    {
        room("103", 3, "1");
        room("101", 1, "1");
        room("102", 2, "0");
        room("104", 4, "1");
        auto w = window("[CONFIG]\nobshosp=1\n");
        QVERIFY(w->qyOcupados().locate("numero", "103"));
        w->CarregaQuartosAssociar();
        QStringList itens;
        for (int i = 0; i < w->ui->ComboBox1->count(); ++i)
            itens << w->ui->ComboBox1->itemText(i);
        QCOMPARE(itens, (QStringList{"101", "104"}));
        QCOMPARE(w->ui->ComboBox1->currentText(), "101");
        QVERIFY(w->qyOcupados().locate("numero", "101"));
        QCOMPARE(w->ui->ComboBox1->itemText(0), "103"); // followed the selection

        w.reset();
        auto sem = window();
        QVERIFY(sem->qyOcupados().locate("numero", "103"));
        sem->CarregaQuartosAssociar();
        QCOMPARE(sem->ui->ComboBox1->count(), 0);
    }

    void associateAndDissociate()
    {
        const int a = room("101", 1, "1");
        const int b = room("102", 2, "1");
        const int c = room("103", 3, "1");
        Db::exec(m_db->db(), "update aptos set observacao = 'Cliente VIP' where codigo = :c", {{"c", c}});
        Db::commit(m_db->db());
        auto w = window("[CONFIG]\nobshosp=1\n");
        QVERIFY(w->qyOcupados().locate("numero", "101"));
        w->ui->ComboBox1->setCurrentIndex(w->ui->ComboBox1->findText("102"));
        ScriptedDialogs d;
        d.expect("Quartos associados!");
        QTest::mouseClick(w->ui->button6, Qt::LeftButton);
        QVERIFY_DIALOGS(d);
        QCOMPARE(committed(a).value("observacao").toString(), "Quarto 101 ocupado juntamente com o quarto 102");
        QCOMPARE(committed(b).value("observacao").toString(), "Quarto 102 ocupado juntamente com o quarto 101");

        // The list shows another room now; the partner is cleared all the same and
        // the unrelated note stays.
        w->ui->ComboBox1->setCurrentIndex(w->ui->ComboBox1->findText("103"));
        d.expect("Quartos desassociados!");
        w->Desassociarquarto1->trigger();
        QVERIFY_DIALOGS(d);
        QCOMPARE(committed(a).value("observacao").toString(), "");
        QCOMPARE(committed(b).value("observacao").toString(), "");
        QCOMPARE(committed(c).value("observacao").toString(), "Cliente VIP");
    }

    // A second click on the same two rooms writes what the rows already hold:
    // the association stands, and is said, every time.
    void associatingTheSameRoomsAgain()
    {
        const int a = room("101", 1, "1");
        const int b = room("102", 2, "1");
        auto w = window("[CONFIG]\nobshosp=1\n");
        QVERIFY(w->qyOcupados().locate("numero", "101"));
        w->ui->ComboBox1->setCurrentIndex(w->ui->ComboBox1->findText("102"));
        ScriptedDialogs d;
        d.expect("Quartos associados!").expect("Quartos associados!");
        w->button6Click();
        w->button6Click();
        QVERIFY_DIALOGS(d);
        QCOMPARE(committed(a).value("observacao").toString(), "Quarto 101 ocupado juntamente com o quarto 102");
        QCOMPARE(committed(b).value("observacao").toString(), "Quarto 102 ocupado juntamente com o quarto 101");
    }

    void dissociationKeepsNotes_data()
    {
        QTest::addColumn<QString>("selecionado");
        QTest::addColumn<QString>("outro");
        QTest::addColumn<QString>("selecionadoDepois");
        QTest::addColumn<QString>("outroDepois");
        const QString assoc1 = "Quarto 101 ocupado juntamente com o quarto 102";
        const QString assoc2 = "Quarto 102 ocupado juntamente com o quarto 101";
        QTest::newRow("pair") << assoc1 << assoc2 << "" << "";
        QTest::newRow("other tied elsewhere") << assoc1 << "Quarto 102 ocupado juntamente com o quarto 105" << ""
                                              << "Quarto 102 ocupado juntamente com o quarto 105";
        QTest::newRow("other's note") << assoc1 << "Pediu gelo" << "" << "Pediu gelo";
        QTest::newRow("other's text continues") << assoc1 << assoc2 + " e 103" << "" << assoc2 + " e 103";
        QTest::newRow("selected room's note") << "Pediu gelo" << assoc2 << "Pediu gelo" << "";
        QTest::newRow("association without partner") << "Quarto 101 ocupado juntamente com o quarto " << "" << "" << "";
    }
    void dissociationKeepsNotes()
    {
        QFETCH(QString, selecionado);
        QFETCH(QString, outro);
        QFETCH(QString, selecionadoDepois);
        QFETCH(QString, outroDepois);
        const int a = room("101", 1, "1");
        const int b = room("102", 2, "1");
        Db::exec(m_db->db(), "update aptos set observacao = :o where codigo = :c", {{"o", selecionado}, {"c", a}});
        Db::exec(m_db->db(), "update aptos set observacao = :o where codigo = :c", {{"o", outro}, {"c", b}});
        Db::commit(m_db->db());
        auto w = window("[CONFIG]\nobshosp=1\n");
        QVERIFY(w->qyOcupados().locate("numero", "101"));
        ScriptedDialogs d;
        d.expect("Quartos desassociados!");
        w->Desassociarquarto1Click();
        QVERIFY_DIALOGS(d);
        QCOMPARE(committed(a).value("observacao").toString(), selecionadoDepois);
        QCOMPARE(committed(b).value("observacao").toString(), outroDepois);
    }

    // Both rooms must still hold the stays they were listed with; otherwise
    // neither room is written, the box says why and the list is read again.
    void associatingWithARoomThatChangedWritesNothing_data()
    {
        QTest::addColumn<QString>("outraEstacao");
        QTest::newRow("closed") << "update aptos set situacao = '2', datahora_e = null where numero = '102'";
        QTest::newRow("another stay") << "update aptos set datahora_e = '2026-05-01 21:30:00' where numero = '102'";
        // The selected room itself, on a list not read again since.
        QTest::newRow("selected closed") << "update aptos set situacao = '2', datahora_e = null where numero = '101'";
        QTest::newRow("selected: another stay") << "update aptos set datahora_e = '2026-05-01 21:30:00' where numero = '101'";
    }
    void associatingWithARoomThatChangedWritesNothing()
    {
        QFETCH(QString, outraEstacao);
        const int a = room("101", 1, "1");
        const int b = room("102", 2, "1");
        Db::exec(m_db->db(), "update aptos set datahora_e = :e, observacao = 'Nota' where codigo in (:a, :b)",
                 {{"e", E}, {"a", a}, {"b", b}});
        Db::commit(m_db->db());
        auto w = window("[CONFIG]\nobshosp=1\n");
        QVERIFY(w->qyOcupados().locate("numero", "101"));
        QCOMPARE(w->ui->ComboBox1->currentText(), "102");
        Db::exec(m_db->second(), outraEstacao);
        Db::commit(m_db->second());
        ScriptedDialogs d;
        d.expect("UH não está mais ocupado com esta hospedagem!");
        w->button6Click();
        QVERIFY_DIALOGS(d);
        QCOMPARE(committed(a).value("observacao").toString(), "Nota");
        QCOMPARE(committed(b).value("observacao").toString(), "Nota");
    }

    void associatingWithNoOtherRoomWritesOnlyTheSelected()
    {
        const int a = room("101", 1, "1");
        const int b = room("102", 2, "0");
        Db::exec(m_db->db(), "update aptos set observacao = 'Nota' where codigo = :c", {{"c", b}});
        Db::commit(m_db->db());
        auto w = window("[CONFIG]\nobshosp=1\n");
        QCOMPARE(w->ui->ComboBox1->count(), 0);
        ScriptedDialogs d;
        d.expect("Quartos associados!");
        w->button6Click();
        QVERIFY_DIALOGS(d);
        QCOMPARE(committed(a).value("observacao").toString(), "Quarto 101 ocupado juntamente com o quarto ");
        QCOMPARE(committed(b).value("observacao").toString(), "Nota");
    }

    void stayObservation()
    {
        ScriptedDialogs d;
        const int a = room("101", 1, "1");
        Db::exec(m_db->db(), "update aptos set observacao = 'Pediu gelo' where codigo = :c", {{"c", a}});
        Db::commit(m_db->db());
        auto w = window();
        QVERIFY(w->qyOcupados().locate("numero", "101"));
        whenModal<TfmLancaOBS>([](TfmLancaOBS *o) {
            const auto fecha = qScopeGuard([o] { o->ui->BitBtn2->click(); });
            QCOMPARE(o->windowTitle(), "Lançar observação");
            QCOMPARE(o->ui->Memo1->toPlainText(), "Pediu gelo");
        });
        w->Observaodehospedagem1->trigger();
        QCOMPARE(committed(a).value("observacao").toString(), "Pediu gelo");
        whenModal<TfmLancaOBS>([](TfmLancaOBS *o) {
            o->ui->Memo1->setPlainText("Pediu gelo e toalhas");
            o->ui->BitBtn1->click();
        });
        w->Observaodehospedagem1Click();
        QCOMPARE(committed(a).value("observacao").toString(), "Pediu gelo e toalhas");

        // Another station ended the stay and a new one began while the text was typed:
        // the note stays with the stay it was written for.
        whenModal<TfmLancaOBS>([this, a](TfmLancaOBS *o) {
            QSqlDatabase outra = m_db->second();
            Db::exec(outra, "update aptos set datahora_e = :t, observacao = '' where codigo = :c", {{"t", T}, {"c", a}});
            Db::commit(outra);
            o->ui->Memo1->setPlainText("Do hóspede anterior");
            o->ui->BitBtn1->click();
        });
        d.expect("UH não está mais ocupado com esta hospedagem!");
        w->Observaodehospedagem1Click();
        QVERIFY_DIALOGS(d);
        QCOMPARE(committed(a).value("observacao").toString(), "");

        // ... or ended it.
        QVERIFY(w->qyOcupados().locate("numero", "101"));
        whenModal<TfmLancaOBS>([this, a](TfmLancaOBS *o) {
            QSqlDatabase outra = m_db->second();
            Db::exec(outra, "update aptos set situacao = '2', datahora_e = null where codigo = :c", {{"c", a}});
            Db::commit(outra);
            o->ui->Memo1->setPlainText("Sem hóspede");
            o->ui->BitBtn1->click();
        });
        d.expect("UH não está mais ocupado com esta hospedagem!");
        w->Observaodehospedagem1Click();
        QVERIFY_DIALOGS(d);
        QCOMPARE(committed(a).value("observacao").toString(), "");
    }

    // A wake-up call booked on a room another station changed while the dialog was
    // open writes nothing, and the box says why.
    void wakeUpOnARoomThatChangedSaysSo_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("outraEstacao");
        QTest::addColumn<QString>("texto");
        QTest::newRow("occupied: another stay") << "1" << "update aptos set datahora_e = '2026-05-01 21:30:00'"
                                                << "UH não está mais ocupado com esta hospedagem!";
        QTest::newRow("occupied: closed") << "1" << "update aptos set situacao = '2', datahora_e = null"
                                          << "UH não está mais ocupado com esta hospedagem!";
        QTest::newRow("free: taken") << "0" << "update aptos set situacao = '1', datahora_e = '2026-05-01 21:30:00'"
                                     << "UH não está mais desocupado!";
    }
    void wakeUpOnARoomThatChangedSaysSo()
    {
        QFETCH(QString, situacao);
        QFETCH(QString, outraEstacao);
        QFETCH(QString, texto);
        const bool ocupado = situacao == "1";
        const int a = room("101", 1, situacao);
        if (ocupado) {
            Db::exec(m_db->db(), "update aptos set datahora_e = :e where codigo = :c", {{"e", E}, {"c", a}});
            Db::commit(m_db->db());
        }
        auto w = window();
        QVERIFY((ocupado ? w->qyOcupados() : w->qyDesocupados()).locate("numero", "101"));
        ScriptedDialogs d;
        whenModal<TfmDesperta>([&](TfmDesperta *f) {
            Db::exec(m_db->second(), outraEstacao + " where codigo = " + QString::number(a));
            Db::commit(m_db->second());
            f->ui->RadioButton3->setChecked(true);
            f->ui->BitBtn1->click();
        });
        d.expect(texto);
        if (ocupado)
            w->Despertar1Click();
        else
            w->Despertar2Click();
        QVERIFY_DIALOGS(d);
        QCOMPARE(d.shown.first().kind, Dialogs::Warning);
        QCOMPARE(committed(a).value("chamar").toString(), QString());
        // The list shows the room as it is now.
        QCOMPARE((ocupado ? w->qyOcupados() : w->qyDesocupados()).locate("numero", "101"),
                 outraEstacao.contains("21:30") && ocupado);
    }

    // An observation longer than the dialog lets one type (the association's, or
    // one written elsewhere) is shown and kept whole, up to the column's width.
    void longObservationIsKept_data()
    {
        QTest::addColumn<int>("tamanho");
        QTest::newRow("101") << 101;
        QTest::newRow("column width") << 500;
    }
    void longObservationIsKept()
    {
        QFETCH(int, tamanho);
        QString texto;
        for (int i = 0; texto.size() < tamanho; ++i)
            texto += QString::number(i % 10);
        const int a = room("101", 1, "1");
        Db::exec(m_db->db(), "update aptos set observacao = :o where codigo = :c", {{"o", texto}, {"c", a}});
        Db::commit(m_db->db());
        auto w = window();
        QVERIFY(w->qyOcupados().locate("numero", "101"));
        QString mostrado;
        whenModal<TfmLancaOBS>([&mostrado](TfmLancaOBS *o) {
            mostrado = o->ui->Memo1->toPlainText();
            o->ui->Memo1->moveCursor(QTextCursor::End);
            QTest::keyClicks(o->ui->Memo1, "x"); // nothing more fits
            o->ui->BitBtn1->click();
        });
        w->Observaodehospedagem1Click();
        QCOMPARE(mostrado, texto);
        QCOMPARE(committed(a).value("observacao").toString(), texto);
    }

    // ---------------------------------------------------------------- reminders

    void reminderSelection_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QVariant>("saida");
        QTest::addColumn<QString>("porta");
        QTest::addColumn<QVariant>("atraso");
        QTest::addColumn<bool>("lembra");
        const QVariant semAtraso;
        const QVariant dezMinutos = QTime(0, 10);
        QTest::newRow("left, door open, no delay") << "1" << QVariant(T.addSecs(-1)) << "A" << semAtraso << true;
        QTest::newRow("left this second") << "1" << QVariant(T) << "A" << semAtraso << true;
        QTest::newRow("exactly the delay") << "1" << QVariant(T.addSecs(-600)) << "A" << dezMinutos << true;
        QTest::newRow("a second short of the delay") << "1" << QVariant(T.addSecs(-599)) << "A" << dezMinutos << false;
        QTest::newRow("door closed") << "1" << QVariant(T.addSecs(-3600)) << "F" << semAtraso << false;
        QTest::newRow("no exit time") << "1" << QVariant() << "A" << semAtraso << false;
        QTest::newRow("in cleaning") << "2" << QVariant(T.addSecs(-3600)) << "A" << semAtraso << false;
    }
    void reminderSelection()
    {
        QFETCH(QString, situacao);
        QFETCH(QVariant, saida);
        QFETCH(QString, porta);
        QFETCH(QVariant, atraso);
        QFETCH(bool, lembra);
        const int c = room("101", 1, situacao);
        Db::exec(m_db->db(), "update aptos set datahora_s = :s, situacaodaporta = :p where codigo = :c",
                 {{"s", saida.isValid() ? saida : QVariant(QMetaType(QMetaType::QDateTime))}, {"p", porta}, {"c", c}});
        Db::exec(m_db->db(), "update parametr set tempoencerra = :t",
                 {{"t", atraso.isValid() ? atraso : QVariant(QMetaType(QMetaType::QTime))}});
        Db::commit(m_db->db());
        auto w = window("[CONFIG]\nALERTA=1\n");
        int lembretes = 0;
        ModalWatch<Tfmaviso> vigia([&lembretes](Tfmaviso *janelaModal) {
            ++lembretes;
            janelaModal->reject();
        });
        w->tmencerracontaTimer();
        QCOMPARE(lembretes, lembra ? 1 : 0);
        QCOMPARE(eventos().size(), lembra ? 1 : 0);
        QVERIFY(w->tmencerraconta->isActive());
    }

    void twoRoomsGiveTwoReminders()
    {
        for (const char *n : {"102", "101"}) {
            const int c = room(n, QString(n).right(1).toInt(), "1");
            Db::exec(m_db->db(), "update aptos set datahora_s = :s, situacaodaporta = 'A' where codigo = :c",
                     {{"s", T.addSecs(-60)}, {"c", c}});
        }
        Db::commit(m_db->db());
        auto w = window("[CONFIG]\nALERTA=1\n");
        QVERIFY(w->fmaviso);
        QVERIFY(w->fmaviso->isHidden());
        QStringList vistos;
        QList<int> eventosAntes;
        std::function<void(Tfmaviso *)> responde = [&](Tfmaviso *a) {
            const auto fecha = qScopeGuard([a] { a->accept(); });
            QVERIFY(!w->tmencerraconta->isActive());
            QCOMPARE(a->windowTitle(), "Aviso");
            QCOMPARE(a->ui->Label3->text(), "Atenção encerrar a conta do apto ");
            QVERIFY(a != w->fmaviso);
            vistos << a->ui->Label1->text();
            eventosAntes << eventos().size();
            if (vistos.size() == 1)
                whenModal<Tfmaviso>(responde);
        };
        whenModal<Tfmaviso>(responde);
        w->tmencerracontaTimer();
        QCOMPARE(vistos, (QStringList{"101", "102"}));
        QCOMPARE(eventosAntes, (QList<int>{0, 1})); // each event after its OK
        QCOMPARE(eventos(), (QStringList{"022O Lembrete de encerramento do apartamento: 101 ANA",
                                         "022O Lembrete de encerramento do apartamento: 102 ANA"}));
        QVERIFY(w->tmencerraconta->isActive());
    }

    void alertaOffGivesNoReminder()
    {
        const int c = room("101", 1, "1");
        Db::exec(m_db->db(), "update aptos set datahora_s = :s, situacaodaporta = 'A' where codigo = :c",
                 {{"s", T.addSecs(-3600)}, {"c", c}});
        Db::commit(m_db->db());
        auto w = window();
        int lembretes = 0;
        ModalWatch<Tfmaviso> vigia([&lembretes](Tfmaviso *janelaModal) {
            ++lembretes;
            janelaModal->reject();
        });
        w->tmencerracontaTimer();
        QCOMPARE(lembretes, 0);
        QCOMPARE(eventos(), QStringList());
        QCOMPARE(w->tmencerraconta->interval(), 50000);
    }
};

QTEST_MAIN(TestTransferencia)
#include "tst_transferencia.moc"
