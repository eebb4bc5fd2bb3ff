#include "database.h"
#include "deskfixture.h"
#include "despertador.h"
#include "estadia.h"
#include "fakeclock.h"
#include "firetimer.h"
#include "fmdesperta.h"
#include "fmmain.h"
#include "fmshowdesp.h"
#include "inifile.h"
#include "loggedin.h"
#include "modal.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "ui_fmdesperta.h"
#include "ui_fmmain.h"
#include "ui_fmshowdesp.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QRadioButton>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QtTest>

using namespace operacao;

Q_DECLARE_METATYPE(Despertador::Escolha)

// Wake-up calls: the stored forms, the booking dialog, the pass over due calls
// with its claim, the alarm window, and the booking on the room chosen in the
// main window's free list.
class TestDespertador : public QObject, DeskFixture {
    Q_OBJECT
    QSqlDatabase db() { return m_db->db(); }

    int room(const QString &numero, const QString &situacao, const QVariant &chamar = {},
             const QVariant &chamar1 = {}, const QDateTime &entrada = {})
    {
        Db::exec(db(), "insert into aptos (numero, classificacao, situacao, usarporta, chamar, descricaochamar, chamar1, "
                       "descricaochamar1, datahora_e) values (:n, '00001', :s, -2, :c, :d, :c1, :d1, :e)",
                 {{"n", numero}, {"s", situacao}, {"c", chamar}, {"d", "Msg " + numero}, {"c1", chamar1},
                  {"d1", "Msg1 " + numero}, {"e", entrada.isValid() ? QVariant(entrada) : QVariant(QMetaType(QMetaType::QDateTime))}});
        const int codigo = Db::scalar(db(), "select last_insert_id()").toInt();
        Db::commit(db());
        return codigo;
    }
    QString chamar(int codigo, const char *coluna = "chamar")
    {
        return Db::scalar(m_db->second(), QString("select %1 from aptos where codigo = :c").arg(coluna), {{"c", codigo}})
            .toString();
    }
    static QStringList numeros(const QList<ChamadaDevida> &l)
    {
        QStringList out;
        for (const ChamadaDevida &d : l)
            out << d.numero;
        return out;
    }

private slots:
    void initTestCase() { openStation("despertador"); }
    void init()
    {
        Db::commit(m_db->second());
        m_db->truncate({"aptos"});
    }
    // A case that logged a station in ends it.
    void cleanup()
    {
        if (m_dialogs)
            endTest();
    }

