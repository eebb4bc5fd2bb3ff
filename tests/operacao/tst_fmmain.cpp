#include "caixa.h"
#include "dados.h"
#include "database.h"
#include "deskfixture.h"
#include "doorboard.h"
#include "fakeclock.h"
#include "firetimer.h"
#include "fmmain.h"
#include "fmsobre.h"
#include "gridtext.h"
#include "inifile.h"
#include "loggedin.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "sessioncommands.h"
#include "testdb.h"
#include "ui_fmmain.h"
#include "ui_reportpreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QScrollBar>
#include <QtTest>
#include <atomic>
#include <thread>

using operacao::GridQuery;
using operacao::TfmMain;

namespace {
class RecordingBoard : public DoorBoard {
public:
    QList<QList<int>> prepared;
    void Prepara(int a, int b, int c) override { prepared.append({a, b, c}); }
    QString LePortas() override { return {}; }
    QString LeDataHora() override { return {}; }
    void AcertaDatahora(const QString &) override {}
};

// The previews a test opened: the first page's text of the last one, and whether
// it came maximised at 100 %. Each is closed at once.
struct Previews {
    int count = 0;
    QString text;
    bool maximised = false;
    double zoom = 0;
    std::function<void()> meanwhile; // while the preview is open
    QTimer poll;
    Previews()
    {
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget())) {
                ++count;
                text = preview->document().pageText(0);
                maximised = preview->isMaximized();
                zoom = preview->zoomMode() == ReportPreview::Fixed ? preview->zoom() : 0;
                if (meanwhile)
                    meanwhile();
                preview->ui->closeButton->click();
            }
        });
        poll.start(20);
    }
};

// An open book of three rows: opening, a stay of 123,45 and a withdrawal of 50,00.
void cashBook(const QSqlDatabase &db)
{
    operacao::Caixa caixa(db);
    caixa.LancaCaixa("Abertura do caixa", {}, {}, {}, "ANA");
    caixa.LancaCaixa("Quarto 12", "obs", Dinheiro::centavos(12345), {}, "ANA");
    caixa.LancaCaixa("Sangria: banco - Autorizado por CHEFE", {}, {}, Dinheiro::centavos(5000), "ANA");
    Db::commit(db);
}
} // namespace

// The front desk's main window: creation, showing, timers, keys and closing,
// against the real server.
class TestFmMain : public QObject, DeskFixture {
    Q_OBJECT
    RecordingBoard *m_board = nullptr;
    QSqlDatabase db() { return m_db->db(); }
    QString path(const QString &f) const { return m_home.filePath(f); }
    IniFile ini() { return IniFile(path("sistema.ini")); }

