#include "dados.h"
#include "database.h"
#include "deskfixture.h"
#include "doorboard.h"
#include "fakeclock.h"
#include "fmadvert.h"
#include "firetimer.h"
#include "fmmain.h"
#include "inifile.h"
#include "loggedin.h"
#include "scripteddialogs.h"
#include "tcpforwarder.h"
#include "testboard.h"
#include "testdb.h"
#include "ui_fmmain.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using operacao::TfmMain;

// The operator's commands on the room lists, the automatic end of cleaning and
// the line alarm, driven through the main window against the real server.
class TestEstadia : public QObject, DeskFixture {
    Q_OBJECT
    TestBoard *m_board = nullptr;
    quint16 m_porta = 0; // the server's port in sistema.ini; 0: the test server's own
    const QDateTime T{QDate(2026, 5, 1), QTime(22, 0)};

    QSqlDatabase db() { return m_dm->ConexaoBD(); }
    void settings(const QByteArray &extra)
    {
        const QString ini = m_home.filePath("sistema.ini");
        QFile::remove(ini);
        m_db->writeSettings(ini);
        if (m_porta)
            IniFile(ini).writeString("BANCO", "PORTA", QString::number(m_porta));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::Append));
        f.write("\n" + extra);
    }
    std::unique_ptr<TfmMain> window(const QByteArray &extra = {})
    {
        settings(extra);
        m_dm = loggedIn(Login::Program::Operacao, "ANA");
        m_dm->leParametros();
        m_dm->DireitoFaxina = true;
        m_dm->AnormalAtivo = true;
        m_dm->TempoCancelamento = 10;
        m_dm->TempoArrumacao = 15;
        m_dm->DataHoraAtual = T;
        auto w = std::make_unique<TfmMain>();
        for (QTimer *t : w->timers())
            t->stop();
        return w;
    }
    int room(const QString &numero, int porta, const QString &situacao, int usarporta = 0, const QVariant &entrada = {},
             const QVariant &saida = {}, int permitelimpeza = -1)
    {
        QSqlQuery q = Db::exec(m_db->db(),
                               "insert into aptos (numero, classificacao, situacao, porta, usarporta, datahora_e, "
                               "datahora_s, permitelimpeza, chamar, hospede, idhospede) "
                               "values (:n, '00001', :s, :p, :u, :e, :sa, :pl, '&$01:00', 'Fulano', 5)",
                               {{"n", numero}, {"s", situacao}, {"p", porta}, {"u", usarporta},
                                {"e", entrada.isValid() ? entrada : QVariant(QMetaType(QMetaType::QDateTime))},
                                {"sa", saida.isValid() ? saida : QVariant(QMetaType(QMetaType::QDateTime))},
                                {"pl", permitelimpeza}});
        const int codigo = q.lastInsertId().toInt();
        Db::exec(m_db->db(), "insert into consumo (descricao, numero) values ('Água', :c)", {{"c", codigo}});
        Db::commit(m_db->db());
        return codigo;
    }
    // As another station sees it: only what was committed.
    QSqlRecord committed(int codigo)
    {
        QSqlDatabase o = m_db->second();
        Db::commit(o);
        QSqlQuery q = Db::exec(o, "select * from aptos where codigo = :c", {{"c", codigo}});
        q.next();
        return q.record();
    }
    QStringList eventos()
    {
        QSqlDatabase o = m_db->second();
        Db::commit(o);
        QStringList l;
        QSqlQuery q = Db::exec(o, "select codigo, tipo, descricao from anormal order by contador");
        while (q.next())
            l << q.value(0).toString() + q.value(1).toString() + " " + q.value(2).toString();
        return l;
    }
    // The room as another station reads it: state, stay, cleaning and receipt.
    QString linha(int codigo)
    {
        QSqlDatabase o = m_db->second();
        Db::commit(o);
        return Db::scalar(o, "select concat_ws('|', situacao, coalesce(datahora_e, '-'), coalesce(datahora_s, '-'), "
                             "usarporta, coalesce(idrecibo, '-'), coalesce(idhospede, '-')) from aptos where codigo = :c",
                          {{"c", codigo}})
            .toString();
    }
    static QString portas(const QString &inicio) { return (inicio + QString(48, 'A')).left(23) + "F" + QString(24, 'A'); }
    // Every column of the room and its consumption, as another station reads them.
    QString tudo(int codigo)
    {
        const QSqlRecord r = committed(codigo);
        QStringList l;
        for (int i = 0; i < r.count(); ++i)
            l << r.value(i).toString();
        const QVariant consumo =
            Db::scalar(m_db->second(), "select count(*) from consumo where numero = :c", {{"c", codigo}});
        return l.join('|') + "|" + consumo.toString();
    }