    void dialogStoresTheChosenForm_data()
    {
        QTest::addColumn<bool>("livre");
        QTest::addColumn<Despertador::Escolha>("escolha");
        QTest::addColumn<QString>("edData");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("tempo");
        QTest::addColumn<QString>("esperado");
        // Entry at 21:00, now 22:00 on 01/05/2026.
        QTest::newRow("3 hours after a 21:00 entry, lead 10 min") << false << Despertador::AposHoras << "" << 2
                                                                  << "00:10:00" << "2026/05/01 23:50";
        QTest::newRow("15 hours, no lead") << false << Despertador::AposHoras << "" << 14 << "00:00:00"
                                           << "2026/05/02 12:00";
        QTest::newRow("at a time") << false << Despertador::Hora << "02/05/2026 07:30" << 1 << "00:10:00"
                                   << "2026/05/02 07:30";
        QTest::newRow("no call") << false << Despertador::NaoDespertar << "" << 1 << "00:10:00" << "* Não chamar";
        QTest::newRow("free: hours after the check-in") << true << Despertador::AposHoras << "" << 2 << "00:10:00"
                                                        << "&$03:00";
        QTest::newRow("free: at a time") << true << Despertador::Hora << "02/05/2026 07:30" << 1 << "00:10:00"
                                         << "&2026/05/02 07:30";
        QTest::newRow("free: no call") << true << Despertador::NaoDespertar << "" << 1 << "00:10:00"
                                       << "& Não chamar";
    }
    void dialogStoresTheChosenForm()
    {
        QFETCH(bool, livre);
        QFETCH(Despertador::Escolha, escolha);
        QFETCH(QString, edData);
        QFETCH(int, item);
        QFETCH(QString, tempo);
        QFETCH(QString, esperado);
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(22, 0, 40)));
        ScriptedDialogs d;
        TfmDesperta f(livre ? clock.now() : QDateTime(QDate(2026, 5, 1), QTime(21, 0, 15)));
        f.PreAgendamento = livre;
        f.Tempo = tempo;
        QCOMPARE(f.ui->edData->text(), livre ? QString("01/05/2026 22:00") : QString("01/05/2026 21:00"));
        QVERIFY(f.RadioGroup1.button(1)->isChecked());
        QCOMPARE(f.RadioGroup1.buttons().size(), 15);
        QCOMPARE(f.RadioGroup1.button(14)->text(), QString("15:00"));
        (escolha == Despertador::Hora ? f.ui->RadioButton1 : escolha == Despertador::AposHoras ? f.ui->RadioButton2
                                                                                            : f.ui->RadioButton3)
            ->setChecked(true);
        QCOMPARE(f.ui->edData->isEnabled(), escolha == Despertador::Hora);
        QCOMPARE(f.ui->RadioGroup1->isEnabled(), escolha == Despertador::AposHoras);
        if (!edData.isEmpty())
            f.ui->edData->setText(edData);
        f.RadioGroup1.button(item)->setChecked(true);
        f.ui->BitBtn1->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(f.chamar(), esperado);
        QVERIFY_DIALOGS(d);
    }

    void aTimeAlreadyPastKeepsTheDialogOpen_data()
    {
        QTest::addColumn<QString>("edData");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("caixa");
        QTest::newRow("this very minute") << "01/05/2026 22:00" << -1
                                          << "Data/hora para despertar já passou. O programa não irá despertar";
        QTest::newRow("1 hour after an entry 2 hours ago")
            << "" << 0 << "Data/hora para despertar já passou. O programa não irá despertar";
        QTest::newRow("not a date") << "31/02/2026 10:00" << -1 << "'31/02/2026 10:00' não é uma data e hora válida";
    }
    void aTimeAlreadyPastKeepsTheDialogOpen()
    {
        QFETCH(QString, edData);
        QFETCH(int, item);
        QFETCH(QString, caixa);
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(22, 0, 40)));
        ScriptedDialogs d;
        d.expect(caixa);
        TfmDesperta f(QDateTime(QDate(2026, 5, 1), QTime(20, 0)));
        if (item < 0) {
            f.ui->RadioButton1->setChecked(true);
            f.ui->edData->setText(edData);
        } else {
            f.RadioGroup1.button(item)->setChecked(true);
        }
        f.ui->BitBtn1->click();
        QCOMPARE(f.result(), 0);
        QVERIFY_DIALOGS(d);
    }

    void dueCallsAreFoundAtOrAfterTheirTime()
    {
        ScriptedDialogs d;
        const int devida = room("01", "1", "2026/05/01 10:00");
        room("02", "1", "*2026/05/01 09:00");
        room("03", "1", "* Não chamar");
        room("04", "0", "& Não chamar");
        room("05", "0", "&2026/05/01 09:00");
        room("06", "0", "&$02:00");
        room("07", "1", "2026/05/01 10:01");
        room("08", "1", "2026/02/30 10:00"); // not a time: logged and passed over
        room("09", "1", QVariant(), "2026/05/01 09:59");
        room("10", "1", "");
        Despertador desp(db());
        QVERIFY(desp.devidas(Chamada::Primeira, QDateTime(QDate(2026, 5, 1), QTime(9, 59, 59))).isEmpty());
        QTest::ignoreMessage(QtWarningMsg, "UH 08: despertador com hora ilegível ignorado: 2026/02/30 10:00");
        const auto l = desp.devidas(Chamada::Primeira, QDateTime(QDate(2026, 5, 1), QTime(10, 0)));
        QCOMPARE(numeros(l), QStringList{"01"});
        QCOMPARE(l[0].codigo, devida);
        QCOMPARE(l[0].chamar, QString("2026/05/01 10:00"));
        QCOMPARE(l[0].descricao, QString("Msg 01"));
        QCOMPARE(l[0].hora, QDateTime(QDate(2026, 5, 1), QTime(10, 0)));
        const auto l1 = desp.devidas(Chamada::Segunda, QDateTime(QDate(2026, 5, 1), QTime(10, 0)));
        QCOMPARE(numeros(l1), QStringList{"09"});
        QCOMPARE(l1[0].descricao, QString("Msg1 09"));
        QVERIFY_DIALOGS(d);
    }

    void aPresetIsConvertedAtCheckInAndANoCallNeverRings()
    {
        const QDateTime entrada(QDate(2026, 5, 1), QTime(21, 0));
        const int livre = room("01", "0", "& Não chamar");
        const int horas = room("02", "0", "&$03:00");
        Estadia e(db());
        QVERIFY(e.abre(*e.le(livre), entrada, "00:10:00", "ANA"));
        QVERIFY(e.abre(*e.le(horas), entrada, "00:10:00", "ANA"));
        Db::commit(db());
        QCOMPARE(chamar(livre), QString("* Não chamar"));
        QCOMPARE(chamar(horas), QString("2026/05/01 23:50"));
        const auto l = Despertador(db()).devidas(Chamada::Primeira, QDateTime(QDate(2026, 5, 2), QTime(8, 0)));
        QCOMPARE(numeros(l), QStringList{"02"});
    }

    void twoStationsClaimOneCallOnce()
    {
        const int codigo = room("01", "1", "2026/05/01 10:00");
        const QDateTime t(QDate(2026, 5, 1), QTime(10, 0));
        Despertador a(db()), b(m_db->second());
        const auto la = a.devidas(Chamada::Primeira, t);
        const auto lb = b.devidas(Chamada::Primeira, t);
        QCOMPARE(la.size(), 1);
        QCOMPARE(lb.size(), 1);
        QVERIFY(a.reivindica(Chamada::Primeira, la[0]));
        Db::commit(db());
        QVERIFY(!b.reivindica(Chamada::Primeira, lb[0]));
        Db::commit(m_db->second());
        QCOMPARE(chamar(codigo), QString("*2026/05/01 10:00"));
        QVERIFY(a.devidas(Chamada::Primeira, t.addSecs(3600)).isEmpty());
    }

    void snoozeCountsFromTheLaterOfTheCallAndNow_data()
    {
        QTest::addColumn<QTime>("agora");
        QTest::addColumn<bool>("limpa");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("on time") << QTime(10, 0, 30) << false << "2026/05/01 10:05";
        QTest::newRow("20 minutes late") << QTime(10, 20, 40) << false << "2026/05/01 10:25";
        QTest::newRow("stay closed meanwhile") << QTime(10, 1) << true << "";
    }
    void snoozeCountsFromTheLaterOfTheCallAndNow()
    {
        QFETCH(QTime, agora);
        QFETCH(bool, limpa);
        QFETCH(QString, esperado);
        const int codigo = room("01", "1", QVariant(), "2026/05/01 10:00");
        Despertador desp(db());
        const auto l = desp.devidas(Chamada::Segunda, QDateTime(QDate(2026, 5, 1), agora));
        QCOMPARE(l.size(), 1);
        QVERIFY(desp.reivindica(Chamada::Segunda, l[0]));
        Db::commit(db());
        if (limpa) {
            Db::exec(m_db->second(), "update aptos set chamar1 = '' where codigo = :c", {{"c", codigo}});
            Db::commit(m_db->second());
        }
        QCOMPARE(desp.devolve(Chamada::Segunda, l[0], Despertador::adiada(l[0], QDateTime(QDate(2026, 5, 1), agora))),
                 !limpa);
        Db::commit(db());
        QCOMPARE(chamar(codigo, "chamar1"), esperado);
    }

    void bookingChecksTheRoomStillHasItsState()
    {
        const QDateTime entrada(QDate(2026, 5, 1), QTime(21, 0));
        const int ocupado = room("01", "1", QVariant(), QVariant(), entrada);
        const int livre = room("02", "0");
        Despertador desp(db());
        Quarto q = *Estadia(db()).le(ocupado);
        QVERIFY(desp.marcaOcupado(q, Chamada::Segunda, "2026/05/01 23:50", QString(250, 'x')));
        QVERIFY(desp.marcaLivre(*Estadia(db()).le(livre), "&$03:00", "Suíte"));
        Db::commit(db());
        QCOMPARE(chamar(ocupado, "chamar1"), QString("2026/05/01 23:50"));
        QCOMPARE(chamar(ocupado, "descricaochamar1").size(), 200);
        QCOMPARE(chamar(livre), QString("&$03:00"));
        // Another stay in the room, or the free room taken: nothing is booked.
        q.datahora_e = entrada.addSecs(-3600);
        QVERIFY(!desp.marcaOcupado(q, Chamada::Primeira, "2026/05/01 23:50", ""));
        Db::exec(db(), "update aptos set situacao = '1' where codigo = :c", {{"c", livre}});
        QVERIFY(!desp.marcaLivre(*Estadia(db()).le(livre), "& Não chamar", ""));
        Db::commit(db());
        QVERIFY(chamar(ocupado).isEmpty());
        QCOMPARE(chamar(livre), QString("&$03:00"));
    }

    // The same call booked again writes what the row already holds: still booked.
    void bookingTheSameCallAgain_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::newRow("occupied room") << "1";
        QTest::newRow("free room's preset") << "0";
    }
    void bookingTheSameCallAgain()
    {
        QFETCH(QString, situacao);
        const QDateTime entrada(QDate(2026, 5, 1), QTime(21, 0));
        const bool ocupado = situacao == "1";
        const int codigo = room("01", situacao, QVariant(), QVariant(), ocupado ? entrada : QDateTime());
        Despertador desp(db());
        const auto marca = [&] {
            const Quarto q = *Estadia(db()).le(codigo);
            return ocupado ? desp.marcaOcupado(q, Chamada::Primeira, "2026/05/01 23:50", "Acordar")
                           : desp.marcaLivre(q, "&$03:00", "Acordar");
        };
        for (int vez = 1; vez <= 2; ++vez) {
            QVERIFY2(marca(), qPrintable(QString("booking %1").arg(vez)));
            Db::commit(db());
        }
        QCOMPARE(chamar(codigo), ocupado ? QString("2026/05/01 23:50") : QString("&$03:00"));
    }

    // "Despertar" of the free rooms' menu books on the room chosen: 02, the second row,
    // clicked. Another station takes it and the board's timer reads it: the box says
    // so before the dialog, and no room gets a call. Taken and free again, the list
    // finds it again and the call is booked on it alone.
    void bookingOnAFreeRoomGoesOnlyToTheRoomChosen_data()
    {
        QTest::addColumn<bool>("deVolta");
        QTest::newRow("room taken") << false;
        QTest::newRow("taken and free again") << true;
    }
    void bookingOnAFreeRoomGoesOnlyToTheRoomChosen()
    {
        QFETCH(bool, deVolta);
        startTest({"classif"});
        const QList<int> quartos{room("01", "0"), room("02", "0"), room("03", "0")};
        const QString ini = m_home.filePath("sistema.ini");
        QFile::remove(ini);
        m_db->writeSettings(ini);
        IniFile(ini).writeString("CONFIG", "DESP", "1");
        IniFile(ini).writeString("CONFIG", "USARCONTROLEDEPORTAS", "0");
        IniFile(ini).writeString("GERAL", "ORDEM", "1");
        m_dm = loggedIn(Login::Program::Operacao, "ANA");
        m_dm->leParametros();
        TfmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (QTimer *t : w.timers())
            t->stop();
        QTableView *grid = w.ui->DBGrid1;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
        QCOMPARE(w.qyDesocupados().value("numero").toString(), "02");
        const QStringList outraEstacao{"update aptos set situacao = '1', datahora_e = now() where codigo = :c",
                                       "update aptos set situacao = '0', datahora_e = null where codigo = :c"};
        for (int vez = 0; vez < (deVolta ? 2 : 1); ++vez)
            gravaEmOutraEstacao(outraEstacao[vez], {{"c", quartos[1]}}, w.Timer4);
        QCOMPARE(w.qyDesocupados().current(), deVolta ? 1 : -1);
        if (!deVolta)
            m_dialogs->expect("UH não está mais desocupado!");
        QString uh;
        ModalWatch<TfmDesperta> dialogo([&uh](TfmDesperta *f) {
            uh = f->ui->lbUH->text();
            f->ui->RadioButton3->setChecked(true);
            f->ui->BitBtn1->click();
        });
        QContextMenuEvent tecla(QContextMenuEvent::Keyboard, {10, 10}, grid->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(grid, &tecla);
        QTRY_VERIFY(w.PopupMenu2->isVisible());
        w.PopupMenu2->setActiveAction(w.Despertar2);
        QTest::keyClick(w.PopupMenu2, Qt::Key_Return);
        QVERIFY_DIALOGS(*m_dialogs);
        QCOMPARE(uh, deVolta ? QString("02") : QString());
        QCOMPARE((QStringList{chamar(quartos[0]), chamar(quartos[1]), chamar(quartos[2])}),
                 (QStringList{"", deVolta ? "& Não chamar" : "", ""}));
    }

    void alarmFlashesAndItsButtonsAnswer()
    {
        ScriptedDialogs d;
        TfmShowDesp f("c:\\motel\\ring.wav");
        QVERIFY(f.Timer1->isActive());
        QCOMPARE(f.Timer1->interval(), 300);
        QCOMPARE(f.Timer2->interval(), 6000);
        QCOMPARE(f.size(), QSize(424, 246));
        const QColor face = f.ui->Panel1->palette().color(QPalette::Window);
        QList<QColor> cores;
        for (int i = 0; i < 3; ++i) {
            f.Timer1Timer();
            cores << f.ui->Panel1->palette().color(QPalette::Window);
        }
        QCOMPARE(cores, (QList<QColor>{face, QColor(Qt::red), face}));
        f.ui->BitBtn2->click();
        QCOMPARE(f.result(), int(TfmShowDesp::ChamarDepois));
        QVERIFY(!f.Timer1->isActive());
        TfmShowDesp g("c:\\motel\\ring.wav");
        g.ui->BitBtn1->click();
        QCOMPARE(g.result(), int(QDialog::Accepted));
        QVERIFY_DIALOGS(d);
    }

    void soundRingsOnlyWhenTheFileExistsAndNeverFails()
    {
        ScriptedDialogs d;
        QFile::remove(m_home.filePath("motel/ring.wav"));
        TfmShowDesp sem("c:\\motel\\ring.wav");
        sem.AlarmeAtivo = true;
        sem.Timer2Timer();
        QVERIFY(!sem.som());

        // A wave file here, found without case; no sound device need be present.
        QVERIFY(QDir(m_home.path()).mkpath("Motel"));
        QFile wav(m_home.filePath("Motel/RING.WAV"));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        QByteArray dados(8000, '\x80');
        QDataStream s(&wav);
        s.setByteOrder(QDataStream::LittleEndian);
        s.writeRawData("RIFF", 4);
        s << quint32(36 + dados.size());
        s.writeRawData("WAVEfmt ", 8);
        s << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
        s.writeRawData("data", 4);
        s << quint32(dados.size());
        s.writeRawData(dados.constData(), int(dados.size()));
        wav.close();

        TfmShowDesp inativo("c:\\motel\\ring.wav");
        inativo.Timer2Timer();
        QVERIFY(!inativo.som());
        TfmShowDesp com("c:\\motel\\ring.wav");
        com.AlarmeAtivo = true;
        com.Timer2Timer();
        QVERIFY(com.som());
        QCOMPARE(com.som()->source(), QUrl::fromLocalFile(m_home.filePath("Motel/RING.WAV")));
        com.Timer2Timer();
        QTest::qWait(200);
        QVERIFY_DIALOGS(d);
    }
};

QTEST_MAIN(TestDespertador)
#include "tst_despertador.moc"
