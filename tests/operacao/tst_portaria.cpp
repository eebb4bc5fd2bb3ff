#include "modal.h"
#include "biometria.h"
#include "dados.h"
#include "database.h"
#include "deskfixture.h"
#include "inifile.h"
#include "loggedin.h"
#include "fakeclock.h"
#include "fcaddigital.h"
#include "firetimer.h"
#include "fingerprint.h"
#include "fmhospedes.h"
#include "fmmain.h"
#include "fmserial.h"
#include "fmstatus.h"
#include "ui_fmstatus.h"
#include "record.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "ui_fmhospedes.h"
#include "ui_fmmain.h"
#include "ui_fmserial.h"
#include "vinculohospede.h"

#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using operacao::TfmMain;
using operacao::TfmSerial;
using operacao::VinculoHospede;

using Visitas = QList<QDateTime>;

namespace {
QDateTime dt(int y, int m, int d, int h = 0, int mi = 0, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi, s)); }
} // namespace

// The guest at the gate and the binding of a guest to a room, over the real
// server with the simulated fingerprint reader of the station folder.
class TestPortaria : public QObject, DeskFixture {
    Q_OBJECT
    QSqlDatabase db() { return m_db->db(); }
    QString path(const QString &f) const { return m_home.filePath(f); }
    Biometria *bio() { return TFCadDigital::garante()->bio; }

    // A station without door sensors, VIP as given.
    void settings(bool vip)
    {
        QFile::remove(path("sistema.ini"));
        m_db->writeSettings(path("sistema.ini"));
        IniFile ini(path("sistema.ini"));
        ini.writeString("CONFIG", "USARCONTROLEDEPORTAS", "0");
        ini.writeString("CONFIG", "VIP", vip ? "1" : "0");
    }
    void login()
    {
        m_dm = loggedIn(Login::Program::Operacao, "ANA");
        m_dm->leParametros();
        m_dm->DireitoCaixa = true;
        m_dm->DireitoFaxina = true;
    }
    std::unique_ptr<TfmMain> window(bool show = false)
    {
        auto w = std::make_unique<TfmMain>();
        if (show)
            w->show();
        for (QTimer *t : w->timers())
            t->stop();
        return w;
    }
    int room(const QString &numero, const QString &situacao)
    {
        QSqlQuery q = Db::exec(db(), "insert into aptos (numero, classificacao, situacao, usarporta, datahora_e) "
                                     "values (:n, '00001', :s, -2, :e)",
                               {{"n", numero}, {"s", situacao},
                                {"e", situacao == "1" ? QVariant(dt(2026, 5, 20, 21, 0)) : QVariant(QMetaType(QMetaType::QDateTime))}});
        const int codigo = q.lastInsertId().toInt();
        Db::commit(db());
        return codigo;
    }
    void guest(int id, const QString &nome, const QString &oferta = {}, const QString &preferido = {},
               const QVariant &desconto = {})
    {
        Db::exec(db(), "insert into hospedes (idhospede, nome, oferta, quartopreferencial, desconto) "
                       "values (:id, :n, :o, :p, :d)",
                 {{"id", id}, {"n", nome}, {"o", oferta}, {"p", preferido}, {"d", desconto}});
        Db::commit(db());
    }
    void visits(const QString &hospede, const Visitas &datas)
    {
        for (const QDateTime &d : datas)
            Db::exec(db(), "insert into visitas (hospede, data, usouvisita) values (:h, :d, 'N')", {{"h", hospede}, {"d", d}});
        Db::commit(db());
    }
    // codigo -> "idhospede|hospede|tipohosp" as another station reads them.
    QMap<int, QString> bound()
    {
        QMap<int, QString> out;
        QSqlQuery q = Db::exec(m_db->second(), "select codigo, idhospede, hospede, tipohosp from aptos order by codigo");
        while (q.next())
            out.insert(q.value(0).toInt(), QStringLiteral("%1|%2|%3")
                                               .arg(q.value(1).toInt())
                                               .arg(q.value(2).toString(), q.value(3).toString()));
        Db::commit(m_db->second());
        return out;
    }

private slots:
    void initTestCase()
    {
        openStation("portaria");
    }
    void cleanupTestCase()
    {
        TFCadDigital::libera();
        Portaria::aberta = {};
        Portaria::ExibeCliente = {};
        Portaria::AtualizaListas = {};
    }
    void init()
    {
        startTest({"aptos", "classif", "hospedes", "visitas", "digital"});
        QDir(SimulatedFingerprintReader::defaultFolder()).removeRecursively();
        settings(false);
    }
    void cleanup()
    {
        if (FCadDigital) {
            bio()->tmCheckFinger->stop();
            bio()->tmNovaLeitura->stop();
        }
        endTest();
    }