private slots:
    void initTestCase()
    {
        openStation("estadia");
    }
    void init()
    {
        startTest({"aptos", "classif", "anormal", "consumo"});
        m_porta = 0;
        m_clock = std::make_unique<FakeClock>(T);
        Db::exec(m_db->db(), "update parametr set idrecibo = 8240");
        Db::commit(m_db->db());
        auto b = std::make_unique<TestBoard>();
        m_board = b.get();
        m_board->doors = portas("");
        Doors::setBoard(std::move(b));
    }
    void cleanup() { endTest(); }

    void checkInRefusals_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("porta");
        QTest::addColumn<int>("usarporta");
        QTest::addColumn<QString>("box");
        QTest::newRow("terminal without doors") << QByteArray("[CONFIG]\nCOMUNICAPORTA=0\n") << "F" << 0
                                                << "Este terminal não pode abrir contas";
        QTest::newRow("door open") << QByteArray() << "A" << 0 << "Porta do quarto está aberta. Impossível confirmar entrada";
        QTest::newRow("key on the table") << QByteArray("[config]\nmodulomesa=1\n") << "A" << 0
                                          << "Chave está na mesa. Impossível confirmar entrada";
        QTest::newRow("room not following its door") << QByteArray() << "A" << -2 << QString();
        QTest::newRow("door closed") << QByteArray() << "F" << 0 << QString();
    }
    void checkInRefusals()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, porta);
        QFETCH(int, usarporta);
        QFETCH(QString, box);
        const int codigo = room("101", 1, "0", usarporta);
        m_board->doors = portas(porta);
        auto w = window(config);
        ScriptedDialogs d;
        if (!box.isEmpty())
            d.expect(box);
        w->Button1Click();
        QVERIFY_DIALOGS(d);
        const QSqlRecord r = committed(codigo);
        if (!box.isEmpty()) {
            QCOMPARE(r.value("situacao").toString(), "0");
            return;
        }
        QCOMPARE(r.value("situacao").toString(), "1");
        QCOMPARE(r.value("datahora_e").toDateTime(), T);
        QCOMPARE(r.value("idrecibo").toInt(), 8241);
        QCOMPARE(r.value("chamar").toString(), "2026/05/01 22:50");
        QCOMPARE(Db::scalar(m_db->second(), "select count(*) from consumo").toInt(), 0);
        QCOMPARE(eventos(), QStringList{"003O Entrada UH 101 01/05/26 22:00:00"});
        QCOMPARE(w->qyOcupados().count(), 1);
        QCOMPARE(w->qyDesocupados().count(), 0);
    }

    void twoQuickClicksOpenOneStay()
    {
        room("101", 1, "0", -2);
        room("102", 2, "0", -2);
        auto w = window();
        w->show();
        QTest::mouseClick(w->ui->Button1, Qt::LeftButton);
        QTest::mouseClick(w->ui->Button1, Qt::LeftButton);
        QCOMPARE(Db::scalar(m_db->second(), "select count(*) from aptos where situacao = '1'").toInt(), 1);
        QVERIFY(!w->ui->Button1->isEnabled());
        QVERIFY(w->Timer3->isActive());
        w->Timer3Timer();
        QVERIFY(w->ui->Button1->isEnabled());
        QVERIFY(!w->Timer3->isActive());
    }

    void cancel_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("minutos");
        QTest::addColumn<QString>("porta");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("cancelado");
        QTest::newRow("exactly the cancel time") << QByteArray() << 10 << "A" << "Confirma o Cancelamento ?"
                                                 << int(Dialogs::Yes) << true;
        QTest::newRow("answered No") << QByteArray() << 2 << "A" << "Confirma o Cancelamento ?" << int(Dialogs::No) << false;
        QTest::newRow("one minute late") << QByteArray() << 11 << "A" << "Tempo (11min) esgotado!" << int(Dialogs::Ok)
                                         << false;
        QTest::newRow("door closed") << QByteArray() << 2 << "F" << "Porta do quarto está fechada. Impossível cancelar a conta"
                                     << int(Dialogs::Ok) << false;
        QTest::newRow("key taken") << QByteArray("[config]\nmodulomesa=1\n") << 2 << "F"
                                   << "Chave está fora da mesa, impossível cancelar a conta" << int(Dialogs::Ok) << false;
        QTest::newRow("terminal without doors") << QByteArray("[CONFIG]\nCOMUNICAPORTA=0\n") << 2 << "A"
                                                << "Este terminal não pode cancelar contas" << int(Dialogs::Ok) << false;
    }
    void cancel()
    {
        QFETCH(QByteArray, config);
        QFETCH(int, minutos);
        QFETCH(QString, porta);
        QFETCH(QString, box);
        QFETCH(int, resposta);
        QFETCH(bool, cancelado);
        const int codigo = room("101", 1, "1", 0, T.addSecs(-60 * minutos));
        m_board->doors = portas(porta);
        auto w = window(config);
        ScriptedDialogs d;
        d.expect(box, resposta);
        w->DBGrid3DblClick();
        QVERIFY_DIALOGS(d);
        const QSqlRecord r = committed(codigo);
        if (!cancelado) {
            QCOMPARE(r.value("situacao").toString(), "1");
            QCOMPARE(eventos(), QStringList());
            return;
        }
        QCOMPARE(r.value("situacao").toString(), "2");
        QVERIFY(r.value("datahora_e").isNull());
        QCOMPARE(r.value("datahora_s").toDateTime(), T);
        QVERIFY(r.value("chamar").isNull());
        QCOMPARE(r.value("idhospede").toInt(), 0);
        QCOMPARE(r.value("hospede").toString(), "");
        QCOMPARE(Db::scalar(m_db->second(), "select count(*) from consumo").toInt(), 0);
        QCOMPARE(eventos(), QStringList{"003O Cancelamento do apto.: 101"});
        QCOMPARE(w->qyArrumando().count(), 1);
    }

    void freeAtOnce_data()
    {
        QTest::addColumn<int>("permite");
        QTest::addColumn<int>("minutos");
        QTest::addColumn<QString>("porta");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("livre");
        QTest::newRow("allowed") << 0 << 10 << "A" << "Confirma a limpeza ?" << true;
        QTest::newRow("room may not") << -1 << 1 << "A" << "Quarto não pode utilizar esta opção" << false;
        QTest::newRow("late") << 0 << 11 << "A" << "Tempo (11min) esgotado!" << false;
        QTest::newRow("door closed") << 0 << 1 << "F" << "Porta do quarto está fechada. Impossível marcar como limpo" << false;
    }
    void freeAtOnce()
    {
        QFETCH(int, permite);
        QFETCH(int, minutos);
        QFETCH(QString, porta);
        QFETCH(QString, box);
        QFETCH(bool, livre);
        const int codigo = room("101", 1, "1", 0, T.addSecs(-60 * minutos), {}, permite);
        m_board->doors = portas(porta);
        auto w = window();
        ScriptedDialogs d;
        d.expect(box, livre ? int(Dialogs::Yes) : int(Dialogs::Ok));
        w->Limpezadoquarto1Click();
        QVERIFY_DIALOGS(d);
        if (box.startsWith("Tempo"))
            QCOMPARE(d.shown.value(0).kind, Dialogs::Plain);
        const QSqlRecord r = committed(codigo);
        QCOMPARE(r.value("situacao").toString(), livre ? "0" : "1");
        if (livre) {
            QVERIFY(r.value("datahora_e").isNull() && r.value("datahora_s").isNull());
            QCOMPARE(eventos(), QStringList{"003O Limpeza do apto.: 101"});
        }
    }

    void releaseFromCleaning_data()
    {
        QTest::addColumn<int>("saidaHa");  // minutes; -1 none
        QTest::addColumn<int>("faxinaHa"); // minutes; -1 none
        QTest::addColumn<int>("usarporta");
        QTest::addColumn<QStringList>("ev");
        QTest::newRow("over time") << 16 << -1 << 0 << QStringList{"001A UH 101 arrumando de 01/05/2026 21:44 a 01/05/2026 22:00"};
        QTest::newRow("in time") << 15 << -1 << 0 << QStringList();
        QTest::newRow("manual cleaning over time") << -1 << 20 << -2
                                                   << QStringList{"001A UH 101 arrumando de 01/05/2026 21:40 a 01/05/2026 22:00"};
        QTest::newRow("no start at all") << -1 << -1 << 0 << QStringList();
    }
    void releaseFromCleaning()
    {
        QFETCH(int, saidaHa);
        QFETCH(int, faxinaHa);
        QFETCH(int, usarporta);
        QFETCH(QStringList, ev);
        const int codigo = room("101", 1, "2", usarporta, {}, saidaHa < 0 ? QVariant() : QVariant(T.addSecs(-60 * saidaHa)));
        if (faxinaHa >= 0)
            Db::exec(m_db->db(), "update aptos set iniciofaxina = :i", {{"i", T.addSecs(-60 * faxinaHa)}});
        Db::commit(m_db->db());
        auto w = window();
        w->dbgArrumandoDblClick();
        const QSqlRecord r = committed(codigo);
        QCOMPARE(r.value("situacao").toString(), "0");
        QCOMPARE(r.value("usarporta").toInt(), 0);
        QCOMPARE(r.value("data_rodizio").toDateTime(), T);
        QVERIFY(r.value("datahora_s").isNull());
        QCOMPARE(eventos(), ev);
        QCOMPARE(w->qyDesocupados().count(), 1);
    }

    // A command writes only while the room still holds what the operator chose: the
    // stay (or the cleaning) it showed, or still free. Another station changes the
    // room while the question is open, or before the command on a list not read
    // again, or while the menu is open: nothing is written and the box says why.
    void commandOnARoomThatChangedWritesNothing_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("outraEstacao");
        QTest::addColumn<QString>("pergunta"); // open while the room changes; empty: changed before
        QTest::addColumn<QString>("caixa");
        const QString fim = "update aptos set situacao = '2', datahora_e = null, datahora_s = :t where codigo = :c";
        const QString outra = "update aptos set datahora_e = :t where codigo = :c";
        const QString tomado = "update aptos set situacao = '1', datahora_e = :t where codigo = :c";
        const QString ocupado = "UH não está mais ocupado com esta hospedagem!";
        const QString cancela = "Confirma o Cancelamento ?", limpa = "Confirma a limpeza ?";
        QTest::newRow("cancel: stay ended") << "cancela" << "1" << fim << cancela << ocupado;
        QTest::newRow("cancel: another stay began") << "cancela" << "1" << outra << cancela << ocupado;
        QTest::newRow("cancel: stay ended before") << "cancela" << "1" << fim << "" << ocupado;
        QTest::newRow("free at once: stay ended") << "limpa" << "1" << fim << limpa << ocupado;
        QTest::newRow("free at once: another stay began") << "limpa" << "1" << outra << limpa << ocupado;
        QTest::newRow("check-in: room taken") << "entra" << "0" << tomado << "" << "UH não está mais desocupado!";
        QTest::newRow("release: released") << "libera" << "2"
                                            << "update aptos set situacao = '0', datahora_s = null where codigo = :c" << ""
                                            << "UH não está mais em arrumação!";
        QTest::newRow("release: another cleaning") << "libera" << "2" << "update aptos set datahora_s = :t where codigo = :c"
                                                   << "" << "UH não está mais em arrumação!";
        QTest::newRow("cleaning: room taken while the menu is open") << "faxina" << "0" << tomado << ""
                                                                     << "UH não está mais desocupado!";
    }
    void commandOnARoomThatChangedWritesNothing()
    {
        QFETCH(QString, comando);
        QFETCH(QString, situacao);
        QFETCH(QString, outraEstacao);
        QFETCH(QString, pergunta);
        QFETCH(QString, caixa);
        const int c = room("101", 1, situacao, -1, situacao == "1" ? QVariant(T.addSecs(-120)) : QVariant(),
                           situacao == "2" ? QVariant(T.addSecs(-600)) : QVariant(), 0);
        auto w = window();
        QString depois;
        auto outra = [&] {
            QSqlDatabase o = m_db->second();
            Db::exec(o, outraEstacao, {{"t", T.addSecs(-30)}, {"c", c}});
            Db::commit(o);
            depois = linha(c);
        };
        ScriptedDialogs d;
        if (pergunta.isEmpty() && comando != "faxina") {
            outra();
        } else if (!pergunta.isEmpty()) {
            d.when = pergunta;
            d.meanwhile = outra;
            d.expect(pergunta, Dialogs::Yes);
        }
        d.expect(caixa);
        if (comando == "cancela") {
            w->DBGrid3DblClick();
        } else if (comando == "limpa") {
            w->Limpezadoquarto1Click();
        } else if (comando == "entra") {
            w->Button1Click();
        } else if (comando == "libera") {
            w->dbgArrumandoDblClick();
        } else {
            w->PopupMenu2->popup(QPoint(10, 10));
            QTRY_VERIFY(w->PopupMenu2->isVisible());
            outra();
            w->PopupMenu2->setActiveAction(w->Faxina1);
            QTest::keyClick(w->PopupMenu2, Qt::Key_Return);
        }
        QVERIFY_DIALOGS(d);
        QCOMPARE(d.shown.last().kind, Dialogs::Warning);
        QCOMPARE(linha(c), depois);
        QCOMPARE(eventos(), QStringList());
        QCOMPARE(Db::scalar(m_db->second(), "select count(*) from consumo").toInt(), 1);
    }

    // The free and cleaning lists hold the operator's choice. Room 102, the second
    // row, is clicked; another station takes it (in cleaning: ends its cleaning and
    // begins another) and the board's timer reads it: no row stays chosen, and the
    // command says why and writes nothing to any room. Taken and free again, the room
    // is found again and is the one the command goes to. A cleaning replaced before
    // the list read it is refused at the write; once read, the double click chooses
    // the row it lands on.
    void commandGoesOnlyToTheRoomChosen_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<bool>("deVolta");
        QTest::addColumn<bool>("lido"); // the list read the change before the command
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("situacao"); // of room 102 afterwards; empty: as the other station left it
        QTest::addColumn<int>("usarporta");
        const QString livre = "UH não está mais desocupado!";
        QTest::newRow("Confirma: room taken") << "confirma" << false << true << livre << "" << 0;
        QTest::newRow("Confirma: taken and free again") << "confirma" << true << true << "" << "1" << -2;
        QTest::newRow("Iniciar faxina: room taken") << "iniciaFaxina" << false << true << livre << "" << 0;
        QTest::newRow("Iniciar faxina: taken and free again") << "iniciaFaxina" << true << true << "" << "2" << -2;
        QTest::newRow("Faxina encerrada: room taken") << "encerraFaxina" << false << true << livre << "" << 0;
        QTest::newRow("Faxina encerrada: taken and free again") << "encerraFaxina" << true << true << "" << "0" << 0;
        QTest::newRow("release: another cleaning, read") << "libera" << false << true << "" << "0" << 0;
        QTest::newRow("release: another cleaning, not read yet") << "libera" << false << false
                                                                 << "UH não está mais em arrumação!" << "" << 0;
    }
    void commandGoesOnlyToTheRoomChosen()
    {
        QFETCH(QString, comando);
        QFETCH(bool, deVolta);
        QFETCH(bool, lido);
        QFETCH(QString, caixa);
        QFETCH(QString, situacao);
        QFETCH(int, usarporta);
        const bool livre = comando != "libera";
        QList<int> c;
        for (int n = 1; n <= 3; ++n)
            c << room(QString::number(100 + n), n, livre ? "0" : "2", comando == "iniciaFaxina" ? 0 : -2);
        Db::exec(m_db->db(), "update aptos set iniciofaxina = :i where situacao = '2'", {{"i", T.addSecs(-600)}});
        Db::commit(m_db->db());
        auto w = window("[GERAL]\nORDEM=1\n");
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        for (QTimer *t : w->timers())
            t->stop();
        QTableView *grid = livre ? w->ui->DBGrid1 : w->ui->dbgArrumando;
        GridQuery &lista = livre ? w->qyDesocupados() : w->qyArrumando();
        const QPoint segunda = grid->visualRect(grid->model()->index(1, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, segunda);
        QCOMPARE(lista.value("numero").toString(), "102");

        gravaEmOutraEstacao(livre ? "update aptos set situacao = '1', datahora_e = :t where codigo = :c"
                                  : "update aptos set iniciofaxina = :t where codigo = :c",
                            {{"t", T.addSecs(-60)}, {"c", c[1]}}, lido ? (livre ? w->Timer4 : w->TmFaxina) : nullptr);
        if (lido) {
            QCOMPARE(lista.current(), -1);
            QVERIFY(!grid->selectionModel()->hasSelection());
        }
        if (deVolta) {
            gravaEmOutraEstacao("update aptos set situacao = '0', datahora_e = null where codigo = :c", {{"c", c[1]}},
                                w->Timer4);
            QCOMPARE(lista.value("numero").toString(), "102");
        }
        const QStringList antes{tudo(c[0]), tudo(c[1]), tudo(c[2])};
        const QStringList eventosAntes = eventos();
        if (!caixa.isEmpty())
            m_dialogs->expect(caixa);

        if (comando == "confirma") {
            QTest::mouseClick(w->ui->Button1, Qt::LeftButton);
        } else if (livre) {
            // The menu the keyboard opens: on the row chosen, choosing none.
            QContextMenuEvent tecla(QContextMenuEvent::Keyboard, {10, 10}, grid->mapToGlobal(QPoint(10, 10)));
            QApplication::sendEvent(grid, &tecla);
            QTRY_VERIFY(w->PopupMenu2->isVisible());
            if (deVolta)
                QCOMPARE(w->Faxina1->text(), comando == "iniciaFaxina" ? "Iniciar faxina" : "Faxina encerrada");
            w->PopupMenu2->setActiveAction(w->Faxina1);
            QTest::keyClick(w->PopupMenu2, Qt::Key_Return);
        } else {
            // A double click: its first click, then the second.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, segunda);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, segunda);
        }

        QVERIFY_DIALOGS(*m_dialogs);
        if (!caixa.isEmpty())
            QCOMPARE(m_dialogs->shown.last().kind, Dialogs::Warning);
        QCOMPARE(tudo(c[0]), antes[0]);
        QCOMPARE(tudo(c[2]), antes[2]);
        const QStringList novos = eventos().mid(eventosAntes.size());
        if (situacao.isEmpty()) {
            QCOMPARE(tudo(c[1]), antes[1]);
            QCOMPARE(novos, QStringList());
            return;
        }
        const QSqlRecord r = committed(c[1]);
        QCOMPARE(r.value("situacao").toString(), situacao);
        QCOMPARE(r.value("usarporta").toInt(), usarporta);
        for (const QString &e : novos)
            QVERIFY2(e.contains("UH 102 "), qPrintable(e));
    }

    void manualCleaning()
    {
        const int codigo = room("101", 1, "0");
        auto w = window();
        w->PopupMenu2Popup();
        QCOMPARE(w->Faxina1->text(), "Iniciar faxina");
        QVERIFY(w->Faxina1->isEnabled());
        w->Faxina1Click();
        QSqlRecord r = committed(codigo);
        QCOMPARE(r.value("situacao").toString(), "2");
        QCOMPARE(r.value("usarporta").toInt(), -2);
        // The station's clock, which the automatic end of cleaning compares with.
        QCOMPARE(r.value("iniciofaxina").toDateTime(), T);
        QCOMPARE(w->qyArrumando().count(), 1);
        // A free room still marked for cleaning by hand ends it.
        Db::exec(m_db->db(), "update aptos set situacao = '0' where codigo = :c", {{"c", codigo}});
        Db::commit(m_db->db());
        w->AtualizaDesocupados();
        w->PopupMenu2Popup();
        QCOMPARE(w->Faxina1->text(), "Faxina encerrada");
        w->Faxina1Click();
        QCOMPARE(committed(codigo).value("usarporta").toInt(), 0);
        QCOMPARE(eventos(), (QStringList{"004A UH 101 entrou em faxina em 01/05/2026 22:00",
                                         "005A UH 101 finalizou faxina em 01/05/2026 22:00"}));
    }

    void automaticEndOfCleaning_data()
    {
        QTest::addColumn<QByteArray>("automatica");
        QTest::addColumn<int>("faxinaHa"); // minutes; -1 none
        QTest::addColumn<int>("saidaHa");  // minutes; -1 none
        QTest::addColumn<bool>("livre");
        QTest::newRow("11 minutes") << QByteArray("S") << 11 << -1 << true;
        QTest::newRow("10 minutes") << QByteArray("S") << 10 << -1 << false;
        QTest::newRow("switch off") << QByteArray("N") << 11 << -1 << false;
        QTest::newRow("24 h 5 min") << QByteArray("S") << 24 * 60 + 5 << -1 << true;
        QTest::newRow("from the exit time") << QByteArray("S") << -1 << 30 << true;
        QTest::newRow("no start time") << QByteArray("S") << -1 << -1 << false;
    }
    void automaticEndOfCleaning()
    {
        QFETCH(QByteArray, automatica);
        QFETCH(int, faxinaHa);
        QFETCH(int, saidaHa);
        QFETCH(bool, livre);
        const int codigo = room("101", 1, "2", -2, {}, saidaHa < 0 ? QVariant() : QVariant(T.addSecs(-60 * saidaHa)));
        if (faxinaHa >= 0)
            Db::exec(m_db->db(), "update aptos set iniciofaxina = :i", {{"i", T.addSecs(-60 * faxinaHa)}});
        Db::commit(m_db->db());
        auto w = window("[CONFIG]\nTEMPOFAXINA=00:10:00\nfaxinaautomatica=" + automatica + "\n");
        w->TmFaxinaTimer();
        const QSqlRecord r = committed(codigo);
        QCOMPARE(r.value("situacao").toString(), livre ? "0" : "2");
        QCOMPARE(r.value("usarporta").toInt(), livre ? 0 : -2);
    }

    void doorEntryIsCommittedAndShown()
    {
        const int codigo = room("101", 1, "0");
        m_board->doors = portas("F");
        auto w = window();
        w->Timer1Timer();
        QCOMPARE(committed(codigo).value("situacao").toString(), "1");
        QCOMPARE(w->qyOcupados().count(), 1);
        QCOMPARE(m_dm->DataHoraAtual, T);
    }

    void shortDoorStringWritesNothing()
    {
        const int codigo = room("101", 1, "0");
        m_board->doors = "FFFF";
        auto w = window();
        w->Timer1Timer();
        QCOMPARE(w->ui->Label4->text(), "Retorno do quelbo menor que o esperado 4");
        QCOMPARE(w->ui->Label36->text(), "R: FFFF");
        QCOMPARE(committed(codigo).value("situacao").toString(), "0");
    }

    void lineAlarm_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("alarme");
        QTest::newRow("normal station") << QByteArray() << true;
        QTest::newRow("terminal without doors") << QByteArray("[CONFIG]\nCOMUNICAPORTA=0\n") << true;
        QTest::newRow("key table") << QByteArray("[config]\nmodulomesa=1\n") << false;
    }
    void lineAlarm()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, alarme);
        m_board->doors = QString(48, 'A');
        auto w = window(config);
        int vistos = 0;
        bool timerParado = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *a = qobject_cast<operacao::TfmAdvert *>(QApplication::activeModalWidget());
            if (!a)
                return;
            if (vistos++ == 0) {
                timerParado = !w->Timer1->isActive();
                a->close(); // refused while the line reads open
                a->Timer1Timer();
                m_board->doors = portas("");
            } else {
                a->Timer1Timer();
            }
        });
        poll.start(20);
        w->Timer1Timer();
        poll.stop();
        QCOMPARE(vistos > 1, alarme);
        if (alarme) {
            QVERIFY(timerParado);
            QVERIFY(w->Timer1->isActive());
        }
    }

    // A room that follows a door it has not cannot have its door checked: the
    // command ends with the conversion error before anything is written.
    void roomWithoutAValidDoorIsRefusedBeforeAnyWrite_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QVariant>("porta");
        QTest::addColumn<QString>("box");
        const QVariant nula(QMetaType(QMetaType::Int));
        QTest::newRow("check-in, no position") << "entrada" << nula << "'' não é um valor inteiro válido";
        QTest::newRow("check-in, position 0") << "entrada" << QVariant(0) << "'0' não é um valor inteiro válido";
        QTest::newRow("check-in, beyond the door string") << "entrada" << QVariant(49) << "'49' não é um valor inteiro válido";
        QTest::newRow("cancel, beyond the door string") << "cancela" << QVariant(49) << "'49' não é um valor inteiro válido";
        QTest::newRow("free at once, no position") << "limpa" << nula << "'' não é um valor inteiro válido";
    }
    void roomWithoutAValidDoorIsRefusedBeforeAnyWrite()
    {
        QFETCH(QString, comando);
        QFETCH(QVariant, porta);
        QFETCH(QString, box);
        const bool livre = comando == "entrada";
        const int codigo = room("101", 1, livre ? "0" : "1", 0, livre ? QVariant() : QVariant(T.addSecs(-60)), {}, 0);
        Db::exec(m_db->db(), "update aptos set porta = :p", {{"p", porta}});
        Db::commit(m_db->db());
        m_board->doors = portas("");
        auto w = window();
        m_dialogs->expect(box);
        if (comando == "entrada")
            w->Button1Click();
        else if (comando == "cancela")
            w->DBGrid3DblClick();
        else
            w->Limpezadoquarto1Click();
        QCOMPARE(m_dialogs->shown.value(0).kind, Dialogs::Error);
        w->Timer2Timer();
        QCOMPARE(committed(codigo).value("situacao").toString(), livre ? "0" : "1");
        QCOMPARE(Db::scalar(m_db->second(), "select idrecibo from parametr").toInt(), 8240);
        QCOMPARE(eventos(), QStringList());
    }

    // Any failure ends the unit of work: what it wrote is rolled back, so the
    // periodic commit finds nothing of it, and the timers it stopped run again.
    void failedUnitIsRolledBackAndTheTimersItStoppedRunAgain_data()
    {
        QTest::addColumn<int>("falha");
        QTest::addColumn<int>("caixa");
        QTest::newRow("any exception") << 0 << int(Dialogs::Error);
        QTest::newRow("database error") << 1 << int(Dialogs::Error);
        QTest::newRow("a refusal, in its own box") << 2 << int(Dialogs::Warning);
    }
    void failedUnitIsRolledBackAndTheTimersItStoppedRunAgain()
    {
        QFETCH(int, falha);
        QFETCH(int, caixa);
        const int codigo = room("101", 1, "0", -2);
        auto w = window();
        w->Timer1->start();
        bool emCurso = false;
        m_dialogs->expect("falhou no meio");
        const bool completo = w->guarda(emCurso, [&] {
            Db::exec(m_dm->ConexaoBD(), "update aptos set situacao = '1' where codigo = :c", {{"c", codigo}});
            w->Timer1->stop();
            if (falha == 1)
                throw DbError(1205, "falhou no meio");
            if (falha == 2)
                throw Recusada(Recusa::Aviso, "falhou no meio");
            throw std::runtime_error("falhou no meio");
        });
        QVERIFY(!completo);
        QCOMPARE(int(m_dialogs->shown.last().kind), caixa);
        QVERIFY(!emCurso);
        QVERIFY(w->Timer1->isActive());
        w->Timer2Timer();
        QCOMPARE(committed(codigo).value("situacao").toString(), "0");
    }

    // A check-in that fails after its first writes (here the clock of the event)
    // leaves no stay behind for the periodic commit.
    void checkInFailingHalfwayLeavesNothing()
    {
        struct RelogioQuebrado : FakeClock {
            using FakeClock::FakeClock;
            bool quebrado = false;
            QDateTime now() const override
            {
                if (quebrado)
                    throw std::runtime_error("relógio parado");
                return FakeClock::now();
            }
        };
        m_clock.reset();
        auto *relogio = new RelogioQuebrado(T);
        m_clock.reset(relogio);
        const int codigo = room("101", 1, "0", -2);
        auto w = window();
        relogio->quebrado = true;
        m_dialogs->expect("relógio parado");
        w->Button1Click();
        relogio->quebrado = false;
        w->Timer2Timer();
        QCOMPARE(committed(codigo).value("situacao").toString(), "0");
        QCOMPARE(Db::scalar(m_db->second(), "select idrecibo from parametr").toInt(), 8240);
    }

    // The server goes away: the tick in flight is given up, the status bar says so
    // (no box stops the desk) and later ticks skip quietly; once it answers again the
    // next door poll reconnects and opens the stay whose door closed meanwhile. The
    // timers fire through the event loop, as at the desk.
    void doorClosedWhileTheServerWasAwayIsProcessedWhenItReturns()
    {
        TcpForwarder rede(TestDb::server().host, quint16(TestDb::server().port));
        m_porta = rede.port();
        const int codigo = room("101", 1, "0");
        auto w = window();
        m_dm->IntervaloReconexao = 0;
        w->Timer4Timer();
        QCOMPARE(w->qyDesocupados().count(), 1);
        QVERIFY(w->ui->lbServidor->isHidden());

        rede.cut();
        m_board->doors = portas("F");
        for (QTimer *t : {w->Timer1, w->Timer4, w->Timer2, w->TmFaxina})
            t->start(100);
        QTRY_VERIFY(m_dm->servidorAusente());
        QVERIFY(!w->ui->lbServidor->isHidden());
        QTest::qWait(500);
        QVERIFY(m_dialogs->shown.isEmpty());
        QCOMPARE(committed(codigo).value("situacao").toString(), "0");

        rede.restore();
        QTRY_COMPARE(committed(codigo).value("situacao").toString(), "1");
        QVERIFY(!m_dm->servidorAusente());
        QVERIFY(w->ui->lbServidor->isHidden());
        QTRY_COMPARE(w->qyOcupados().count(), 1);
        QTRY_COMPARE(w->qyDesocupados().count(), 0);
        QVERIFY(m_dialogs->shown.isEmpty());
    }
};

QTEST_MAIN(TestEstadia)
#include "tst_estadia.moc"
