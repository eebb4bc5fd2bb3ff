#include "caixa.h"
#include "dados.h"
#include "database.h"
#include "deskfixture.h"
#include "fakeclock.h"
#include "firetimer.h"
#include "fmdescricaopreco.h"
#include "fmmain.h"
#include "fmsenha.h"
#include "fmvalor.h"
#include "gridtext.h"
#include "inifile.h"
#include "loggedin.h"
#include "modal.h"
#include "password.h"
#include "scripteddialogs.h"
#include "tcpforwarder.h"
#include "testdb.h"
#include "ui_fmdescricaopreco.h"
#include "ui_fmmain.h"
#include "ui_fmsenha.h"
#include "ui_fmvalor.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QFocusEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace operacao;

namespace {
const QDateTime agora(QDate(2026, 5, 4), QTime(16, 0, 5));
const QString recusado = "Operador não autorizado para acessar o módulo operação!";

void digita(TfmSenha *s, const QString &senha)
{
    s->ui->edSenha->setText(senha);
    s->ui->OKBtn->click();
}
} // namespace

// The page "Caixa" and the cash entries outside a closing, driven through the
// front desk's window: withdrawal and reinforcement under a supervisor's password,
// the advance of a room, and the operator switch (F9).
class TestCaixa : public QObject, DeskFixture {
    Q_OBJECT
    QSqlDatabase db() { return m_db->db(); }
    int scalar(const QString &sql) { return Db::scalar(db(), sql).toInt(); }
    QString texto(const QString &sql) { return Db::scalar(db(), sql).toString(); }

    // The window of a desk where ANA, who keeps the cash book, is logged in.
    std::unique_ptr<TfmMain> window(bool caixa = true)
    {
        m_dm = loggedIn(Login::Program::Operacao, "ANA");
        m_dm->leParametros();
        m_dm->DireitoCaixa = caixa;
        m_dm->DireitoFaxina = true;
        m_dm->TabelaPrecos = "03";
        m_dm->DataHoraAtual = agora;
        auto w = std::make_unique<TfmMain>();
        for (QTimer *t : w->timers())
            t->stop();
        return w;
    }
    void lanca(double entrada)
    {
        Caixa(db()).LancaCaixa("Abertura do caixa", {}, Dinheiro::fromReais(entrada), {}, "ANA");
        Db::commit(db());
    }
    int room(const QString &numero, double adiantamento = 0)
    {
        Db::exec(db(), "insert into aptos (numero, descricao, classificacao, situacao, datahora_e, usarporta, "
                       "adiantamento) values (:n, 'Suíte', '00001', '1', :e, -1, :a)",
                 {{"n", numero}, {"e", agora.addSecs(-7200)}, {"a", adiantamento}});
        const int c = Db::scalar(db(), "select last_insert_id()").toInt();
        Db::commit(db());
        return c;
    }
    // The station's settings point at `rede`, a forwarder to the server, until the
    // guard it returns ends.
    auto atravesDe(TcpForwarder &rede)
    {
        IniFile ini(m_home.filePath("sistema.ini"));
        ini.writeString("BANCO", "PORTA", QString::number(rede.port()));
        return qScopeGuard([this] {
            IniFile(m_home.filePath("sistema.ini")).writeString("BANCO", "PORTA", QString::number(TestDb::server().port));
        });
    }
    bool cashTab(TfmMain &w) { return w.ui->TabbedNotebook1->isTabVisible(w.ui->TabbedNotebook1->indexOf(w.ui->TabSheet4)); }

private slots:
    void initTestCase()
    {
        openStation("caixa");
        m_db->writeSettings(m_home.filePath("sistema.ini"));
        // A desk that drives no doors and never asks about the external monitor.
        IniFile ini(m_home.filePath("sistema.ini"));
        for (const char *chave : {"MostraPergMonitorExterno", "COMUNICAPORTA", "USARCONTROLEDEPORTAS"})
            ini.writeBool("CONFIG", chave, false);
    }
    void init()
    {
        m_clock = std::make_unique<FakeClock>(agora);
        startTest({"aptos", "classif", "precos", "consumo", "tconsumo", "caixa", "hstcaixa", "controle", "anormal"},
                  false);
        Db::exec(db(), "insert into classif (codigo, descricao) values ('00001', 'Luxo')");
        Db::exec(db(), "insert into precos (cod_class, diasemana, qtdHora, valor) values ('00001', '2', 2, 100)");
        Db::exec(db(), "insert into controle (login, senha, adm, ope, caixa, faxina) values "
                       "('CHEFE', :chefe, 0, 0, 0, 0), ('ANA', :ana, -1, 0, 0, 0), ('BIA', :bia, -1, 0, -1, -1), "
                       "('ZECA', :zeca, 0, -1, 0, 0)",
                 {{"chefe", TestDb::passwordHash("chefe1")}, {"ana", TestDb::passwordHash("ana123")},
                  {"bia", TestDb::passwordHash("bia123")}, {"zeca", TestDb::passwordHash("zeca12")}});
        Db::commit(db());
    }
    void cleanup() { endTest(); }