    // The three counts of the gate window; a visit exactly 7 days old is out, and
    // the previous month runs to the end of its last day.
    void visitCounts_data()
    {
        QTest::addColumn<QDateTime>("agora");
        QTest::addColumn<Visitas>("datas");
        QTest::addColumn<int>("semana");
        QTest::addColumn<int>("mesPassado");
        QTest::addColumn<int>("mesCorrente");
        QTest::newRow("7 days") << dt(2026, 5, 20, 22) << Visitas{dt(2026, 5, 13, 22), dt(2026, 5, 13, 22, 0, 1), dt(2026, 5, 20, 10)}
                                << 2 << 0 << 3;
        QTest::newRow("previous month with its last day")
            << dt(2026, 5, 10, 12)
            << Visitas{dt(2026, 3, 31, 23, 59, 59), dt(2026, 4, 1), dt(2026, 4, 15, 8), dt(2026, 4, 30, 8), dt(2026, 4, 30, 23, 59, 59)}
            << 0 << 4 << 0;
        QTest::newRow("current month from its first second")
            << dt(2026, 5, 31, 23) << Visitas{dt(2026, 4, 30, 23, 59, 59), dt(2026, 5, 1), dt(2026, 5, 31, 22)} << 1 << 1 << 2;
        QTest::newRow("January looks back to December")
            << dt(2027, 1, 5, 9)
            << Visitas{dt(2025, 12, 15), dt(2026, 11, 30, 23, 59), dt(2026, 12, 1), dt(2026, 12, 31, 23, 59), dt(2027, 1, 1)}
            << 2 << 2 << 1;
        QTest::newRow("no visits") << dt(2026, 5, 20, 22) << Visitas{} << 0 << 0 << 0;
    }
    void visitCounts()
    {
        QFETCH(QDateTime, agora);
        QFETCH(Visitas, datas);
        QFETCH(int, semana);
        QFETCH(int, mesPassado);
        QFETCH(int, mesCorrente);
        visits("7", datas);
        // Another guest's visits, and one of a guest whose id only starts alike.
        visits("8", datas);
        visits("70", datas);
        login();
        const VinculoHospede::Visitas v = VinculoHospede(m_dm->ConexaoBD()).visitas(7, agora);
        QCOMPARE(v.semana, semana);
        QCOMPARE(v.mesPassado, mesPassado);
        QCOMPARE(v.mesCorrente, mesCorrente);
    }

