#include "dados.h"
#include "database.h"
#include "deskfixture.h"
#include "doorboard.h"
#include "fakeclock.h"
#include "firetimer.h"
#include "fmaviso.h"
#include "fmhospedes.h"
#include "fmlancaobs.h"
#include "fmmain.h"
#include "fmsenha.h"
#include "fmshowdesp.h"
#include "fmvalor.h"
#include "fpesquisa.h"
#include "inifile.h"
#include "loggedin.h"
#include "modal.h"
#include "password.h"
#include "record.h"
#include "scripteddialogs.h"
#include "tcpforwarder.h"
#include "testboard.h"
#include "testdb.h"
#include "ui_fmhospedes.h"
#include "ui_fmshowdesp.h"
#include "ui_fmlancaobs.h"
#include "ui_fmmain.h"
#include "ui_fmsenha.h"
#include "ui_fmvalor.h"
#include "ui_fpai.h"
#include "ui_fpesquisa.h"

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTimer>
#include <QtTest>

using namespace operacao;

namespace {
const QString semConexao = QStringLiteral("Sem conexão com o servidor de banco de dados. A operação em andamento foi "
                                          "desfeita; o sistema volta a funcionar sozinho quando o servidor responder.");
} // namespace

class TestSemServidor;

// One handler of the main window as the operator reaches it.
struct Manejo {
    const char *nome;
    std::function<void(TfmMain &)> roda;
    // What the operator answers, set before each run; `fora`: the server is away.
    std::function<void(TestSemServidor &, bool fora)> responde = {};
    // 1: the run with the server away meets it and shows its box; 2: a timer's tick
    // meets it and the status line says so, without a box; 0: the handler does not
    // reach the server; -1: either, as what the window holds in memory decides.
    int caixa = 1;
    // What the run with the server back did.
    std::function<void(TestSemServidor &)> confere = {};
    // False: the answers cut the network themselves, once a window is open.
    bool corta = true;
    // Settings of the station besides the sweep's own.
    QByteArray config = {};
    // What the operator did before, with the server there, in both runs (a bill
    // worked out, so the bill's fields have one to work on).
    std::function<void(TestSemServidor &, TfmMain &)> prepara = {};
};

// One handler of the guest window, on the guest the window shows.
struct ManejoHospede {
    const char *nome;
    std::function<void(TfmHospedes &)> roda;
    std::function<void(TestSemServidor &, bool fora)> responde = {};
    int caixa = 1;
    std::function<void(TestSemServidor &)> confere = {};
    // What the operator does on the window before the server goes away, so the
    // handler itself is the first to meet the outage.
    std::function<void(TestSemServidor &, TfmHospedes &)> prepara = {};
};

// The front desk with its server away: every handler of the main window and of
// the guest window is tried once, behind a forwarder the test cuts (the shared
// server never stops). The program goes on, the operator sees no box but the
// lost server's own (besides the handler's own questions and answers, which ask
// nothing of the server), and the same handler works once the server answers.
//
// Not run here: "&Sair" (Sair1Click) ends the program; its close reaches the
// database only through the data module's end, which skips a closed connection
// (closingCommitsThenDisconnects in tst_fmmain covers the orderly end). The
// routines the handlers call (CalculaDiaPreco, MostraDataTela, VerificaPontuacao,
// CarregaQuartosAssociar, LimpaConta) run inside the rows that reach them; the
// fingerprint base of a VIP station (CarregaDigitais) needs the reader and is
// a unit of its own.
class TestSemServidor : public QObject, DeskFixture {
    Q_OBJECT
public:
    TestBoard *m_board = nullptr;
    std::unique_ptr<TcpForwarder> m_rede;
    const QDateTime T{QDate(2026, 5, 1), QTime(22, 0)};
    // Answers the modal window that opens (rejected when it returns false).
    std::function<bool(QDialog *)> m_janela;
    QTimer m_janelas;
    int m_livre = 0, m_ocupado = 0, m_arrumando = 0, m_produto = 0, m_prato = 0, m_hospede = 0;
    ScriptedDialogs &caixas() { return *m_dialogs; }