    void typedAmounts_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<qint64>("centavos"); // -1: refused
        QTest::newRow("comma") << "50,00" << qint64(5000);
        QTest::newRow("one decimal") << "12,5" << qint64(1250);
        QTest::newRow("rounded half up") << "0,005" << qint64(1);
        QTest::newRow("blanks") << " 7 " << qint64(700);
        QTest::newRow("zero") << "0,00" << qint64(-1);
        QTest::newRow("rounds to zero") << "0,004" << qint64(-1);
        QTest::newRow("negative") << "-5" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("letters") << "abc" << qint64(-1);
        QTest::newRow("beyond the column") << "100000000" << qint64(-1);
        QTest::newRow("the largest amount") << "99999,99" << qint64(9999999);
        QTest::newRow("beyond the largest amount") << "100000" << qint64(-1);
    }
    void typedAmounts()
    {
        QFETCH(QString, digitado);
        QFETCH(qint64, centavos);
        const auto v = Caixa::valor(digitado);
        QCOMPARE(v ? v->emCentavos() : -1, centavos);
    }

    // A withdrawal of 50 from 200 leaves 150, described with the supervisor's login;
    // a reinforcement adds. The password of an operator without the administration
    // right is refused and the box waits; the entry's dialog keeps bad input.
    void withdrawalAndReinforcement_data()
    {
        QTest::addColumn<bool>("sangria");
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<QString>("linha");
        QTest::newRow("Sangria") << true << "Deseja fazer uma SANGRIA no caixa?"
                                 << "Sangria: Troco do cofre - Autorizado por CHEFE|0.00|50.00|150.00|ANA";
        QTest::newRow("Reforço") << false << "Deseja fazer um REFORÇO no caixa?"
                                 << "Reforço: Troco do cofre - Autorizado por CHEFE|50.00|0.00|250.00|ANA";
    }
    void withdrawalAndReinforcement()
    {
        QFETCH(bool, sangria);
        QFETCH(QString, pergunta);
        QFETCH(QString, linha);
        lanca(200);
        auto w = window();
        whenModal<TfmSenha>([](TfmSenha *s) {
            digita(s, "ana123");
            digita(s, "chefe1");
        });
        QString vazio;
        whenModal<TfmDescricaoPreco>([&](TfmDescricaoPreco *d) {
            vazio = d->ui->Edit1->text() + d->ui->Edit2->text();
            d->ui->Edit2->setText("50,00");
            d->ui->Button1->click();
            d->ui->Edit1->setText("Troco do cofre");
            for (const char *v : {"abc", "0", "100000", "50,00"}) {
                d->ui->Edit2->setText(v);
                d->ui->Button1->click();
            }
        });
        m_dialogs->expect(recusado)
            .expect(pergunta, Dialogs::Yes)
            .expect("Digite a descrição")
            .expect("Valor digitado inválido!")
            .expect("Valor digitado inválido!")
            .expect(Formats::valorAcimaDoLimite());
        (sangria ? w->ui->Button9 : w->ui->Button10)->click();
        QVERIFY_DIALOGS(*m_dialogs);
        QCOMPARE(vazio, QString());
        QCOMPARE(scalar("select count(*) from caixa"), 2);
        QCOMPARE(texto("select concat_ws('|', descricao, entrada, saida, saldo, login) from caixa "
                       "order by idcaixa desc limit 1"),
                 linha);
        QCOMPARE(Db::scalar(db(), "select datahora from caixa order by idcaixa desc limit 1").toDateTime(), agora);
        // The grid stands on the new row.
        QCOMPARE(w->qyCaixa.count(), 2);
        QCOMPARE(w->qyCaixa.current(), 1);
    }

    // The server goes away right after the entry's commit, before the lists are read
    // again: the entry stays written once, and nothing says it was undone, so the
    // operator does not repeat it.
    void anOutageAfterTheCommitNeverSaysUndone_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("linha");
        QTest::newRow("Sangria") << "sangria" << "Sangria: Troco - Autorizado por CHEFE|0.00|50.00|150.00";
        QTest::newRow("Reforço") << "reforco" << "Reforço: Troco - Autorizado por CHEFE|50.00|0.00|250.00";
        QTest::newRow("advance") << "adiantamento" << "Adiantamento do quarto 12|50.00|0.00|250.00";
        QTest::newRow("Encerrar caixa") << "encerrar" << "Abertura do caixa|0.00|0.00|0.00";
    }
    void anOutageAfterTheCommitNeverSaysUndone()
    {
        QFETCH(QString, acao);
        QFETCH(QString, linha);
        lanca(200);
        const int c = room("012");
        TcpForwarder rede(TestDb::server().host, quint16(TestDb::server().port));
        const auto portaDoServidor = atravesDe(rede);
        auto w = window();
        m_dm->IntervaloReconexao = 0;
        QVERIFY(w->qyOcupados().locate("codigo", c));
        if (acao == "sangria" || acao == "reforco") {
            whenModal<TfmSenha>([](TfmSenha *s) { digita(s, "chefe1"); });
            whenModal<TfmDescricaoPreco>([&](TfmDescricaoPreco *d) {
                d->ui->Edit1->setText("Troco");
                d->ui->Edit2->setText("50,00");
                rede.cutAfterCommit();
                d->ui->Button1->click();
            });
            m_dialogs->expect(acao == "sangria" ? "Deseja fazer uma SANGRIA no caixa?"
                                                : "Deseja fazer um REFORÇO no caixa?",
                              Dialogs::Yes);
        } else if (acao == "adiantamento") {
            whenModal<TfmValor>([&](TfmValor *v) {
                v->ui->Edit2->setText("50,00");
                rede.cutAfterCommit();
                v->ui->Button1->click();
            });
        } else {
            m_dialogs->expect("Deseja realmente finalizar o caixa? Todos os dados serão apagados!", Dialogs::Yes);
            rede.cutAfterCommit();
        }
        m_dialogs->expect(TextoLeituraSemConexao);
        if (acao == "adiantamento")
            m_dialogs->expect("Lançamento feito!");
        if (acao == "encerrar")
            m_dialogs->expect("Caixa foi finalizado com código de fechamento nº 1");
        if (acao == "sangria")
            w->ui->Button9->click();
        else if (acao == "reforco")
            w->ui->Button10->click();
        else if (acao == "adiantamento")
            w->Adiantamento1->trigger();
        else
            w->ui->Button8->click();
        QVERIFY_DIALOGS(*m_dialogs);
        QVERIFY(m_dm->servidorAusente());
        QCOMPARE(texto("select concat_ws('|', descricao, entrada, saida, saldo) from caixa "
                       "order by idcaixa desc limit 1"),
                 linha);
        QCOMPARE(scalar("select count(*) from caixa"), acao == "encerrar" ? 1 : 2);
    }

    // The connection drops once the entry's COMMIT was sent, before its answer came:
    // the outcome is unknown, so nothing says it was undone, nor shows a closing's number.
    // The entry repeated once the server answers looks first whether the lost one stands:
    // found, the operator is told and nothing is booked again; not found, the repeat
    // books it, once.
    void aCommitWithoutAnswerIsCheckedBeforeTheRepeat_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<bool>("gravou"); // the server ran the COMMIT
        QTest::addColumn<QString>("linha");
        for (const bool gravou : {true, false}) {
            const char *quando = gravou ? "committed" : "rolled back";
            QTest::addRow("Sangria, %s", quando) << "sangria" << gravou
                                                 << "Sangria: Troco - Autorizado por CHEFE|0.00|50.00|150.00";
            QTest::addRow("Reforço, %s", quando) << "reforco" << gravou
                                                 << "Reforço: Troco - Autorizado por CHEFE|50.00|0.00|250.00";
            QTest::addRow("advance, %s", quando) << "adiantamento" << gravou
                                                 << "Adiantamento do quarto 12|50.00|0.00|250.00";
            QTest::addRow("Encerrar caixa, %s", quando) << "encerrar" << gravou << "Abertura do caixa|0.00|0.00|0.00";
        }
    }
    void aCommitWithoutAnswerIsCheckedBeforeTheRepeat()
    {
        QFETCH(QString, acao);
        QFETCH(bool, gravou);
        QFETCH(QString, linha);
        lanca(200);
        const int c = room("012", 7);
        TcpForwarder rede(TestDb::server().host, quint16(TestDb::server().port));
        const auto portaDoServidor = atravesDe(rede);
        auto w = window();
        m_dm->IntervaloReconexao = 0;
        QVERIFY(w->qyOcupados().locate("codigo", c));
        // Answers the windows of the entry whenever they come; the first time, the
        // COMMIT's answer is lost.
        bool corta = true;
        int senhas = 0, valores = 0;
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, [&] {
            QWidget *janela = QApplication::activeModalWidget();
            if (!janela || !modalReady(janela))
                return;
            if (auto *s = qobject_cast<TfmSenha *>(janela)) {
                ++senhas;
                digita(s, "chefe1");
                return;
            }
            QLineEdit *valor = nullptr;
            QPushButton *ok = nullptr;
            if (auto *v = qobject_cast<TfmValor *>(janela)) {
                valor = v->ui->Edit2;
                ok = v->ui->Button1;
            } else if (auto *d = qobject_cast<TfmDescricaoPreco *>(janela)) {
                d->ui->Edit1->setText("Troco");
                valor = d->ui->Edit2;
                ok = d->ui->Button1;
            } else {
                return;
            }
            ++valores;
            valor->setText("50,00");
            if (std::exchange(corta, false))
                rede.cutAtCommit(gravou);
            ok->click();
        });
        vigia.start(20);
        const bool encerra = acao == "encerrar";
        const QString pergunta = acao == "sangria"   ? "Deseja fazer uma SANGRIA no caixa?"
                                 : acao == "reforco" ? "Deseja fazer um REFORÇO no caixa?"
                                                     : "Deseja realmente finalizar o caixa? Todos os dados serão apagados!";
        const QString finalizado = "Caixa foi finalizado com código de fechamento nº 1";
        const auto executa = [&] {
            if (acao == "sangria")
                w->ui->Button9->click();
            else if (acao == "reforco")
                w->ui->Button10->click();
            else if (encerra)
                w->ui->Button8->click();
            else
                w->Adiantamento1->trigger();
        };
        if (acao != "adiantamento")
            m_dialogs->expect(pergunta, Dialogs::Yes);
        // No number is shown for a closing the server may not have.
        m_dialogs->expect(ModuloDados::TextoGravacaoIncerta);
        if (encerra)
            rede.cutAtCommit(gravou);
        executa();
        QVERIFY_DIALOGS(*m_dialogs);
        QVERIFY(m_dm->servidorAusente());
        if (encerra)
            QCOMPARE(scalar("select count(*) from hstcaixa"), gravou ? 1 : 0);
        else
            QCOMPARE(scalar("select count(*) from caixa"), gravou ? 2 : 1);

        // The server answers again; the operator repeats the entry.
        rede.restore();
        if (gravou) {
            m_dialogs->expect(ModuloDados::TextoGravacaoFeita + "\n\n" +
                              (encerra ? finalizado : linha.section('|', 0, 0) + " (R$ 50,00)"));
        } else {
            if (acao != "adiantamento")
                m_dialogs->expect(pergunta, Dialogs::Yes);
            else
                m_dialogs->expect("Lançamento feito!");
            if (encerra)
                m_dialogs->expect(finalizado);
        }
        executa();
        QVERIFY_DIALOGS(*m_dialogs);
        QVERIFY(!m_dm->servidorAusente());
        // Found, the entry asks nothing again.
        QCOMPARE(valores, encerra ? 0 : gravou ? 1 : 2);
        QCOMPARE(senhas, acao == "adiantamento" ? 0 : valores);
        // One closing, of the book as it stood.
        QCOMPARE(texto("select concat_ws('|', count(distinct idhstcaixa), group_concat(descricao)) from hstcaixa"),
                 encerra ? "1|Abertura do caixa" : "0");
        QCOMPARE(scalar("select count(*) from caixa"), encerra ? 1 : 2);
        QCOMPARE(texto("select concat_ws('|', descricao, entrada, saida, saldo) from caixa "
                       "order by idcaixa desc limit 1"),
                 linha);
        QCOMPARE(Db::scalar(db(), "select adiantamento from aptos where codigo = :c", {{"c", c}}).toDouble(),
                 acao == "adiantamento" ? 57.0 : 7.0);
    }

    // Nothing is written unless the password, the question and the entry's dialog all say yes.
    void refusedEntriesWriteNothing_data()
    {
        QTest::addColumn<int>("ate"); // 0 password cancelled, 1 question answered No, 2 entry cancelled
        QTest::newRow("password cancelled") << 0;
        QTest::newRow("question answered No") << 1;
        QTest::newRow("entry cancelled") << 2;
    }
    void refusedEntriesWriteNothing()
    {
        QFETCH(int, ate);
        lanca(200);
        auto w = window();
        whenModal<TfmSenha>([ate](TfmSenha *s) {
            if (ate == 0)
                s->ui->CancelBtn->click();
            else
                digita(s, "chefe1");
        });
        // Cancels the entry's dialog whenever it shows, and goes with the test.
        bool aberto = false;
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<TfmDescricaoPreco *>(QApplication::activeModalWidget())) {
                aberto = true;
                d->ui->Edit1->setText("x");
                d->ui->Edit2->setText("10");
                d->ui->Button2->click();
            }
        });
        vigia.start(20);
        if (ate == 0)
            m_dialogs->expect("Operação não permitida!");
        else
            m_dialogs->expect("Deseja fazer uma SANGRIA no caixa?", ate == 1 ? Dialogs::No : Dialogs::Yes);
        w->Button9Click();
        QVERIFY_DIALOGS(*m_dialogs);
        QCOMPARE(aberto, ate == 2);
        QCOMPARE(scalar("select count(*) from caixa"), 1);
    }

    // The book's grid shows its texts whole and still fits the page.
    void bookShowsItsTextsWhole()
    {
        lanca(100);
        Caixa caixa(db());
        caixa.LancaCaixa("Ocupação de quarto 01", "Entrada: ...", Dinheiro::centavos(12345), {}, "ANA");
        caixa.sangria("Troco do cofre", Dinheiro::centavos(5000), "CHEFE", "ANA");
        Db::commit(db());
        auto w = window();
        w->ui->TabbedNotebook1->setCurrentWidget(w->ui->TabSheet4);
        w->show();
        QCOMPARE(w->qyCaixa.count(), 3);
        QCOMPARE(w->qyCaixa.text(1, 2), QString("Ocupação de quarto 01"));
        QCOMPARE(w->qyCaixa.text(2, 4), QString("R$ 50,00"));
        QCOMPARE(textosCortados(w->ui->DBGrid6), QStringList());
        QVERIFY(larguraDasColunas(w->ui->DBGrid6) <= w->ui->DBGrid6->viewport()->width());
    }

    void longDescriptionKeepsTheAuthorisation()
    {
        QVERIFY(Caixa(db()).sangria(QString(120, 'x'), Dinheiro::centavos(100), "SUPERVISOR01234", "ANA"));
        const QString d = texto("select descricao from caixa");
        QCOMPARE(d.size(), 100);
        QVERIFY(d.startsWith("Sangria: xxx"));
        QVERIFY(d.endsWith(" - Autorizado por SUPERVISOR01234"));
        QCOMPARE(Caixa::tamanhoDescricao, d.size() - int(QString("Sangria:  - Autorizado por SUPERVISOR01234").size()));
    }

    // F9: the desk waits ("Aguardando Senha (F9)") until an operator with the
    // front-desk right types a password; Cancel shows the box again. The new
    // operator's name and rights take over, the cash page included.
    void operatorSwitch()
    {
        auto w = window();
        QVERIFY(cashTab(*w));
        QVERIFY(w->Faxina1->isEnabled());
        QString painel, nome;
        whenModal<TfmSenha>([&](TfmSenha *s) {
            painel = w->ui->Panel1->text();
            nome = m_dm->NomeOperador;
            s->ui->CancelBtn->click();
            whenModal<TfmSenha>([](TfmSenha *s) {
                digita(s, "zeca12");
                digita(s, "nobody");
                digita(s, "bia123");
            });
        });
        m_dialogs->expect(recusado);
        QVERIFY(w->FormKeyDown(Qt::Key_F9, Qt::NoModifier));
        QVERIFY_DIALOGS(*m_dialogs);
        QCOMPARE(painel, QString("Aguardando Senha (F9)"));
        QCOMPARE(nome, QString("Aguardando Senha (F9)"));
        QCOMPARE(w->ui->Panel1->text(), QString("BIA"));
        QCOMPARE(m_dm->NomeOperador, QString("BIA"));
        QVERIFY(!m_dm->DireitoCaixa);
        QVERIFY(!m_dm->DireitoFaxina);
        QVERIFY(!cashTab(*w));
        QVERIFY(!w->Faxina1->isEnabled());
        // A closing on this desk now leaves the book alone.
        QCOMPARE(m_dm->operador.login, QString("BIA"));

        whenModal<TfmSenha>([](TfmSenha *s) { digita(s, "ana123"); });
        QVERIFY(w->FormKeyDown(Qt::Key_F9, Qt::ShiftModifier));
        QCOMPARE(w->ui->Panel1->text(), QString("ANA"));
        QVERIFY(m_dm->DireitoCaixa && m_dm->DireitoFaxina);
        QVERIFY(cashTab(*w));
        QVERIFY(w->Faxina1->isEnabled());
    }

    // With no operator at all the box says so, and no operator with an empty
    // password is made up: only one registered meanwhile gets in.
    void noOperatorRegistered()
    {
        m_db->truncate({"controle"});
        auto w = window();
        whenModal<TfmSenha>([](TfmSenha *s) {
            digita(s, "");
            s->ui->CancelBtn->click();
        });
        m_dialogs->expect("Operador não cadastrado!").expect("Operação não permitida!");
        w->Button10Click();
        QVERIFY_DIALOGS(*m_dialogs);

        QSqlDatabase outra = m_db->second();
        whenModal<TfmSenha>([&](TfmSenha *s) {
            digita(s, "x");
            Db::exec(outra, "insert into controle (login, senha, ope) values ('NOVO', :s, 0)",
                     {{"s", TestDb::passwordHash("novo12")}});
            Db::commit(outra);
            digita(s, "novo12");
        });
        m_dialogs->expect("Operador não cadastrado!");
        w->FormKeyDown(Qt::Key_F9, Qt::NoModifier);
        QVERIFY_DIALOGS(*m_dialogs);
        QCOMPARE(m_dm->NomeOperador, QString("NOVO"));
        QCOMPARE(scalar("select count(*) from controle"), 1);
        QCOMPARE(scalar("select count(*) from caixa"), 0);
    }

    // An advance on room "012" from the occupied-room menu, on a desk whose operator
    // does not keep the cash book: stored on the room, booked in the book all the
    // same; a second one adds to the first and has its own row; Cancel writes nothing.
    void advances()
    {
        lanca(100);
        const int c = room("012");
        auto w = window(false);
        QVERIFY(!cashTab(*w));
        QVERIFY(w->qyOcupados().locate("codigo", c));
        QString inicial;
        whenModal<TfmValor>([&](TfmValor *v) {
            inicial = v->ui->Edit2->text();
            v->ui->Button1->click();
            v->ui->Edit2->setText("abc");
            v->ui->Button1->click();
            v->ui->Edit2->setText("100000");
            v->ui->Button1->click();
            v->ui->Edit2->setText("50,00");
            v->ui->Button1->click();
        });
        m_dialogs->expect("Valor digitado inválido!")
            .expect("Valor digitado inválido!")
            .expect(Formats::valorAcimaDoLimite())
            .expect("Lançamento feito!");
        w->Adiantamento1->trigger();
        QVERIFY_DIALOGS(*m_dialogs);
        QCOMPARE(inicial, QString("0,00"));
        QCOMPARE(texto("select concat(cast(adiantamento as decimal(12, 2))) from aptos"), QString("50.00"));
        QCOMPARE(texto("select concat_ws('|', descricao, observacao, entrada, saida, saldo, login) from caixa "
                       "order by idcaixa desc limit 1"),
                 QString("Adiantamento do quarto 12||50.00|0.00|150.00|ANA"));
        // The grids show the new amount.
        QVERIFY(w->qyOcupados().locate("codigo", c));
        QCOMPARE(w->qyOcupados().value("adiantamento").toDouble(), 50.0);

        whenModal<TfmValor>([](TfmValor *v) {
            v->ui->Edit2->setText("30");
            v->ui->Button1->click();
        });
        m_dialogs->expect("Lançamento feito!");
        w->Adiantamento1Click();
        QCOMPARE(texto("select concat(cast(adiantamento as decimal(12, 2))) from aptos"), QString("80.00"));
        QCOMPARE(texto("select group_concat(concat(entrada, '/', saldo) order by idcaixa) from caixa"),
                 QString("100.00/100.00,50.00/150.00,30.00/180.00"));

        whenModal<TfmValor>([](TfmValor *v) {
            v->ui->Edit2->setText("30");
            v->ui->Button2->click();
        });
        w->Adiantamento1Click();
        // The stay's advances together stay within the largest amount.
        whenModal<TfmValor>([](TfmValor *v) {
            v->ui->Edit2->setText("99920");
            v->ui->Button1->click();
        });
        m_dialogs->expect(Formats::valorAcimaDoLimite());
        w->Adiantamento1Click();
        QVERIFY_DIALOGS(*m_dialogs);
        QCOMPARE(texto("select concat(cast(adiantamento as decimal(12, 2))) from aptos"), QString("80.00"));
        QCOMPARE(scalar("select count(*) from caixa"), 3);
    }

    // An advance goes to the stay chosen on the menu. Another station ends it (or ends
    // it and opens another in the same room) while the amount is typed, or while the
    // menu is still open, and the board's refresh moves the list to another room:
    // nothing is booked, on no room, and the box says why.
    void advanceGoesOnlyToTheStayChosen_data()
    {
        QTest::addColumn<QString>("outraEstacao");
        QTest::addColumn<bool>("comMenuAberto");
        const QString fim = "update aptos set situacao = '2', datahora_e = null, datahora_s = :t where numero = '05'";
        const QString outra = "update aptos set datahora_e = :t, adiantamento = 0 where numero = '05'";
        QTest::newRow("stay ended while the amount is typed") << fim << false;
        QTest::newRow("another stay began while the amount is typed") << outra << false;
        QTest::newRow("stay ended while the menu is open") << fim << true;
        QTest::newRow("another stay began while the menu is open") << outra << true;
    }
    void advanceGoesOnlyToTheStayChosen()
    {
        QFETCH(QString, outraEstacao);
        QFETCH(bool, comMenuAberto);
        lanca(100);
        room("01");
        const int escolhido = room("05", 20);
        auto w = window();
        fireOnce(w->Timer4);
        QVERIFY(w->qyOcupados().locate("codigo", escolhido));
        auto outraEstacao_ = [&] {
            QSqlDatabase o = m_db->second();
            Db::exec(o, outraEstacao, {{"t", agora.addSecs(-60)}});
            Db::commit(o);
            fireOnce(w->Timer4);
        };
        int janelas = 0;
        ModalWatch<TfmValor> valor([&](TfmValor *v) {
            ++janelas;
            if (!comMenuAberto)
                outraEstacao_();
            v->ui->Edit2->setText("50,00");
            v->ui->Button1->click();
        });
        m_dialogs->expect("UH não está mais ocupado com esta hospedagem!");
        w->pmDesperta->popup(QPoint(10, 10));
        QTRY_VERIFY(w->pmDesperta->isVisible());
        if (comMenuAberto)
            outraEstacao_();
        w->pmDesperta->setActiveAction(w->Adiantamento1);
        QTest::keyClick(w->pmDesperta, Qt::Key_Return);
        QCOMPARE(texto("select group_concat(concat(numero, '=', cast(adiantamento as decimal(12, 2))) order by numero) "
                       "from aptos"),
                 QString(outraEstacao.contains("situacao") ? "01=0.00,05=20.00" : "01=0.00,05=0.00"));
        QCOMPARE(scalar("select count(*) from caixa"), 1);
        QVERIFY_DIALOGS(*m_dialogs);
        QCOMPARE(m_dialogs->shown.last().kind, Dialogs::Warning);
        QCOMPARE(janelas, comMenuAberto && outraEstacao.contains("situacao") ? 0 : 1);
    }

    // Leaving the advance edit puts what is still due into an empty "Dinheiro";
    // a filled one stays. An advance on the billed room clears the bill, which a
    // new "&Fechar Conta" computes with it.
    void advanceAndTheBill()
    {
        const int c = room("7", 30);
        auto w = window();
        w->ui->TabbedNotebook1->setCurrentWidget(w->ui->TabSheet2);
        QVERIFY(w->qyOcupados().locate("codigo", c));
        w->ui->buFecharconta->click();
        QCOMPARE(w->ui->edTotal->text(), QString("100,00"));
        QCOMPARE(w->ui->edAdiantamento->text(), QString("30,00"));
        QVERIFY(w->ui->buSair->isEnabled());
        QCOMPARE(w->ui->edDinheiro->text(), QString());

        QFocusEvent sai(QEvent::FocusOut);
        QApplication::sendEvent(w->ui->edAdiantamento, &sai);
        QCOMPARE(w->ui->edDinheiro->text(), QString("70,00"));
        w->ui->edDinheiro->setText("100,00");
        QApplication::sendEvent(w->ui->edAdiantamento, &sai);
        QCOMPARE(w->ui->edDinheiro->text(), QString("100,00"));

        whenModal<TfmValor>([](TfmValor *v) {
            v->ui->Edit2->setText("20,00");
            v->ui->Button1->click();
        });
        m_dialogs->expect("Lançamento feito!");
        w->Adiantamento1Click();
        QVERIFY_DIALOGS(*m_dialogs);
        QVERIFY(!w->ui->buSair->isEnabled());
        QCOMPARE(w->ui->edTotal->text(), QString("0,00"));
        QVERIFY(!w->conta().quarto);

        QVERIFY(w->qyOcupados().locate("codigo", c));
        m_dialogs->expect("Atenção\rRenovar data de Saída ?", Dialogs::Yes);
        w->ui->buFecharconta->click();
        QCOMPARE(w->ui->edAdiantamento->text(), QString("50,00"));
        QApplication::sendEvent(w->ui->edAdiantamento, &sai);
        QCOMPARE(w->ui->edDinheiro->text(), QString("50,00"));
    }
};

QTEST_MAIN(TestCaixa)
#include "tst_caixa.moc"