    void settings(const QByteArray &extra)
    {
        QFile::remove(path("sistema.ini"));
        m_db->writeSettings(path("sistema.ini"));
        QFile f(path("sistema.ini"));
        QVERIFY(f.open(QIODevice::Append));
        f.write("\n" + extra);
    }
    // The data module as after a login, with the given rights.
    void login(bool caixa = true, bool faxina = true)
    {
        m_dm = loggedIn(Login::Program::Operacao, "ANA");
        m_dm->leParametros();
        m_dm->DireitoCaixa = caixa;
        m_dm->DireitoFaxina = faxina;
    }
    std::unique_ptr<TfmMain> window()
    {
        auto w = std::make_unique<TfmMain>();
        for (QTimer *t : w->timers())
            t->stop();
        return w;
    }
    // The window logged in at `agora`, after one board tick, the day code and the date labels.
    std::unique_ptr<TfmMain> janelaNaData(const QDateTime &agora)
    {
        login();
        auto w = window();
        dmDados->DataHoraAtual = agora;
        w->Timer4Timer();
        w->CalculaDiaPreco();
        w->MostraDataTela();
        return w;
    }
    int room(const QString &numero, const QString &situacao, int usarporta = -2)
    {
        Db::exec(db(), "insert into aptos (numero, classificacao, situacao, usarporta, descricaoparaportas, "
                       "situacaodaporta) values (:n, '00001', :s, :u, :n, 'A')",
                 {{"n", numero}, {"s", situacao}, {"u", usarporta}});
        Db::commit(db());
        return Db::scalar(db(), "select codigo from aptos where numero = :n", {{"n", numero}}).toInt();
    }
    // A free room, an occupied one, one in cleaning for five minutes, a price for
    // every day code and two access points, one of them open.
    void quadro(const QDateTime &agora)
    {
        room("01", "0", 0);
        room("02", "1", 0);
        room("03", "2", 0);
        Db::exec(db(), "update aptos set iniciofaxina = :i where numero = '03'", {{"i", agora.addSecs(-5 * 60)}});
        for (int dia = 1; dia <= 9; ++dia)
            Db::exec(db(), "insert into precos (cod_class, diasemana, qtdhora, valor) values ('00001', :d, 1, 30)",
                     {{"d", QString::number(dia)}});
        Db::exec(db(), "insert into locaisacesso (descricao, situacao, datahoraabertura, numerosensor) values "
                       "('Portão', 'A', '2026-05-01 22:00:00', 1), ('Cozinha', 'F', null, 2)");
        Db::commit(db());
    }
    static void tick(TfmMain &w, int timer) { fireOnce(timer == 4 ? w.Timer4 : w.TmFaxina); }
    QStringList trace()
    {
        QFile f(path("mensagem.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        openStation("fmmain");
    }
    void init()
    {
        startTest({"aptos", "classif", "feriados", "anormal", "precos", "caixa", "locaisacesso"});
        QFile::remove(path("mensagem.txt"));
        auto b = std::make_unique<RecordingBoard>();
        m_board = b.get();
        Doors::setBoard(std::move(b));
        settings("");
    }
    void cleanup() { endTest(); }

    // "Consumo/Saída" at the window's own size, with the room association on: the
    // occupied list shows every text whole, each room on one line, the room's
    // number and description in view, and the association's caption reads whole
    // beside its combo.
    void consumptionPageReadsWhole()
    {
        settings("[CONFIG]\nobshosp=1\n");
        login();
        Db::exec(db(), "insert into aptos (numero, descricao, classificacao, situacao, datahora_e, datahora_s, "
                       "chamar, hospede, tipohosp) values "
                       "('101', 'Suíte Luxo 101', '00001', '1', '2026-05-01 21:30:00', '2026-05-02 00:30:00', "
                       "'23:00', 'MARIA DAS DORES', '10'), "
                       "('102', 'Suíte 102', '00001', '1', '2026-05-01 22:05:00', null, null, null, null)");
        Db::commit(db());
        auto w = window();
        w->Timer4Timer();
        w->ui->TabbedNotebook1->setCurrentWidget(w->ui->TabSheet2);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTableView *grid = w->ui->dbgOcupados;
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(textosCortados(grid).join("|"), QString());
        for (int r = 0; r < 2; ++r)
            QCOMPARE(grid->rowHeight(r), grid->verticalHeader()->defaultSectionSize());
        QCOMPARE(grid->horizontalScrollBar()->value(), 0);
        QVERIFY(grid->columnViewportPosition(1) + grid->columnWidth(1) <= grid->viewport()->width());
        QCOMPARE(rotuloCortado(w->ui->Label19), QString());
    }

    // A busy night at the window's own size: 14 occupied rooms, long names and
    // texts as long as their columns take. Every grid shows its captions and
    // texts whole; only "Consumo/Saída", whose captions cannot all fit, scrolls
    // sideways, with the room, its entry and its exit in view. The occupied
    // lists are an overview: the entry in short and a date never broken at its
    // time, a room on one line unless a text of it needs a second, never more
    // than two, and a name cut at the second line shows whole where the mouse
    // points at it. Two rooms have short texts: one with no guest, one with a
    // short name and a guest who asked not to be called; another guest's name
    // has two long words.
    void busyNightGridsReadWhole_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QStringList>("emVista"); // empty: every column
        QTest::addColumn<int>("quartosEmVista");  // of the 14 occupied, at once; 0: not an occupied list
        QTest::newRow("Entrada, occupied") << 0 << "DBGrid3" << QStringList() << 7;
        QTest::newRow("Entrada, free") << 0 << "DBGrid1" << QStringList() << 0;
        QTest::newRow("Entrada, cleaning") << 0 << "dbgArrumando" << QStringList() << 0;
        QTest::newRow("Consumo/Saída, occupied") << 1 << "dbgOcupados"
                                                 << QStringList{"Número", "Descrição", "Entrada", "Saída"} << 3;
        QTest::newRow("Caixa") << 3 << "DBGrid6" << QStringList() << 0;
    }
    void busyNightGridsReadWhole()
    {
        QFETCH(int, pagina);
        QFETCH(QString, grade);
        QFETCH(QStringList, emVista);
        QFETCH(int, quartosEmVista);
        settings("[CONFIG]\nobshosp=1\n");
        login();
        noiteMovimentada(QDateTime(QDate(2026, 12, 15), QTime(22, 30)));
        Db::exec(db(), "update aptos set descricao = concat('Suíte ', numero), "
                       "hospede = if(numero = '05', 'ANA', null) where numero in ('04', '05')");
        Db::exec(db(), "update aptos set hospede = 'FRANCISCO VASCONCELOS' where numero = '06'");
        Db::commit(db());
        const QList<int> curtos = {3, 4};
        auto w = window();
        w->Timer4Timer();
        w->ui->TabbedNotebook1->setCurrentIndex(pagina);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto *grid = w->findChild<QTableView *>(grade);
        QVERIFY(grid);
        QVERIFY(grid->model()->rowCount() >= 2);
        QStringList cortados = textosCortados(grid);
        if (quartosEmVista > 0) {
            QCOMPARE(grid->model()->rowCount(), 14);
            const int umaLinha = grid->verticalHeader()->defaultSectionSize();
            const int duasLinhas = umaLinha + grid->fontMetrics().lineSpacing();
            int emVistaAgora = 0, maisAlta = 0;
            for (int r = 0; r < 14; ++r) {
                const int y = grid->rowViewportPosition(r);
                emVistaAgora += y >= 0 && y + grid->rowHeight(r) <= grid->viewport()->height();
                maisAlta = std::max(maisAlta, grid->rowHeight(r));
            }
            qInfo("%d of 14 occupied rooms in view", emVistaAgora);
            QVERIFY2(maisAlta <= duasLinhas, qPrintable(QString::number(maisAlta)));
            // Every entry, exit and call time on one line, whatever the room's other texts.
            QStyleOptionViewItem opcao;
            opcao.initFrom(grid->viewport());
            opcao.widget = grid;
            const QRegularExpression dataHora("^\\D?\\d\\d/\\d\\d \\d\\d:\\d\\d$");
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                for (int r = 0; r < 14 && !grid->isColumnHidden(c); ++r) {
                    const QModelIndex i = grid->model()->index(r, c);
                    if (dataHora.match(i.data().toString()).hasMatch())
                        QVERIFY2(grid->itemDelegate()->sizeHint(opcao, i).width() < grid->columnWidth(c),
                                 qPrintable(QStringLiteral("%1,%2: %3").arg(r).arg(c).arg(i.data().toString())));
                }
            for (int r : curtos)
                QCOMPARE(grid->rowHeight(r), umaLinha);
            QVERIFY2(emVistaAgora >= quartosEmVista, qPrintable(QString::number(emVistaAgora)));
            const int entrada = 2;
            QVERIFY2(QRegularExpression("^\\d\\d/\\d\\d \\d\\d:\\d\\d$")
                         .match(grid->model()->index(0, entrada).data().toString())
                         .hasMatch(),
                     qPrintable(grid->model()->index(0, entrada).data().toString()));
            // Only a text longer than two lines, or with a word wider than its column,
            // is cut, and it shows whole under the mouse.
            int dicas = 0;
            for (const QString &c : std::as_const(cortados)) {
                const int virgula = c.indexOf(','), doisPontos = c.indexOf(": ");
                const QModelIndex i = grid->model()->index(c.left(virgula).toInt(),
                                                          c.mid(virgula + 1, doisPontos - virgula - 1).toInt());
                QVERIFY2(grid->rowHeight(i.row()) == duasLinhas || palavraLarga(grid, i), qPrintable(c));
                const QRect celula = grid->visualRect(i);
                if (!grid->viewport()->rect().contains(celula.center()))
                    continue;
                QHelpEvent dica(QEvent::ToolTip, celula.center(), grid->viewport()->mapToGlobal(celula.center()));
                QApplication::sendEvent(grid->viewport(), &dica);
                QCOMPARE(QToolTip::text(), i.data().toString());
                QToolTip::hideText();
                ++dicas;
            }
            QCOMPARE(dicas > 0, !cortados.isEmpty());
            cortados.clear();
        }
        QCOMPARE(cortados.join(" | "), QString());
        QCOMPARE(grid->horizontalScrollBar()->value(), 0);
        const QStringList fora = colunasForaDaVista(grid);
        if (emVista.isEmpty())
            QCOMPARE(fora.join(", "), QString());
        for (const QString &c : std::as_const(emVista))
            QVERIFY2(!fora.contains(c), qPrintable(c));
        if (pagina == 1)
            QCOMPARE(rotuloCortado(w->ui->Label21), QString());
    }

    void boardIsPreparedOnlyOnADoorDrivingStation_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("prepared");
        QTest::newRow("defaults") << QByteArray() << true;
        QTest::newRow("COMUNICAPORTA off") << QByteArray("[CONFIG]\nCOMUNICAPORTA=0\n") << false;
        QTest::newRow("USARCONTROLEDEPORTAS off") << QByteArray("[CONFIG]\nUSARCONTROLEDEPORTAS=0\n") << false;
        QTest::newRow("key table") << QByteArray("[config]\nmodulomesa=1\n") << false;
        QTest::newRow("all on, key table off") << QByteArray("[config]\nCOMUNICAPORTA=1\nUSARCONTROLEDEPORTAS=1\nmodulomesa=0\n")
                                               << true;
    }
    void boardIsPreparedOnlyOnADoorDrivingStation()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, prepared);
        settings(config);
        login();
        auto w = window();
        const QList<QList<int>> calls = prepared ? QList<QList<int>>{{1, 1, 48}} : QList<QList<int>>{};
        QCOMPARE(m_board->prepared, calls);
        QCOMPARE(w->ui->Label37->text(), prepared ? QString("Comunicação iniciada") : QString());
        const QStringList expected = prepared ? QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}
                                              : QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
        QCOMPARE(trace(), expected);
    }

    void creationFollowsRightsAndSwitches_data()
    {
        QTest::addColumn<bool>("caixa");
        QTest::addColumn<bool>("faxina");
        QTest::addColumn<QByteArray>("config");
        QTest::newRow("all rights, defaults") << true << true << QByteArray();
        QTest::newRow("no rights") << false << false << QByteArray();
        QTest::newRow("wake-up calls and room association on") << true << false
                                                               << QByteArray("[CONFIG]\nDESP=1\nobshosp=1\n");
    }
    void creationFollowsRightsAndSwitches()
    {
        QFETCH(bool, caixa);
        QFETCH(bool, faxina);
        QFETCH(QByteArray, config);
        settings(config);
        login(caixa, faxina);
        auto w = window();
        const bool desp = config.contains("DESP=1");
        const bool obs = config.contains("obshosp=1");
        QCOMPARE(w->windowTitle(), QString("Operação"));
        QCOMPARE(w->ui->GroupBox2->title(), QString("UHs OCUPADOS"));
        QCOMPARE(w->ui->GroupBox5->title(), QString("UHs OCUPADOS"));
        QVERIFY(w->ui->lbServidor->isHidden());
        QCOMPARE(w->ui->Panel1->text(), QString("ANA"));
        QCOMPARE(w->Faxina1->isEnabled(), faxina);
        QCOMPARE(w->ui->TabbedNotebook1->isTabVisible(3), caixa);
        QCOMPARE(w->ui->TabbedNotebook1->currentIndex(), 0);
        QCOMPARE(w->ui->BitBtn8->isEnabled(), desp);
        QCOMPARE(w->Despertar2->isEnabled(), desp);
        QCOMPARE(w->DespertadorAtivo, desp);
        QCOMPARE(w->ui->button6->isHidden(), !obs);
        QCOMPARE(w->ui->ComboBox1->isHidden(), !obs);
        QCOMPARE(w->ui->Label19->isHidden(), !obs);
        if (!obs)
            QCOMPARE(w->ui->dbgOcupados->height(), 167);
        QCOMPARE(w->ArquivoDespertador, QString("c:\\motel\\ring.wav"));
        QVERIFY(w->tempoencerra.isNull());
    }

    void showingLogsTheEntryAndSetsTheDayCode()
    {
        // Friday 1 May 2026, 22:00; the closing hour of a new database is 12.
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(22, 0, 0)));
        Db::exec(db(), "insert into precos (cod_class, diasemana, qtdHora, valor) values ('00001','6',2,40), "
                       "('00001','2',2,12345.67)");
        Db::commit(db());
        room("01", "0");
        login();
        auto w = window();
        QFile::remove(path("mensagem.txt"));
        w->show();
        for (QTimer *t : w->timers())
            t->stop();
        QCOMPARE(w->qyPrecosDesocupados().param("pards").toString(), QString("6"));
        QCOMPARE(w->qyPrecosDesocupados().count(), 1);
        QCOMPARE(w->ui->lbRelogio->text(), QString("22:00"));
        QCOMPARE(w->ui->lbSemana->text(), QString("Sexta-Feira"));
        QCOMPARE(w->ui->lbMes->text(), QString("01 de Maio"));
        QCOMPARE(w->qyOcupados().tag, 0);
        QCOMPARE(w->tDataHora->interval(), 10000);
        QCOMPARE(trace(), QStringList({"11", "12", "timer1 inicio.....", "timer1 fim.....", "13",
                                       "timer2 inicio.....", "timer2 fim.....", "14", "17"}));
        QCOMPARE(ini().readString("CTRL_ES", "OPE"), QString("1"));
        QCOMPARE(ini().readString("CTRL_ES", "OPEDATA"), QString("46143,9166666667"));
        // Seen by another station: committed.
        QSqlQuery q = Db::exec(m_db->second(), "select codigo, tipo, descricao, operador, datahora from anormal");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("001"));
        QCOMPARE(q.value(1).toString(), QString("O"));
        QCOMPARE(q.value(2).toString(), QString("Entrada no módulo Operação"));
        QCOMPARE(q.value(3).toString(), QString("ANA"));
        QVERIFY(!q.next());

        // The business day turns at 12:00 on Monday: prices of Sunday, then of Monday.
        dmDados->DataHoraAtual = QDateTime(QDate(2026, 5, 4), QTime(11, 59, 59));
        w->tDataHoraTimer();
        QCOMPARE(w->qyPrecosDesocupados().param("pards").toString(), QString("1"));
        QCOMPARE(w->qyPrecosDesocupados().count(), 0);
        dmDados->DataHoraAtual = QDateTime(QDate(2026, 5, 4), QTime(12, 0, 0));
        w->tDataHoraTimer();
        QCOMPARE(w->qyPrecosDesocupados().param("pards").toString(), QString("2"));
        QCOMPARE(w->ui->DBGrid2->model()->index(0, 1).data().toString(), QString("12345,67"));
    }

    void dateLabelsTurnRedOnAHolidayAndGreenOnItsEve_data()
    {
        QTest::addColumn<QDate>("feriado");
        QTest::addColumn<QString>("color");
        const QDate hoje(2026, 5, 1);
        QTest::newRow("holiday") << hoje << "#ff0000";
        QTest::newRow("eve") << hoje.addDays(1) << "#00ff00";
        QTest::newRow("holiday and eve") << hoje << "#ff0000";
        QTest::newRow("neither") << hoje.addDays(2) << "#0000ff";
    }
    void dateLabelsTurnRedOnAHolidayAndGreenOnItsEve()
    {
        QFETCH(QDate, feriado);
        QFETCH(QString, color);
        Db::exec(db(), "insert into feriados (dia, descricao) values (:d, 'x')", {{"d", feriado}});
        if (QTest::currentDataTag() == QLatin1String("holiday and eve"))
            Db::exec(db(), "insert into feriados (dia, descricao) values ('2026-05-02', 'y')");
        Db::commit(db());
        login();
        auto w = window();
        dmDados->DataHoraAtual = QDateTime(QDate(2026, 5, 1), QTime(0, 0));
        w->MostraDataTela();
        QCOMPARE(w->ui->lbSemana->styleSheet(), "color: " + color + ";");
        QCOMPARE(w->ui->lbMes->styleSheet(), "color: " + color + ";");
    }

    void onlyCtrlShiftF2BlocksTheRooms_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("blocks");
        QTest::newRow("Ctrl+Shift+F2") << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
        QTest::newRow("F2") << int(Qt::NoModifier) << false;
        QTest::newRow("Ctrl+F2") << int(Qt::ControlModifier) << false;
        QTest::newRow("Shift+F2") << int(Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Alt+Shift+F2") << int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) << false;
    }
    void onlyCtrlShiftF2BlocksTheRooms()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, blocks);
        room("01", "0", -2);
        room("02", "2", -2);
        room("03", "1", -1);
        login();
        auto w = window();
        ScriptedDialogs d;
        if (blocks)
            d.expect("Quartos bloqueados");
        // The key goes to a grid: the window sees it first.
        QTest::keyClick(w->ui->DBGrid1, Qt::Key_F2, Qt::KeyboardModifiers(modifiers));
        QVERIFY_DIALOGS(d);
        const int seguindo =
            Db::scalar(m_db->second(), "select count(*) from aptos where usarporta = 0").toInt();
        QCOMPARE(seguindo, blocks ? 3 : 0);
        Db::commit(m_db->second());
    }

    void administracaoStartsOrIsReportedMissing()
    {
        login();
        auto w = window();
        QTemporaryDir programas;
        w->PastaProgramas = programas.path();
        ScriptedDialogs d;
        d.expect("Módulo não disponível!");
        w->Operao1Click();
        QVERIFY_DIALOGS(d);

        // Found without case, started detached from its own folder.
        const QString script = programas.filePath("Administracao");
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\ntouch \"$MOTEL_HOME/administracao-iniciada\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        w->Operao1Click();
        QVERIFY_DIALOGS(d);
        QTRY_VERIFY(QFile::exists(path("administracao-iniciada")));
        QFile::remove(path("administracao-iniciada"));

        // A file that cannot run is no program.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        d.expect("Módulo não disponível!");
        w->Operao1Click();
        QVERIFY_DIALOGS(d);
    }

    void occupiedRoomOfAnotherStationAppearsAtTheNextTick()
    {
        room("01", "1");
        room("03", "1");
        room("02", "0");
        room("04", "0");
        login();
        auto w = window();
        w->Timer4Timer();
        QVERIFY(w->qyOcupados().locate("numero", "03"));
        w->ui->DBGrid1->selectRow(1);
        QCOMPARE(w->qyDesocupados().value("numero").toString(), QString("04"));

        Db::exec(m_db->second(), "update aptos set situacao = '1' where numero = '02'");
        Db::commit(m_db->second());
        w->Timer4Timer();
        QCOMPARE(w->qyOcupados().count(), 3);
        QCOMPARE(w->qyOcupados().value("numero").toString(), QString("03"));
        QCOMPARE(w->ui->DBGrid3->currentIndex().row(), 2);
        QCOMPARE(w->ui->dbgOcupados->currentIndex().row(), 2);
        QCOMPARE(w->qyDesocupados().count(), 1);
        QCOMPARE(w->qyDesocupados().value("numero").toString(), QString("04"));
        QCOMPARE(w->ui->DBGrid1->currentIndex().row(), 0);
    }

    void occupiedListWaitsWhileABillStandsOnTheExternalPage()
    {
        room("01", "0");
        login();
        auto w = window();
        w->Timer4Timer();
        w->ui->TabbedNotebook1->setCurrentWidget(w->ui->TabSheet3);
        w->ui->buSair->setEnabled(true);
        Db::exec(m_db->second(), "update aptos set situacao = '1' where numero = '01'");
        Db::commit(m_db->second());
        w->Timer4Timer();
        QCOMPARE(w->qyOcupados().count(), 0);
        w->ui->buSair->setEnabled(false);
        w->Timer4Timer();
        QCOMPARE(w->qyOcupados().count(), 1);
    }

    // Nothing changed anywhere: a polling tick asks the server one question, and
    // the server answers it from its query cache without reading a row.
    void anIdleTickCostsOneCommand_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("timer");
        QTest::newRow("board") << QByteArray() << 4;
        QTest::newRow("cleaning lists") << QByteArray() << 3;
        QTest::newRow("cleaning lists, automatic end") << QByteArray("[CONFIG]\nfaxinaautomatica=S\n") << 3;
    }
    void anIdleTickCostsOneCommand()
    {
        QFETCH(QByteArray, config);
        QFETCH(int, timer);
        FakeClock clock;
        quadro(clock.now());
        settings(config);
        login();
        auto w = window();
        tick(*w, timer);
        SessionCommands comandos(m_dm->ConexaoBD());
        tick(*w, timer);
        tick(*w, timer);
        QCOMPARE(comandos.count(), 2);
        QCOMPARE(comandos.rowsRead(), 0);
    }

    // An idle desk's ticks only read, but while their unit is open no other program
    // may change those tables (an upgrade's ALTER, a LOCK TABLES), and every
    // station's read queues behind the waiting change. With every timer at its own
    // interval, the change gets through within about one heartbeat.
    void anIdleDeskLetsAChangeOfItsTablesThrough_data()
    {
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<QString>("desfaz");
        QTest::newRow("lock tables aptos") << "lock tables aptos write" << "unlock tables";
        QTest::newRow("alter table tmovaptos") << "alter table tmovaptos comment = 'nova versao'"
                                               << "alter table tmovaptos comment = ''";
    }
    void anIdleDeskLetsAChangeOfItsTablesThrough()
    {
        QFETCH(QString, mudanca);
        QFETCH(QString, desfaz);
        FakeClock clock;
        quadro(clock.now());
        settings("[CONFIG]\nALERTA=1\n");
        // No bill monitor answers: the heartbeat is written already, nothing to commit.
        Db::exec(db(), "update tmovaptos set ativo = -1");
        Db::commit(db());
        login();
        auto w = window();
        fireOnce(w->Timer2);
        for (QTimer *t : w->timers())
            if (t != w->Timer3)
                t->start();
        // The desk has read every list; the minute's tick is as far off as it gets.
        QTest::qWait(2500);
        w->ContadorTimer2 = 0;
        // The other program blocks its thread while it waits; the desk goes on here.
        std::atomic<qint64> esperou{-1};
        std::atomic<bool> passou{false};
        std::thread outra([cfg = m_db->settings(), mudanca, desfaz, &esperou, &passou] {
            {
                QSqlDatabase c = Db::prepare("mudanca", cfg, Db::Mode::Main);
                QElapsedTimer t;
                try {
                    Db::open(c, Db::Mode::Main);
                    Db::exec(c, "set session lock_wait_timeout = 30");
                    t.start();
                    Db::exec(c, mudanca);
                    esperou = t.elapsed();
                    passou = true;
                    Db::exec(c, desfaz);
                } catch (const DbError &) {
                    if (!passou)
                        esperou = t.isValid() ? t.elapsed() : 0;
                }
                c.close();
            }
            QSqlDatabase::removeDatabase("mudanca");
        });
        const auto junta = qScopeGuard([&outra] { outra.join(); });
        QTRY_VERIFY_WITH_TIMEOUT(esperou >= 0, 40000);
        for (QTimer *t : w->timers())
            t->stop();
        QVERIFY2(passou && esperou <= 15000,
                 qPrintable(QStringLiteral("the change waited %1 ms%2").arg(esperou.load()).arg(passou ? "" : ", in vain")));
    }

    // The date tick and the date labels take the holidays from the board's last
    // answer: while nothing changes they ask the server nothing.
    void anIdleDateTickAsksNothing()
    {
        FakeClock clock;
        quadro(clock.now());
        auto w = janelaNaData(clock.now());
        SessionCommands comandos(m_dm->ConexaoBD());
        fireOnce(w->Timer4);
        fireOnce(w->tDataHora);
        fireOnce(w->tDataHora);
        w->MostraDataTela();
        QCOMPARE(comandos.count(), 1);
    }

    // An owner's change of the holidays shows at the first date tick after the board's next tick.
    void aHolidayChangeShowsAtTheNextDateTick_data()
    {
        QTest::addColumn<bool>("feriadoHoje");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("cor");
        QTest::newRow("today becomes a holiday")
            << false << "insert into feriados (dia, descricao) values ('2026-05-01', 'x')" << "8" << "#ff0000";
        QTest::newRow("tomorrow becomes a holiday")
            << false << "insert into feriados (dia, descricao) values ('2026-05-02', 'x')" << "9" << "#00ff00";
        QTest::newRow("today's holiday moves to tomorrow")
            << true << "update feriados set dia = '2026-05-02' where dia = '2026-05-01'" << "9" << "#00ff00";
        QTest::newRow("today's holiday is deleted") << true << "delete from feriados" << "6" << "#0000ff";
    }
    void aHolidayChangeShowsAtTheNextDateTick()
    {
        QFETCH(bool, feriadoHoje);
        QFETCH(QString, sql);
        QFETCH(QString, codigo);
        QFETCH(QString, cor);
        FakeClock clock;
        quadro(clock.now());
        if (feriadoHoje)
            Db::exec(db(), "insert into feriados (dia, descricao) values ('2026-05-01', 'x')");
        Db::commit(db());
        auto w = janelaNaData(clock.now());
        QCOMPARE(w->qyPrecosDesocupados().param("pards").toString(), feriadoHoje ? QString("8") : QString("6"));
        Db::exec(m_db->second(), sql);
        Db::commit(m_db->second());
        w->Timer4Timer();
        w->tDataHoraTimer();
        w->MostraDataTela();
        QCOMPARE(w->qyPrecosDesocupados().param("pards").toString(), codigo);
        QCOMPARE(w->ui->lbSemana->styleSheet(), "color: " + cor + ";");
    }

    // Committed by another station (or left behind by this one), a change shows
    // at the next tick of the timer that shows it today.
    void aChangeShowsAtTheNextTick_data()
    {
        QTest::addColumn<int>("timer");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("propria"); // run by this station, its list refreshed, then undone
        QTest::addColumn<QString>("lista");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QStringList>("textos");
        const QString abre = "update locaisacesso set situacao = 'A', datahoraabertura = '2026-05-01 23:00:00' "
                             "where descricao = 'Cozinha'";
        QTest::newRow("an access point opens") << 4 << abre << false << "locais" << 0 << QStringList{"Cozinha", "Portão"};
        QTest::newRow("an open access point opens again")
            << 4 << "update locaisacesso set datahoraabertura = '2026-05-01 23:30:00' where descricao = 'Portão'" << false
            << "locais" << 1 << QStringList{"01/05/2026 23:30:00"};
        QTest::newRow("a call booked on a free room")
            << 3 << "update aptos set chamar = '23:00' where numero = '01'" << false << "livres" << 3 << QStringList{"23:00"};
        QTest::newRow("a cleaning restarted")
            << 3 << "update aptos set iniciofaxina = '2026-05-01 21:58:00' where numero = '03'" << false << "arrumando" << 1
            << QStringList{"01/05/2026 21:58"};
        QTest::newRow("a price") << 3 << "update precos set valor = 45.5" << false << "precos" << 1 << QStringList{"45,50"};
        QTest::newRow("this station's refresh, then undone")
            << 3 << "update aptos set chamar = '23:00' where numero = '01'" << true << "livres" << 3 << QStringList{""};
        QTest::newRow("this station's access point, then undone")
            << 4 << abre << true << "locais" << 0 << QStringList{"Portão"};
    }
    void aChangeShowsAtTheNextTick()
    {
        QFETCH(int, timer);
        QFETCH(QString, sql);
        QFETCH(bool, propria);
        QFETCH(QString, lista);
        QFETCH(int, coluna);
        QFETCH(QStringList, textos);
        FakeClock clock;
        quadro(clock.now());
        login();
        auto w = window();
        w->CalculaDiaPreco();
        tick(*w, timer);
        tick(*w, timer);
        GridQuery &q = lista == "locais" ? w->qyLocaisAcesso()
                     : lista == "livres" ? w->qyDesocupados()
                     : lista == "arrumando" ? w->qyArrumando()
                                            : w->qyPrecosDesocupados();
        if (propria) {
            Db::exec(m_dm->ConexaoBD(), sql);
            q.refresh();
            Db::rollback(m_dm->ConexaoBD());
        } else {
            Db::exec(m_db->second(), sql);
            Db::commit(m_db->second());
        }
        tick(*w, timer);
        QStringList lidos;
        for (int i = 0; i < q.count(); ++i)
            lidos << q.text(i, coluna);
        QCOMPARE(lidos, textos);
    }

    // The clock alone makes a cleaning due: the next tick ends it and shows it.
    void aCleaningThatBecomesDueEndsAtTheNextTick()
    {
        FakeClock clock;
        quadro(clock.now());
        settings("[CONFIG]\nTEMPOFAXINA=00:10:00\nfaxinaautomatica=S\n");
        login();
        auto w = window();
        w->TmFaxinaTimer();
        w->TmFaxinaTimer();
        QCOMPARE(w->qyArrumando().count(), 1);
        clock.advance(6 * 60);
        w->TmFaxinaTimer();
        QCOMPARE(w->qyArrumando().count(), 0);
        QCOMPARE(w->qyDesocupados().count(), 2);
        QCOMPARE(m_db->committed("select situacao from aptos where numero = '03'"), QStringList{"0"});
    }

    void courtesyLabelBlinks()
    {
        login();
        auto w = window();
        QCOMPARE(w->tmAPAGAR->interval(), 300);
        const bool hidden = w->ui->Label39->isHidden();
        w->tmAPAGARTimer();
        QCOMPARE(w->ui->Label39->isHidden(), !hidden);
        QCOMPARE(w->ui->Label39->text(), QString("NORMAL"));
        w->conta().CortesiaPontos = true;
        w->tmAPAGARTimer();
        QCOMPARE(w->ui->Label39->isHidden(), hidden);
        QCOMPARE(w->ui->Label39->text(), QString("CORTESIA"));
    }

    void cashGridColours_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<double>("saldo");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QColor>("cor");
        QTest::newRow("withdrawal row") << "Sangria: troco" << 10.0 << "descricao" << QColor(Qt::red);
        QTest::newRow("reinforcement row") << "Reforço: troco" << 10.0 << "login" << QColor(Qt::blue);
        QTest::newRow("withdrawal beats the entry column") << "Sangria: x" << 10.0 << "entrada" << QColor(Qt::red);
        QTest::newRow("exit column") << "Reforço: x" << 10.0 << "saida" << QColor(Qt::red);
        QTest::newRow("entry column") << "UH 01" << 10.0 << "entrada" << QColor(Qt::blue);
        QTest::newRow("other") << "UH 01" << 10.0 << "datahora" << QColor(Qt::black);
        QTest::newRow("balance zero") << "Sangria: x" << 0.0 << "saldo" << QColor(Qt::blue);
        QTest::newRow("balance negative") << "Reforço: x" << -0.01 << "saldo" << QColor(Qt::red);
    }
    void cashGridColours()
    {
        QFETCH(QString, descricao);
        QFETCH(double, saldo);
        QFETCH(QString, campo);
        QFETCH(QColor, cor);
        QCOMPARE(TfmMain::DBGrid6DrawColumnCell(descricao, saldo, campo).value<QColor>(), cor);
    }

    void pageChangeRefreshesTheListsAndTheCashBook()
    {
        login();
        auto w = window();
        w->ui->Button1->setEnabled(false);
        room("01", "0");
        Db::exec(db(), "insert into caixa (datahora, descricao, entrada, saida, saldo, login) values "
                       "('2026-05-01 22:00:00', 'Reforço: troco', 50, 0, 50, 'ANA')");
        Db::commit(db());
        w->ui->TabbedNotebook1->setCurrentWidget(w->ui->TabSheet4);
        QCOMPARE(w->qyDesocupados().count(), 1);
        QCOMPARE(w->qyCaixa.count(), 1);
        QCOMPARE(w->qyCaixa.text(0, 5), QString("R$ 50,00"));
        QCOMPARE(w->qyCaixa.data(w->qyCaixa.index(0, 2), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        QVERIFY(w->ui->Button1->isEnabled());
    }

    void courtesyPanelFollowsTheSelectedGuest_data()
    {
        QTest::addColumn<bool>("vip");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("pontos");
        QTest::addColumn<int>("guest2");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("cortesia");
        QTest::newRow("VIP off") << false << true << 5 << 8 << false << true;
        QTest::newRow("window not shown yet") << true << false << 5 << 8 << false << true;
        QTest::newRow("class without points") << true << true << 0 << 8 << false << false;
        QTest::newRow("another guest") << true << true << 5 << 8 << true << false;
        QTest::newRow("no guest") << true << true << 5 << 0 << false << false;
        QTest::newRow("the same guest") << true << true << 5 << 7 << true << true;
    }
    void courtesyPanelFollowsTheSelectedGuest()
    {
        QFETCH(bool, vip);
        QFETCH(bool, shown);
        QFETCH(int, pontos);
        QFETCH(int, guest2);
        QFETCH(bool, panel);
        QFETCH(bool, cortesia);
        settings(vip ? "[CONFIG]\nVIP=1\n" : "");
        Db::exec(db(), "update classif set pontuacaoporvisita = :p, pontuacaocortesia = 100", {{"p", pontos}});
        Db::commit(db());
        const int a = room("01", "1");
        const int b = room("02", "1");
        Db::exec(db(), "update aptos set idhospede = 7 where codigo = :c", {{"c", a}});
        Db::exec(db(), "update aptos set idhospede = :h where codigo = :c", {{"h", guest2}, {"c", b}});
        Db::commit(db());
        login();
        auto w = window();
        if (shown) {
            w->show();
            for (QTimer *t : w->timers())
                t->stop();
        } else {
            w->config().leVIP();
        }
        w->AtualizaOcupados();
        QCOMPARE(w->qyOcupados().value("numero").toString(), QString("01"));
        w->conta().CortesiaPontos = true;
        QVERIFY(w->qyOcupados().locate("numero", "02"));
        QCOMPARE(w->ui->gbCortesia->isEnabled(), panel);
        QVERIFY(!w->ui->btCortesia->isEnabled());
        QCOMPARE(w->conta().CortesiaPontos, cortesia);
    }

    void aboutBoxOpensModally()
    {
        login();
        auto w = window();
        bool seen = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<TfmSobre *>(QApplication::activeModalWidget())) {
                seen = true;
                d->reject();
            }
        });
        poll.start();
        w->Sobre1Click();
        QVERIFY(seen);
    }

    // "Relatório": the open book as it stands now, maximised at 100 %, "Página: 1" without the total.
    void cashReportShowsTheOpenBook()
    {
        const QDateTime agora(QDate(2026, 5, 4), QTime(23, 1, 7));
        cashBook(db());
        FakeClock clock(agora);
        login();
        auto w = window();
        QVERIFY(w->ui->Button7->isEnabled());
        // Written by another station after the grid was read.
        operacao::Caixa(m_db->second())
            .LancaCaixa("Reforço: troco - Autorizado por CHEFE", {}, Dinheiro::centavos(2000), {}, "BIA");
        Db::commit(m_db->second());
        Previews p;
        w->ui->Button7->click();
        QCOMPARE(p.count, 1);
        QVERIFY(p.maximised);
        QCOMPARE(p.zoom, 1.0);
        const QStringList lines = p.text.split('\n');
        for (const char *t : {"Caixa", "Abertura do caixa", "R$ 123,45", "Sangria: banco - Autorizado por CHEFE",
                              "R$ 50,00", "Reforço: troco - Autorizado por CHEFE", "Saldo final", "R$ 93,45",
                              "Página: 1"})
            QVERIFY2(lines.contains(QString::fromUtf8(t)), t);
        QVERIFY(!p.text.contains("Página: 1/"));
        QCOMPARE(w->qyCaixa.count(), 4);
    }

    void closingTheBookOffersTheReportWithTheSetting_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("encerra"); // answer to the closing question
        QTest::addColumn<int>("imprime"); // answer to the print question; -1 when it must not come
        const int sim = Dialogs::Yes, nao = Dialogs::No;
        QTest::newRow("setting 0: no question") << QByteArray() << sim << -1;
        QTest::newRow("setting 2: no question") << QByteArray("[CONFIG]\nTIPORELATORIO=2\n") << sim << -1;
        QTest::newRow("setting 1, no printout") << QByteArray("[CONFIG]\nTIPORELATORIO=1\n") << sim << nao;
        QTest::newRow("setting 1, printed") << QByteArray("[config]\ntiporelatorio=1\n") << sim << sim;
        QTest::newRow("not closing asks nothing more") << QByteArray("[CONFIG]\nTIPORELATORIO=1\n") << nao << -1;
    }
    void closingTheBookOffersTheReportWithTheSetting()
    {
        QFETCH(QByteArray, config);
        QFETCH(int, encerra);
        QFETCH(int, imprime);
        const bool fechado = encerra == Dialogs::Yes;
        m_db->truncate({"hstcaixa"});
        cashBook(db());
        settings(config);
        login();
        auto w = window();
        m_dialogs->expect("Deseja realmente finalizar o caixa? Todos os dados serão apagados!", encerra);
        if (imprime >= 0)
            m_dialogs->expect("Deseja imprimir o relatorio do caixa? !", imprime);
        if (fechado)
            m_dialogs->expect("Caixa foi finalizado com código de fechamento nº 1");
        Previews p;
        // Another station's entry while the paper is on the screen.
        p.meanwhile = [this] {
            operacao::Caixa(m_db->second()).LancaCaixa("Quarto 14", {}, Dinheiro::centavos(1000), {}, "BIA");
            Db::commit(m_db->second());
        };
        w->ui->Button8->click();
        QVERIFY_DIALOGS(*m_dialogs);
        // The printout shows the book the closing archived, every row of it.
        QCOMPARE(p.count, imprime == Dialogs::Yes ? 1 : 0);
        if (p.count) {
            QVERIFY(p.maximised && p.text.contains("Sangria: banco") && p.text.contains("R$ 73,45"));
            QSqlQuery h = Db::exec(db(), "select descricao from hstcaixa");
            while (h.next())
                QVERIFY2(p.text.contains(h.value(0).toString()), qPrintable(h.value(0).toString()));
        }
        const int depois = p.count; // the entry written while the paper was shown
        QCOMPARE(Db::scalar(db(), "select count(*) from hstcaixa").toInt(), fechado ? 3 : 0);
        QCOMPARE(Db::scalar(db(), "select count(*) from caixa").toInt(), (fechado ? 1 : 3) + depois);
    }

    void closingCommitsThenDisconnects()
    {
        login();
        auto w = window();
        Db::exec(dmDados->ConexaoBD(), "insert into feriados (dia, descricao) values ('2026-12-25', 'Natal')");
        w->Sair1Click();
        for (QTimer *t : w->timers())
            QVERIFY(!t->isActive());
        QVERIFY(!w->qyOcupados().isOpen());
        QVERIFY(!dmDados->ConexaoBD().isOpen());
        QCOMPARE(Db::scalar(m_db->second(), "select count(*) from feriados").toInt(), 1);
        Db::commit(m_db->second());
    }
};

QTEST_MAIN(TestFmMain)
#include "tst_fmmain.moc"