    void settings(const QByteArray &extra = {})
    {
        const QString ini = m_home.filePath("sistema.ini");
        QFile::remove(ini);
        m_db->writeSettings(ini);
        IniFile(ini).writeString("BANCO", "PORTA", QString::number(m_rede->port()));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::Append));
        f.write("\n" + extra);
    }
    std::unique_ptr<TfmMain> window(const QByteArray &extra = {})
    {
        settings(extra);
        m_dm = loggedIn(Login::Program::Operacao, "ANA");
        m_dm->leParametros();
        m_dm->DireitoCaixa = true;
        m_dm->DireitoFaxina = true;
        m_dm->DataHoraAtual = T;
        m_dm->IntervaloReconexao = 0;
        auto w = std::make_unique<TfmMain>();
        for (QTimer *t : w->timers())
            t->stop();
        return w;
    }
    int room(const QString &numero, int porta, const QString &situacao, int usarporta = 0,
             const QDateTime &entrada = {})
    {
        QSqlQuery q = Db::exec(m_db->db(),
                               "insert into aptos (numero, classificacao, situacao, porta, usarporta, situacaodaporta, "
                               "datahora_e, permitelimpeza) values (:n, '00001', :s, :p, :u, 'A', :e, 0)",
                               {{"n", numero}, {"s", situacao}, {"p", porta}, {"u", usarporta},
                                {"e", entrada.isValid() ? QVariant(entrada) : QVariant(QMetaType(QMetaType::QDateTime))}});
        const int codigo = q.lastInsertId().toInt();
        Db::commit(m_db->db());
        return codigo;
    }
    // As another station sees it: only what was committed.
    QVariant committed(const QString &sql, int codigo = 0)
    {
        QSqlDatabase o = m_db->second();
        Db::commit(o);
        return Db::scalar(o, sql, {{"c", codigo}});
    }
    QString situacao(int codigo)
    {
        return committed("select situacao from aptos where codigo = :c", codigo).toString();
    }
    static QString portas(const QString &inicio) { return (inicio + QString(48, 'A')).left(23) + "F" + QString(24, 'A'); }
    // A free room that does not follow its door, an occupied one with a line of
    // consumption, one in cleaning, a product, a dish, a guest and an open cash book.
    void quadro()
    {
        m_livre = room("01", 1, "0", -2);
        m_ocupado = room("02", 2, "1", 0, T.addSecs(-7200));
        m_arrumando = room("03", 3, "2");
        Db::exec(m_db->db(), "insert into consumo (numero, datahora_e, produto, descricao, quantidade, valor, operador) "
                             "values (:n, :e, 1, 'CERVEJA', 1, 15, 'ANA')",
                 {{"n", m_ocupado}, {"e", T.addSecs(-7200)}});
        Db::exec(m_db->db(), "insert into estoque (codigo, descricao, venda, quantidade) values ('001', 'CERVEJA', 15, 10)");
        m_produto = Db::scalar(m_db->db(), "select last_insert_id()").toInt();
        Db::exec(m_db->db(), "insert into pratos (descricao, valor) values ('OMELETE', 15)");
        m_prato = Db::scalar(m_db->db(), "select last_insert_id()").toInt();
        Db::exec(m_db->db(), "insert into hospedes (nome) values ('FULANO DE TAL')");
        m_hospede = Db::scalar(m_db->db(), "select last_insert_id()").toInt();
        Db::exec(m_db->db(), "insert into caixa (datahora, descricao, entrada, saida, saldo, login) values "
                             "(:t, 'Abertura do caixa', 0, 0, 0, 'ANA')", {{"t", T}});
        Db::commit(m_db->db());
    }
    // The access-point sensors' line, so the access-point timer reads the server.
    void sensores()
    {
        QFile f(m_home.filePath("logm.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("AAAA\n");
    }
    // The supervisor's password, typed and confirmed.
    static void senha(QDialog *d)
    {
        auto *s = static_cast<TfmSenha *>(d);
        s->ui->edSenha->setText(Password::initialAdministrator());
        s->ui->OKBtn->click();
    }

    // The guest window opens on the guest with the server there; then the server
    // goes away (`fora`) and `fecha` closes it.
    static void fechaHospedes(TestSemServidor &t, bool fora, void (TfmHospedes::*fecha)())
    {
        t.m_janela = [&t, fora, fecha](QDialog *d) {
            auto *h = qobject_cast<TfmHospedes *>(d);
            if (!h)
                return false;
            executaUnidade([&] { h->tbHospede->open(t.m_hospede); });
            if (fora)
                t.m_rede->cut();
            (h->*fecha)();
            return true;
        };
    }
    // The run with the server away showed no box but the lost server's, and that
    // one as the row says.
    void confereFora(int caixa)
    {
        if (caixa == -1 && m_dialogs->unexpected == QStringList{semConexao})
            m_dialogs->unexpected.clear();
        QVERIFY_DIALOGS(*m_dialogs);
        if (caixa >= 0)
            QCOMPARE(m_dm->servidorAusente(), caixa >= 1);
    }
    // A cut drops the open connection; a run that did not reach the server left
    // the loss for the next unit, which says it once.
    // `reconecta`: the server is back and the data module opens a new connection.
    void notaPerda(bool reconecta = true)
    {
        if (!m_dm->servidorAusente()) {
            ScriptedDialogs d;
            executaUnidade([] { Db::exec(dmDados->ConexaoBD(), "select 1"); });
            QVERIFY2(d.unexpected.isEmpty() || d.unexpected == QStringList{semConexao}, qPrintable(d.report()));
        }
        if (reconecta)
            QVERIFY(m_dm->reconecta());
    }
    QList<Manejo> manejos();
    QList<ManejoHospede> manejosHospedes();

private slots:
    void initTestCase()
    {
        openStation("semservidor");
        m_rede = std::make_unique<TcpForwarder>(TestDb::server().host, quint16(TestDb::server().port));
        m_janelas.setInterval(20);
        connect(&m_janelas, &QTimer::timeout, this, [this] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // A copy: an answer may put another in place while it runs.
            const auto janela = m_janela;
            if (d && modalReady(d) && !(janela && janela(d)))
                d->reject();
        });
    }
    void cleanupTestCase() { m_rede.reset(); }
    void init()
    {
        m_rede->restore();
        startTest({"aptos", "classif", "anormal", "consumo", "caixa", "hstcaixa", "estoque", "pratos", "hospedes",
                   "logsistema", "movaptos", "tconsumo", "impressao"});
        m_clock = std::make_unique<FakeClock>(T);
        auto b = std::make_unique<TestBoard>();
        m_board = b.get();
        m_board->doors = portas("");
        Doors::setBoard(std::move(b));
        m_janela = nullptr;
        m_janelas.start();
    }
    void cleanup()
    {
        m_janelas.stop();
        m_janela = nullptr;
        m_rede->restore();
        endTest();
    }

    // Whichever timer's tick meets the outage first, no timer stops behind it: the tick
    // says so on the status line (a box, if one came, is left open here, as an operator
    // away from the desk leaves it), every timer goes on firing, and a door closed during
    // the outage is read within two door-poll periods of the server's return.
    void everyTimerGoesOnWhenItsTickMeetsTheOutage_data()
    {
        QTest::addColumn<QString>("primeiro");
        for (const char *t : {"tDataHora", "Timer1", "Timer2", "Timer4", "Timer6", "TmFaxina", "tmencerraconta"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void everyTimerGoesOnWhenItsTickMeetsTheOutage()
    {
        QFETCH(QString, primeiro);
        const int codigo = room("101", 1, "0");
        sensores();
        auto w = window("[CONFIG]\nALERTA=1\n");
        QHash<QString, int> disparos;
        QTimer *alvo = nullptr;
        for (QTimer *t : w->timers()) {
            connect(t, &QTimer::timeout, this, [&disparos, t] { ++disparos[t->objectName()]; });
            if (t->objectName() == primeiro)
                alvo = t;
        }
        QVERIFY(alvo);
        // Every timer at a quarter of its period, the closing reminders' 50 s at 750 ms:
        // the same ticks in their order, a quarter of the wait.
        for (QTimer *t : w->timers())
            t->setInterval(qMax(100, t->interval() / 4));
        w->tmencerraconta->setInterval(750);

        m_rede->cut();
        m_board->doors = portas("F");
        bool seguiu = false;
        const auto segue = [&] {
            seguiu = true;
            QVERIFY(m_dm->servidorAusente());
            QVERIFY(!w->ui->lbServidor->isHidden());
            // Timer3 only enables "Confirma" again after a check-in.
            for (QTimer *t : w->timers())
                if (t != w->Timer3 && !t->isActive())
                    t->start();
            // The door poll has met the outage and written nothing.
            const int portas = disparos.value(QStringLiteral("Timer1"));
            QTRY_VERIFY_WITH_TIMEOUT(disparos.value(QStringLiteral("Timer1")) > portas, 10000);
            QCOMPARE(situacao(codigo), QStringLiteral("0"));
            disparos.clear();
            m_rede->restore();
            QTRY_VERIFY_WITH_TIMEOUT(situacao(codigo) == QLatin1String("1"), 12000);
            const auto todos = [&] {
                for (QTimer *t : w->timers())
                    if (t != w->Timer3 && disparos.value(t->objectName()) == 0)
                        return false;
                return true;
            };
            QTRY_VERIFY2_WITH_TIMEOUT(todos(), qPrintable(QStringLiteral("fired since the return: %1")
                                                               .arg(QDebug::toString(disparos))),
                                      20000);
            QVERIFY(!m_dm->servidorAusente());
            QVERIFY(w->ui->lbServidor->isHidden());
        };
        m_dialogs->when = semConexao;
        m_dialogs->meanwhile = segue;
        // Only this timer runs until its tick has met the outage. It keeps its interval
        // (a new one would start it afresh, as no desk does).
        alvo->start();
        QTRY_VERIFY_WITH_TIMEOUT(seguiu || m_dm->servidorAusente(), 15000);
        if (!seguiu)
            segue();
        // A box that waited while the timers went on is allowed; nothing else is.
        if (m_dialogs->unexpected == QStringList{semConexao})
            m_dialogs->unexpected.clear();
        QVERIFY_DIALOGS(*m_dialogs);
    }

    // A tick that fails for another reason (here a table gone) shows its box once its
    // tick has returned: the timer goes on firing while the box waits, without a box
    // per tick, and works again once the box is answered and the table is back.
    void aTickFailureShowsOneBoxAfterItsTick()
    {
        sensores();
        auto w = window();
        int disparos = 0;
        connect(w->Timer6, &QTimer::timeout, this, [&disparos] { ++disparos; });
        Db::exec(m_db->db(), "rename table locaisacesso to locaisacesso_fora");
        bool esperou = false;
        const auto devolve = [this] { Db::exec(m_db->db(), "rename table locaisacesso_fora to locaisacesso"); };
        const auto volta = qScopeGuard([&] {
            if (!esperou)
                devolve();
        });
        const QString falta = QStringLiteral("Table '%1.locaisacesso' doesn't exist").arg(m_db->db().databaseName());
        m_dialogs->expect(falta);
        m_dialogs->when = falta;
        m_dialogs->meanwhile = [&] {
            // The box is open: the timer goes on, skipping its work.
            const int antes = disparos;
            QTRY_VERIFY(disparos >= antes + 3);
            devolve();
            esperou = true;
        };
        w->Timer6->start(100);
        QTRY_VERIFY(esperou);
        m_dialogs->meanwhile = nullptr;
        QTest::qWait(300);
        QVERIFY_DIALOGS(*m_dialogs);
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY(!m_dm->servidorAusente());
        w->Timer6->stop();
    }

    // One table gone, read by two timers: one fault, one box. The other timer's tick
    // waits for that box instead of opening a second one inside it.
    void aTableGoneForTwoTicksIsOneBox()
    {
        auto w = window();
        Db::exec(m_db->db(), "rename table aptos to aptos_fora");
        bool devolvida = false;
        const auto devolve = [&] {
            if (!std::exchange(devolvida, true))
                Db::exec(m_db->db(), "rename table aptos_fora to aptos");
        };
        const auto volta = qScopeGuard(devolve);
        QHash<QTimer *, int> disparos;
        for (QTimer *t : {w->Timer4, w->TmFaxina})
            connect(t, &QTimer::timeout, this, [&disparos, t] { ++disparos[t]; });
        const QString falta = QStringLiteral("Table '%1.aptos' doesn't exist").arg(m_db->db().databaseName());
        m_dialogs->expect(falta);
        m_dialogs->when = falta;
        bool aberta = false;
        m_dialogs->meanwhile = [&] {
            if (std::exchange(aberta, true))
                return;
            // Both timers fire while the box is open.
            const auto antes = disparos;
            QTRY_VERIFY(disparos[w->Timer4] >= antes[w->Timer4] + 3 && disparos[w->TmFaxina] >= antes[w->TmFaxina] + 3);
            devolve();
        };
        w->Timer4->start(100);
        w->TmFaxina->start(130);
        QTRY_VERIFY(devolvida);
        // Answered, with the table back: the timers work again, and no box follows.
        const auto depois = disparos;
        QTRY_VERIFY(disparos[w->Timer4] >= depois[w->Timer4] + 3 && disparos[w->TmFaxina] >= depois[w->TmFaxina] + 3);
        w->Timer4->stop();
        w->TmFaxina->stop();
        m_dialogs->meanwhile = nullptr;
        QVERIFY_DIALOGS(*m_dialogs);
        QCOMPARE(m_dialogs->shown.size(), 1);
    }

    // The wake-up alarm opens inside Timer2's tick and waits for the operator; the
    // server goes meanwhile. "Chamar daqui 5 minutos" is the operator's action: its
    // failure is said once, as a snooze kept, and the snooze is booked when the server
    // answers again (once, should its lost COMMIT have been made), so the call rings
    // again instead of staying raised for good.
    void aSnoozeTheServerMissedIsSaidAndRingsAgain_data()
    {
        QTest::addColumn<bool>("semResposta"); // the snooze's COMMIT reaches the server, its answer lost
        QTest::newRow("server gone") << false;
        QTest::newRow("COMMIT without answer") << true;
    }
    void aSnoozeTheServerMissedIsSaidAndRingsAgain()
    {
        QFETCH(bool, semResposta);
        const int codigo = room("101", 1, "1", 0, T.addSecs(-3600));
        Db::exec(m_db->db(), "update aptos set chamar = '2026/05/01 22:00' where codigo = :c", {{"c", codigo}});
        Db::commit(m_db->db());
        auto w = window("[CONFIG]\nDESP=1\n");
        QStringList pedidos;
        m_janela = [&](QDialog *d) {
            auto *a = qobject_cast<TfmShowDesp *>(d);
            if (!a)
                return false;
            pedidos << a->ui->Label6->text();
            if (pedidos.size() == 1) {
                if (semResposta)
                    m_rede->cutAtCommit();
                else
                    m_rede->cut();
                a->ui->BitBtn2->click();
            } else {
                a->ui->BitBtn1->click();
            }
            return true;
        };
        m_dialogs->expect(ModuloDados::TextoAdiamentoGuardado);
        // Timer2's sixth tick runs the pass; here every tick is quick.
        w->Timer2->setInterval(50);
        w->ContadorTimer2 = 5;
        w->Timer2->start();
        QTRY_COMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(pedidos, QStringList{"2026/05/01 22:00"});
        QCOMPARE(committed("select chamar from aptos where codigo = :c", codigo).toString(),
                 semResposta ? "2026/05/01 22:05" : "*2026/05/01 22:00");
        // The server answers again; the door poll has moved the desk's time on.
        m_rede->restore();
        m_dm->DataHoraAtual = T.addSecs(300);
        QTRY_COMPARE_WITH_TIMEOUT(pedidos.size(), 2, 10000);
        QCOMPARE(pedidos[1], "2026/05/01 22:05");
        QTRY_COMPARE(committed("select chamar from aptos where codigo = :c", codigo).toString(), "*2026/05/01 22:05");
        w->Timer2->stop();
        QVERIFY(w->ui->lbServidor->isHidden());
        QVERIFY_DIALOGS(*m_dialogs);
    }

    // The closing reminder of a tick, answered with the server gone: its log line is
    // the operator's action, and its failure says so once.
    void aReminderAnsweredWithTheServerGoneSaysSo()
    {
        const int codigo = room("101", 1, "1", 0, T.addSecs(-3600));
        Db::exec(m_db->db(), "update aptos set datahora_s = :s where codigo = :c", {{"s", T.addSecs(-60)}, {"c", codigo}});
        Db::commit(m_db->db());
        auto w = window("[CONFIG]\nALERTA=1\n");
        int lembretes = 0;
        m_janela = [&](QDialog *d) {
            auto *a = qobject_cast<Tfmaviso *>(d);
            if (!a)
                return false;
            ++lembretes;
            m_rede->cut();
            a->accept();
            return true;
        };
        m_dialogs->expect(semConexao);
        fireOnce(w->tmencerraconta);
        QCOMPARE(lembretes, 1);
        QVERIFY_DIALOGS(*m_dialogs);
        QCOMPARE(committed("select count(*) from anormal").toInt(), 0);
    }

    void mainWindowHandlers_data()
    {
        QTest::addColumn<int>("i");
        const QList<Manejo> m = manejos();
        for (int i = 0; i < m.size(); ++i)
            QTest::newRow(m[i].nome) << i;
    }
    void mainWindowHandlers()
    {
        QFETCH(int, i);
        const Manejo m = manejos()[i];
        quadro();
        auto w = window("[CONFIG]\nALERTA=1\nMostraPergMonitorExterno=0\nIMPRIMEEM=C:\\nota.txt\n" + m.config);
        w->PastaProgramas = m_home.path();
        w->imprimeTicket = [](TfmRelTicketq &) {};
        w->qyOcupados().setCurrent(0);
        w->qyDesocupados().setCurrent(0);
        w->qyArrumando().setCurrent(0);
        w->qyConsumo().setCurrent(0);

        if (m.prepara)
            m.prepara(*this, *w);
        if (m.corta)
            m_rede->cut();
        if (m.responde)
            m.responde(*this, true);
        if (m.caixa == 1)
            m_dialogs->expect(semConexao);
        m.roda(*w);
        confereFora(m.caixa);
        if (m.caixa == 2)
            QVERIFY(!w->ui->lbServidor->isHidden());

        m_rede->restore();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_janela = nullptr;
        if (m.prepara) {
            notaPerda();
            m.prepara(*this, *w);
        }
        if (m.responde)
            m.responde(*this, false);
        m.roda(*w);
        QVERIFY_DIALOGS(*m_dialogs);
        QVERIFY(!m_dm->servidorAusente());
        if (m.confere)
            m.confere(*this);
    }

    void guestWindowHandlers_data()
    {
        QTest::addColumn<int>("i");
        const QList<ManejoHospede> m = manejosHospedes();
        for (int i = 0; i < m.size(); ++i)
            QTest::newRow(m[i].nome) << i;
    }
    // The guest window as the front desk opens it ("&Hóspede"): opened with the
    // server there, then the handler runs with the server away and again once it
    // is back; the window closes with the server there.
    void guestWindowHandlers()
    {
        QFETCH(int, i);
        const ManejoHospede m = manejosHospedes()[i];
        quadro();
        auto w = window();
        bool aberta = false;
        m_janela = [&](QDialog *d) {
            auto *h = qobject_cast<TfmHospedes *>(d);
            if (!h || aberta)
                return h != nullptr;
            aberta = true;
            // Out of the watch's own tick, so the watch answers the windows the handler opens.
            QTimer::singleShot(0, h, [this, h, &m] {
                const auto fecha = qScopeGuard([&] {
                    m_rede->restore();
                    m_janela = nullptr;
                    h->close();
                });
                // The guest window stays open whatever the answers do.
                auto responde = [&](bool fora) {
                    m_janela = nullptr;
                    if (m.responde)
                        m.responde(*this, fora);
                    m_janela = [h, r = m_janela](QDialog *d) { return d == h || (r && r(d)); };
                };
                QVERIFY(executaUnidade([&] { h->tbHospede->open(m_hospede); }));
                h->ListaDigitais();
                if (m.prepara)
                    m.prepara(*this, *h);
                m_rede->cut();
                responde(true);
                if (m.caixa == 1)
                    m_dialogs->expect(semConexao);
                m.roda(*h);
                confereFora(m.caixa);
                m_rede->restore();
                m_dialogs = std::make_unique<ScriptedDialogs>();
                notaPerda();
                responde(false);
                m.roda(*h);
                QVERIFY_DIALOGS(*m_dialogs);
                QVERIFY(!m_dm->servidorAusente());
                if (m.confere)
                    m.confere(*this);
            });
            return true;
        };
        w->BitBtn3Click();
        QVERIFY(aberta);
        QVERIFY_DIALOGS(*m_dialogs);
        QVERIFY(!m_dm->servidorAusente());
    }
};

QList<Manejo> TestSemServidor::manejos()
{
    using T = TestSemServidor;
    // The occupied room's bill worked out ("&Fechar Conta"), with the server there.
    static const auto contaFeita = [](T &, TfmMain &w) {
        {
            // Its questions (a new exit time, the guest's discount) answered No.
            ScriptedDialogs perguntas;
            w.qyOcupados().setCurrent(0);
            w.buFecharcontaClick();
        }
        QVERIFY(w.ui->buSair->isEnabled());
    };
    auto rejeita = [](T &t, bool) { t.m_janela = nullptr; };
    // A cash entry: the supervisor's password once, then its question (answered No);
    // with the server away the password check meets it and the entry is refused.
    auto comSenha = [](const QString &pergunta) {
        return [pergunta](T &t, bool fora) {
            auto vezes = std::make_shared<int>(0);
            t.m_janela = [fora, vezes](QDialog *d) {
                if (!qobject_cast<TfmSenha *>(d) || (fora && ++*vezes > 1))
                    return false;
                senha(d);
                return true;
            };
            if (fora)
                t.caixas().expect(semConexao).expect("Operação não permitida!");
            else
                t.caixas().expect(pergunta, Dialogs::No);
        };
    };
    return {
        // Timers' ticks.
        {"tDataHora tick", [](TfmMain &w) { fireOnce(w.tDataHora); }, {}, 2},
        {"Timer1 door poll", [](TfmMain &w) { fireOnce(w.Timer1); }, {}, 2},
        {"Timer2 monitor and commit", [](TfmMain &w) { fireOnce(w.Timer2); }, {}, 2},
        {"Timer3 Confirma again", [](TfmMain &w) { fireOnce(w.Timer3); }, {}, 0},
        {"Timer4 board", [](TfmMain &w) { fireOnce(w.Timer4); }, {}, 2},
        {"Timer6 access points", [](TfmMain &w) { fireOnce(w.Timer6); },
         [](T &t, bool) { t.sensores(); }, 2},
        {"TmFaxina cleaning", [](TfmMain &w) { fireOnce(w.TmFaxina); }, {}, 2},
        {"tmencerraconta reminders", [](TfmMain &w) { fireOnce(w.tmencerraconta); }, {}, 2},
        {"tmAPAGAR blink", [](TfmMain &w) { fireOnce(w.tmAPAGAR); }, {}, 0},
        // The window's life.
        {"FormCreate", [](TfmMain &) {
             TfmMain outra;
             for (QTimer *t : outra.timers())
                 t->stop();
         }},
        {"FormShow", [](TfmMain &w) { w.FormShow(); }, {},
         1, [](T &t) { QCOMPARE(t.committed("select count(*) from anormal where codigo = '001'").toInt(), 1); }},
        // Menus.
        {"Administração", [](TfmMain &w) { w.Operao1Click(); },
         [](T &t, bool) { t.caixas().expect("Módulo não disponível!"); }, 0},
        // The about box reads nothing of the server.
        {"Sobre", [](TfmMain &w) { w.Sobre1Click(); }, rejeita, 0},
        // Keys.
        {"Ctrl+Shift+F2", [](TfmMain &w) { w.FormKeyDown(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier); },
         [](T &t, bool fora) {
             if (!fora)
                 t.caixas().expect("Quartos bloqueados");
         }},
        {"F9 operator switch", [](TfmMain &w) { w.FormKeyDown(Qt::Key_F9, Qt::NoModifier); },
         [](T &t, bool fora) {
             // The desk stays locked until a password is checked: with the server
             // away the window waits; it takes the password once the server is back.
             auto vezes = std::make_shared<int>(0);
             t.m_janela = [&t, fora, vezes](QDialog *d) {
                 if (!qobject_cast<TfmSenha *>(d))
                     return false;
                 if (fora && ++*vezes == 2)
                     t.m_rede->restore();
                 senha(d);
                 return true;
             };
             if (fora)
                 t.caixas().expect(semConexao);
         }, -1, [](T &) { QCOMPARE(dmDados->NomeOperador, QStringLiteral("ADMINISTRADOR")); }},
        // Board.
        // With the association on, the selection lists the rooms to associate.
        {"occupied selection", [](TfmMain &w) { w.dsqyOcupadosDataChange(); }, {}, 1, {}, true, "obshosp=1\n"},
        {"page change", [](TfmMain &w) { w.ui->TabbedNotebook1->setCurrentIndex(1); w.ui->TabbedNotebook1->setCurrentIndex(0); }},
        {"Confirma", [](TfmMain &w) { w.Button1Click(); }, {}, 1,
         [](T &t) { QCOMPARE(t.situacao(t.m_livre), QStringLiteral("1")); }},
        {"Transferir (free list double click)", [](TfmMain &w) { w.DBGrid1DblClick(); },
         [](T &t, bool fora) {
             if (!fora)
                 t.caixas().expect("Transfeir UH 02 para 01 ?", Dialogs::Cancel);
         }},
        {"Cancelar (occupied list double click)", [](TfmMain &w) { w.DBGrid3DblClick(); },
         [](T &t, bool fora) {
             if (!fora)
                 t.caixas().expectPrefix("");
         }},
        {"cleaning list double click", [](TfmMain &w) { w.dbgArrumandoDblClick(); }, {}, 1,
         [](T &t) { QCOMPARE(t.situacao(t.m_arrumando), QStringLiteral("0")); }},
        {"Limpeza do quarto", [](TfmMain &w) { w.Limpezadoquarto1Click(); },
         [](T &t, bool fora) {
             if (!fora)
                 t.caixas().expectPrefix("");
         }},
        {"Despertar 1 (menu and Despertar)", [](TfmMain &w) { w.Despertar1Click(); }, rejeita},
        {"Despertar 2", [](TfmMain &w) { w.Despertador21Click(); }, rejeita},
        {"Despertar (free room)", [](TfmMain &w) { w.Despertar2Click(); }, rejeita},
        {"Ticket (occupied list)", [](TfmMain &w) { w.Ticket2Click(); }},
        {"Ticket (free list)", [](TfmMain &w) { w.Ticket1Click(); }},
        {"Faxina", [](TfmMain &w) { w.Faxina1Click(); }},
        {"free list menu", [](TfmMain &w) { w.PopupMenu2Popup(); }, {}, 0},
        {"Observação de hospedagem", [](TfmMain &w) { w.Observaodehospedagem1Click(); }, rejeita},
        {"Associar quarto", [](TfmMain &w) { w.button6Click(); },
         [](T &t, bool fora) {
             if (!fora)
                 t.caixas().expect("Quartos associados!");
         }},
        {"Desassociar quarto", [](TfmMain &w) { w.Desassociarquarto1Click(); },
         [](T &t, bool fora) {
             if (!fora)
                 t.caixas().expect("Quartos desassociados!");
         }},
        {"Adiantamento", [](TfmMain &w) { w.Adiantamento1Click(); },
         [](T &t, bool fora) {
             t.m_janela = [](QDialog *d) {
                 auto *v = qobject_cast<TfmValor *>(d);
                 if (!v)
                     return false;
                 v->ui->Edit2->setText("10,00");
                 v->ui->Button1->click();
                 return true;
             };
             if (!fora)
                 t.caixas().expect("Lançamento feito!");
         }},
        {"Hóspede", [](TfmMain &w) { w.BitBtn3Click(); }, rejeita},
        // The guest window's buttons that close it, the server going away while it is open.
        {"guest window: Fechar", [](TfmMain &w) { w.BitBtn3Click(); },
         [](T &t, bool fora) { fechaHospedes(t, fora, &TfmHospedes::ActSairExecute); }, 1,
         [](T &t) {
             QCOMPARE(t.committed("select count(*) from logsistema where mensagem = 'Fechamento do formulário'").toInt(), 1);
         }, false},
        {"guest window: UH Desoc.", [](TfmMain &w) { w.BitBtn3Click(); },
         [](T &t, bool fora) { fechaHospedes(t, fora, &TfmHospedes::actSelecionaExecute); }, 1,
         [](T &t) {
             QCOMPARE(t.committed("select idhospede from aptos where codigo = :c", t.m_livre).toInt(),
                      t.m_hospede);
         }, false},
        {"guest window: UH Ocup.", [](TfmMain &w) { w.BitBtn3Click(); },
         [](T &t, bool fora) { fechaHospedes(t, fora, &TfmHospedes::actSeleciona1Execute); }, 1,
         [](T &t) {
             QCOMPARE(t.committed("select idhospede from aptos where codigo = :c", t.m_ocupado).toInt(),
                      t.m_hospede);
         }, false},
        // Consumption.
        {"product list", [](TfmMain &w) { w.Button2Click(); }, rejeita},
        {"dish list", [](TfmMain &w) { w.Button4Click(); }, rejeita},
        {"post a product", [](TfmMain &w) {
             w.ui->edDescricao->setText("CERVEJA");
             w.ui->edQtd->setText("1");
             w.CodigoProduto = 0;
             w.PrecoProduto = Dinheiro::centavos(1500);
             w.Button3Click();
         }},
        {"post a dish", [](TfmMain &w) {
             w.ui->Edit2->setText("OMELETE");
             w.ui->Edit3->setText("1");
             w.PrecoPrato = Dinheiro::centavos(1500);
             w.Button5Click();
         }},
        {"consumption line: Cancelar", [](TfmMain &w) { w.DBGrid5DblClick(); },
         [](T &t, bool fora) {
             // The lines are counted first: with the server away nothing is asked.
             if (fora)
                 return;
             t.caixas().expect("Confirma exclusão ?", Dialogs::Yes);
             t.m_janela = [](QDialog *d) {
                 auto *o = qobject_cast<TfmLancaOBS *>(d);
                 if (!o)
                     return false;
                 o->ui->Memo1->setPlainText("Lançado errado");
                 o->ui->BitBtn1->click();
                 return true;
             };
         }},
        {"consumption line: Transferir para outra UH", [](TfmMain &w) { w.TransferirparaoutraUHJ1Click(); }, rejeita},
        // Bill.
        {"Fechar Conta", [](TfmMain &w) { w.buFecharcontaClick(); }},
        {"Encerrar Conta", [](TfmMain &w) {
             w.pagamentoDblClick(Conta::Pagamento::Dinheiro);
             w.buSairClick();
         }, {}, 1,
         [](T &t) { QCOMPARE(t.situacao(t.m_ocupado), QStringLiteral("2")); }, true, {}, contaFeita},
        {"Recibo", [](TfmMain &w) { w.buImprecClick(); }, rejeita, -1},
        {"Cortesia", [](TfmMain &w) { w.btCortesiaClick(); }, {}, 0},
        {"Só Consumo", [](TfmMain &w) { w.ui->rbSoConsumo->click(); }, {}, -1},
        // The bill's fields work on the bill in memory and read nothing of the server.
        {"discount exit", [](TfmMain &w) {
             w.ui->edPercDesc->setText("10");
             w.edPercDescExit();
         }, {}, 0, {}, true, {}, contaFeita},
        {"consumption amount exit", [](TfmMain &w) {
             w.ui->Edit1->setText("5");
             w.Edit1Exit();
         }, {}, 0, {}, true, {}, contaFeita},
        {"cash double click", [](TfmMain &w) { w.pagamentoDblClick(Conta::Pagamento::Dinheiro); }, {}, 0,
         {}, true, {}, contaFeita},
        {"cheque exit", [](TfmMain &w) {
             w.ui->edCheque->setText("10,00");
             w.pagamentoExit(Conta::Pagamento::Cheque);
         }, {}, 0, {}, true, {}, contaFeita},
        // The guest's credit is read from the server.
        {"credit double click", [](TfmMain &w) { w.edFiadoDblClick(); }, {}, 1, {}, true, {},
         [](T &t, TfmMain &w) {
             Db::exec(t.m_db->db(), "update hospedes set saldo = 20 where idhospede = :h", {{"h", t.m_hospede}});
             Db::exec(t.m_db->db(), "update aptos set idhospede = :h where codigo = :c",
                      {{"h", t.m_hospede}, {"c", t.m_ocupado}});
             Db::commit(t.m_db->db());
             contaFeita(t, w);
         }},
        {"advance exit", [](TfmMain &w) {
             w.ui->edDinheiro->clear();
             w.edAdiantamentoExit();
         }, {}, 0, {}, true, {}, contaFeita},
        // Cash book.
        {"Relatório", [](TfmMain &w) { w.Button7Click(); }, rejeita},
        {"Encerrar caixa", [](TfmMain &w) { w.Button8Click(); },
         [](T &t, bool fora) {
             t.caixas().expect("Deseja realmente finalizar o caixa? Todos os dados serão apagados!", Dialogs::Yes);
             if (!fora)
                 t.caixas().expect("Caixa foi finalizado com código de fechamento nº 1");
         }, 1, [](T &t) { QCOMPARE(t.committed("select count(*) from hstcaixa").toInt(), 1); }},
        {"Sangria", [](TfmMain &w) { w.Button9Click(); }, comSenha("Deseja fazer uma SANGRIA no caixa?"), -1},
        {"Reforço", [](TfmMain &w) { w.Button10Click(); }, comSenha("Deseja fazer um REFORÇO no caixa?"), -1},
    };
}

QList<ManejoHospede> TestSemServidor::manejosHospedes()
{
    using T = TestSemServidor;
    // A new guest typed, not saved yet.
    static const auto novo = [](TfmHospedes &h) {
        h.ActIncluirExecute();
        h.form->DBEdit1->setText("CICLANO");
    };
    // The search confirms its first row once the server is back. With the server away
    // the loss is met first, and the handler must not open the search at all.
    static const auto buscaBeta = [](T &t, bool fora) {
        if (fora) {
            // The loss is met first by a tick, which says it on the status line only.
            QVERIFY(!executaTique(nullptr, [] { Db::exec(dmDados->ConexaoBD(), "select 1"); }, {}));
            QVERIFY(t.m_dm->servidorAusente());
            t.m_janela = [](QDialog *d) {
                if (qobject_cast<TfPesquisa *>(d))
                    QTest::qFail("the search opened while the server was away", __FILE__, __LINE__);
                return false;
            };
            return;
        }
        t.m_janela = [](QDialog *d) {
            auto *p = qobject_cast<TfPesquisa *>(d);
            if (!p)
                return false;
            p->confirma();
            return true;
        };
    };
    return {
        {"Incluir", [](TfmHospedes &h) {
             h.ActIncluirExecute();
             h.ActCancelarExecute();
         }, {}, -1},
        {"Alterar and Cancelar", [](TfmHospedes &h) {
             h.ActAlterarExecute();
             h.ActCancelarExecute();
         }, {}, 0},
        {"Gravar", [](TfmHospedes &h) {
             if (h.tbHospede->state() != Record::Insert)
                 novo(h);
             if (!h.ActGravarExecute())
                 h.ActCancelarExecute();
         }, {}, 1, [](T &t) {
             QCOMPARE(t.committed("select count(*) from hospedes where nome = 'CICLANO'").toInt(), 1);
         }, [](T &, TfmHospedes &h) { novo(h); }},
        // With the server known away the search window does not open: the search and
        // the guest it chooses are one unit, which says so instead.
        {"Localizar (F3)", [](TfmHospedes &h) { h.ActLocalizarExecute(); }, buscaBeta, 1,
         [](T &) { QCOMPARE(dmDados->ResultadoPesquisa[0].toString(), QStringLiteral("FULANO DE TAL")); }},
        {"Enter in the search edit", [](TfmHospedes &h) {
             h.ui->edPesquisa->setText("FULANO");
             h.edPesquisaEnter();
         }, buscaBeta, 1, [](T &) { QCOMPARE(dmDados->ResultadoPesquisa[0].toString(), QStringLiteral("FULANO DE TAL")); }},
        {"Excluir", [](TfmHospedes &h) { h.ActExcluirExecute(); },
         [](T &t, bool fora) {
             // Asked first; with the server back the answer is No.
             t.caixas().expect("Confirma a exclusão do registro?", fora ? Dialogs::Yes : Dialogs::No);
         }},
        {"fingers page", [](TfmHospedes &h) { h.form->PageControl1->setCurrentIndex(1); h.form->PageControl1->setCurrentIndex(0); }, {}, -1},
        {"Digitais", [](TfmHospedes &h) { h.btDigitaisClick(); }, {}, -1},
        {"delete a finger", [](TfmHospedes &h) {
             // The list a failed reading left empty is read again, as the operator's next look does.
             if (h.form->ListView1->selectedItems().isEmpty()) {
                 h.ListaDigitais();
                 if (h.form->ListView1->count() > 0)
                     h.form->ListView1->item(0)->setSelected(true);
             }
             h.Excluir1Click();
         },
         [](T &t, bool) { t.caixas().expect("Deseja realmente excluir esta digital?", Dialogs::Yes); }, 1,
         [](T &t) { QCOMPARE(t.committed("select count(*) from digital").toInt(), 0); },
         [](T &t, TfmHospedes &h) {
             // A finger of the guest, chosen in the list.
             Db::exec(t.m_db->db(), "insert into digital (idhospede, dedo, imagemdigital, digital) values (:h, 2, '', 'x')",
                      {{"h", t.m_hospede}});
             Db::commit(t.m_db->db());
             h.ListaDigitais();
             QCOMPARE(h.form->ListView1->count(), 1);
             h.form->ListView1->item(0)->setSelected(true);
         }},
    };
}

QTEST_MAIN(TestSemServidor)
#include "tst_semservidor.moc"