    // What the gate window shows for a registered guest and for an id without a
    // guest row; "&Hóspedes" opens the registration either way.
    void gateWindowShowsTheGuest_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("preferencia");
        QTest::addColumn<QString>("oferta");
        QTest::addColumn<QStringList>("contagens");
        QTest::addColumn<bool>("confirma");
        QTest::newRow("registered") << 7 << "MARIA DA SILVA" << "Preferências: 12" << "Vinho da casa" << QStringList{"1", "2", "1"}
                                    << true;
        QTest::newRow("not registered") << 9 << "Não cadastrado!" << "Cadastre o cliente" << "" << QStringList{"0", "0", "0"}
                                        << false;
    }
    void gateWindowShowsTheGuest()
    {
        QFETCH(int, id);
        QFETCH(QString, cliente);
        QFETCH(QString, preferencia);
        QFETCH(QString, oferta);
        QFETCH(QStringList, contagens);
        QFETCH(bool, confirma);
        FakeClock clock(dt(2026, 5, 20, 22));
        guest(7, "MARIA DA SILVA", "Vinho da casa", "12");
        visits("7", {dt(2026, 4, 2), dt(2026, 4, 30, 20), dt(2026, 5, 19)});
        // Rooms the window could bind, the occupied one selected.
        const int ocupado = room("05", "1");
        const int livre = room("06", "0");
        login();
        auto w = window();
        QVERIFY(w->qyOcupados().locate("codigo", ocupado));
        {
            TfmSerial fmSerial(*w);
            QCOMPARE(fmSerial.windowTitle(), QString("Cliente na portaria"));
            QVERIFY(!TfmSerial::aberta());
            fmSerial.ExibeCliente(id);
            QVERIFY(TfmSerial::aberta());
            QCOMPARE(fmSerial.ui->lbCliente->text(), cliente);
            QCOMPARE(fmSerial.ui->lbPreferencia->text(), preferencia);
            QCOMPARE(fmSerial.ui->lbOferta->text(), oferta);
            QCOMPARE((QStringList{fmSerial.ui->lbVisitSemana->text(), fmSerial.ui->lbVisitMesAtual->text(),
                                  fmSerial.ui->lbVisitDoisMeses->text()}),
                     contagens);
            QCOMPARE(fmSerial.ui->Button2->isEnabled(), confirma);

            bool registro = false;
            whenModal<TfmHospedes>([&](TfmHospedes *h) {
                registro = true;
                h->close();
            });
            fmSerial.ui->Button3->click();
            QVERIFY(registro);

            fmSerial.show();
            fmSerial.ui->Button1->click();
            QVERIFY(!fmSerial.isVisible());
            QVERIFY(!TfmSerial::aberta());
        }
        QCOMPARE(bound(), (QMap<int, QString>{{ocupado, "0||"}, {livre, "0||"}}));
    }

    // "&Confirma" writes the guest, by the room's key and with the whole name, into
    // the occupied room selected on the main window, and into no other; a room
    // that changed meanwhile (which is said), or no occupied room at all, binds
    // nothing and the window stays open. The main "&Confirma" is disabled in every case.
    void gateConfirmBindsTheSelectedOccupiedRoom_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("selected room") << "";
        QTest::newRow("room closed by another station meanwhile") << "fechado";
        QTest::newRow("room closed and entered again meanwhile") << "reaberto";
        QTest::newRow("no occupied room") << "nenhum";
    }
    void gateConfirmBindsTheSelectedOccupiedRoom()
    {
        QFETCH(QString, caso);
        const QString nome = "MARIA APARECIDA DOS SANTOS OLIVEIRA";
        guest(7, nome);
        const int ocupado = room("05", "1");
        const int livre = room("05", "0");
        const int outro = room("06", "1");
        if (caso == "nenhum")
            Db::exec(db(), "update aptos set situacao = '2' where situacao = '1'");
        Db::commit(db());
        login();
        auto w = window();
        w->AtualizaOcupados();
        if (caso != "nenhum")
            QVERIFY(w->qyOcupados().locate("codigo", ocupado));
        if (caso == "fechado")
            Db::exec(m_db->second(), "update aptos set situacao = '2', datahora_e = null where codigo = :c", {{"c", ocupado}});
        if (caso == "reaberto")
            Db::exec(m_db->second(), "update aptos set datahora_e = '2026-05-20 23:00:00' where codigo = :c", {{"c", ocupado}});
        Db::commit(m_db->second());
        if (caso == "fechado" || caso == "reaberto")
            m_dialogs->expect("UH não está mais ocupado com esta hospedagem!");

        TfmSerial fmSerial(*w);
        fmSerial.ExibeCliente(7);
        fmSerial.show();
        fmSerial.ui->Button2->click();
        QVERIFY(!w->ui->Button1->isEnabled());
        const bool vinculado = caso.isEmpty();
        QCOMPARE(fmSerial.isVisible(), !vinculado);
        QCOMPARE(TfmSerial::aberta(), !vinculado);
        const QString vazio = "0||";
        QCOMPARE(bound(), (QMap<int, QString>{{ocupado, vinculado ? "7|" + nome + "|" : vazio}, {livre, vazio}, {outro, vazio}}));
        // The room's place in the list passes to no other room.
        if (caso == "fechado")
            QCOMPARE(w->qyOcupados().current(), -1);
    }

    // "&Hóspede" binds the guest current in the registration window, by the room's
    // key, to the selected free room ("UH Desoc.") or occupied room ("UH Ocup."):
    // the name cut to 30 and the fixed discount as text. Without such a room it says
    // so; closed with "Fechar" it binds nothing.
    void guestButtonBindsTheChosenGuest_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("vazio");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("alvo");
        QTest::newRow("UH Desoc.") << "actSeleciona" << "" << "" << "livre";
        QTest::newRow("UH Ocup.") << "actSeleciona1" << "" << "" << "ocupado";
        QTest::newRow("Fechar") << "ActSair" << "" << "" << "";
        QTest::newRow("UH Desoc. without a free room") << "actSeleciona" << "0" << "Não tem UH desocupado para registro de  hóspede !"
                                                       << "";
        QTest::newRow("UH Ocup. without an occupied room") << "actSeleciona1" << "1" << "Não tem UH ocupado para registro de hóspede !"
                                                           << "";
    }
    void guestButtonBindsTheChosenGuest()
    {
        QFETCH(QString, acao);
        QFETCH(QString, vazio);
        QFETCH(QString, caixa);
        QFETCH(QString, alvo);
        const QString nome = "MARIA APARECIDA DOS SANTOS OLIVEIRA";
        guest(7, nome, {}, {}, 12.5);
        const int ocupado = room("05", "1");
        const int livre = room("05", "0");
        const int outro = room("06", "2");
        if (!vazio.isEmpty())
            Db::exec(db(), "update aptos set situacao = '2' where situacao = :s", {{"s", vazio}});
        Db::commit(db());
        login();
        auto w = window();
        w->AtualizaDesocupados();
        w->AtualizaOcupados();
        if (!caixa.isEmpty())
            m_dialogs->expect(caixa);
        bool descontoFechado = false;
        whenModal<TfmHospedes>([&](TfmHospedes *h) {
            descontoFechado = !h->form->DBEdit3->isEnabled();
            h->tbHospede->open(7);
            h->findChild<QAction *>(acao)->trigger();
        });
        w->BitBtn3Click();
        QVERIFY(descontoFechado);
        if (!caixa.isEmpty())
            QCOMPARE(m_dialogs->shown.first().kind, vazio == "0" ? Dialogs::Information : Dialogs::Plain);
        const QString vinculo = "7|" + nome.left(30) + "|12,5";
        const QString nada = "0||";
        QCOMPARE(bound(), (QMap<int, QString>{{ocupado, alvo == "ocupado" ? vinculo : nada},
                                             {livre, alvo == "livre" ? vinculo : nada},
                                             {outro, nada}}));
        QCOMPARE(w->qyOcupados().value("hospede").toString(), alvo == "ocupado" ? nome.left(30) : QString());
    }

    // "&Hóspede" binds the room chosen when it was pressed. Another station ends that
    // stay (or takes that free room), or ends it and opens another, while the guest
    // is looked up, and the board's refresh moves the list's current row to another
    // room: nothing is bound anywhere and the box says why. A refresh that leaves the
    // chosen room in place binds it.
    void guestButtonBindsOnlyTheRoomChosen_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("outraEstacao");
        QTest::addColumn<QString>("caixa");
        const QString ocupado = "UH não está mais ocupado com esta hospedagem!";
        QTest::newRow("UH Ocup.: stay ended") << "actSeleciona1"
                                              << "update aptos set situacao = '2', datahora_e = null where numero = '05'"
                                              << ocupado;
        QTest::newRow("UH Ocup.: stay ended and another began")
            << "actSeleciona1" << "update aptos set datahora_e = '2026-05-20 23:10:00' where numero = '05'" << ocupado;
        QTest::newRow("UH Desoc.: room taken") << "actSeleciona"
                                               << "update aptos set situacao = '1', datahora_e = '2026-05-20 23:10:00' "
                                                  "where numero = '06'"
                                               << "UH não está mais desocupado!";
        QTest::newRow("UH Ocup.: another room ended") << "actSeleciona1"
                                                      << "update aptos set situacao = '2', datahora_e = null "
                                                         "where numero = '01'"
                                                      << "";
    }
    void guestButtonBindsOnlyTheRoomChosen()
    {
        QFETCH(QString, acao);
        QFETCH(QString, outraEstacao);
        QFETCH(QString, caixa);
        guest(7, "MARIA DA SILVA", {}, {}, 5);
        const int ocupado1 = room("01", "1");
        const int ocupado5 = room("05", "1");
        const int livre2 = room("02", "0");
        const int livre6 = room("06", "0");
        login();
        auto w = window();
        fireOnce(w->Timer4);
        QVERIFY(w->qyOcupados().locate("codigo", ocupado5));
        QVERIFY(w->qyDesocupados().locate("codigo", livre6));
        if (!caixa.isEmpty())
            m_dialogs->expect(caixa);
        whenModal<TfmHospedes>([&](TfmHospedes *h) {
            h->tbHospede->open(7);
            Db::exec(m_db->second(), outraEstacao);
            Db::commit(m_db->second());
            fireOnce(w->Timer4);
            h->findChild<QAction *>(acao)->trigger();
        });
        w->BitBtn3Click();
        const QString nada = "0||";
        const QString vinculo = "7|MARIA DA SILVA|5";
        QCOMPARE(bound(), (QMap<int, QString>{{ocupado1, nada},
                                             {ocupado5, caixa.isEmpty() ? vinculo : nada},
                                             {livre2, nada},
                                             {livre6, nada}}));
        QVERIFY_DIALOGS(*m_dialogs);
        if (!caixa.isEmpty())
            QCOMPARE(m_dialogs->shown.last().kind, Dialogs::Warning);
    }

    // "&Hóspede" on a choice a list had lost before the click: 06, the second free row,
    // or 05, the second occupied row, clicked; another station takes that free room
    // or ends that stay (and may open another in it), and the board's timer reads
    // it. Nothing is bound anywhere and the box says the choice was lost, not that
    // the list is empty; a free room taken and free again is found again and bound.
    void guestButtonOnAChoiceTheListLost_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("outraEstacao");
        QTest::addColumn<QString>("deVolta"); // read by a second tick; empty: none
        QTest::addColumn<QString>("caixa");
        const QString ocupado = "UH não está mais ocupado com esta hospedagem!";
        const QString tomado = "update aptos set situacao = '1', datahora_e = '2026-05-20 23:10:00' where numero = '06'";
        const QString fechado = "update aptos set situacao = '2', datahora_e = null where numero = '05'";
        QTest::newRow("UH Desoc.: room taken") << "actSeleciona" << tomado << "" << "UH não está mais desocupado!";
        QTest::newRow("UH Desoc.: taken and free again")
            << "actSeleciona" << tomado << "update aptos set situacao = '0', datahora_e = null where numero = '06'" << "";
        QTest::newRow("UH Ocup.: stay ended") << "actSeleciona1" << fechado << "" << ocupado;
        QTest::newRow("UH Ocup.: stay ended and another began")
            << "actSeleciona1" << fechado
            << "update aptos set situacao = '1', datahora_e = '2026-05-20 23:10:00' where numero = '05'" << ocupado;
    }
    void guestButtonOnAChoiceTheListLost()
    {
        QFETCH(QString, acao);
        QFETCH(QString, outraEstacao);
        QFETCH(QString, deVolta);
        QFETCH(QString, caixa);
        guest(7, "MARIA DA SILVA", {}, {}, 5);
        QMap<int, QString> vinculos;
        for (const char *n : {"01", "05", "09"})
            vinculos[room(n, "1")] = "0||";
        for (const char *n : {"02", "06", "10"})
            vinculos[room(n, "0")] = "0||";
        IniFile(path("sistema.ini")).writeString("GERAL", "ORDEM", "1");
        login();
        auto w = window(true);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const bool livre = acao == "actSeleciona";
        QTableView *grid = livre ? w->ui->DBGrid1 : w->ui->DBGrid3;
        GridQuery &lista = livre ? w->qyDesocupados() : w->qyOcupados();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
        const QString escolhido = livre ? "06" : "05";
        QCOMPARE(lista.value("numero").toString(), escolhido);
        for (const QString &sql : {outraEstacao, deVolta}) {
            if (sql.isEmpty())
                continue;
            gravaEmOutraEstacao(sql, {}, w->Timer4);
            if (sql == outraEstacao)
                QCOMPARE(lista.current(), -1);
        }
        if (!caixa.isEmpty())
            m_dialogs->expect(caixa);
        whenModal<TfmHospedes>([&](TfmHospedes *h) {
            h->tbHospede->open(7);
            h->findChild<QAction *>(acao)->trigger();
        });
        QTest::mouseClick(w->ui->BitBtn3, Qt::LeftButton);
        QVERIFY_DIALOGS(*m_dialogs);
        if (caixa.isEmpty())
            vinculos[Db::scalar(db(), "select codigo from aptos where numero = :n", {{"n", escolhido}}).toInt()] =
                "7|MARIA DA SILVA|5";
        else
            QCOMPARE(m_dialogs->shown.last().kind, Dialogs::Warning);
        QCOMPARE(bound(), vinculos);
    }

    // A front desk started with VIP on loads the stored prints behind the progress
    // window and polls the reader: the guest's finger laid on it opens the gate
    // window with the guest's name.
    void identifiedGuestOpensTheGateWindow()
    {
        FakeClock clock(dt(2026, 5, 20, 22));
        settings(true);
        guest(7, "MARIA DA SILVA", "Vinho da casa", "12");
        guest(8, "JOAO");
        const QString leitor = SimulatedFingerprintReader::defaultFolder();
        login();
        SimulatedFingerprintReader::placeFinger(leitor, "joao-polegar");
        QVERIFY(bio()->cadastra(8, 1));
        SimulatedFingerprintReader::placeFinger(leitor, "maria-indicador");
        QVERIFY(bio()->cadastra(7, 2));
        room("05", "1");

        auto w = window(true);
        QVERIFY(bio()->tmCheckFinger->isActive());
        // The progress window went through both prints and is closed.
        TfmStatus *status = nullptr;
        for (QWidget *j : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfmStatus *>(j))
                status = s;
        QVERIFY(status);
        QVERIFY(!status->isVisible());
        QCOMPARE(status->ui->Label1->text(), QString("Verificando base de digitais: 2/2"));

        QString mostrado;
        whenModal<TfmSerial>([&](TfmSerial *s) {
            mostrado = s->ui->lbCliente->text();
            QVERIFY(TfmSerial::aberta());
            s->ui->Button1->click();
        });
        SimulatedFingerprintReader::placeFinger(leitor, "maria-indicador");
        bio()->tmCheckFingerTimer();
        QCOMPARE(mostrado, QString("MARIA DA SILVA"));
        QVERIFY(!TfmSerial::aberta());
        QVERIFY(bio()->tmNovaLeitura->isActive());
    }
};

QTEST_MAIN(TestPortaria)
#include "tst_portaria.moc"
