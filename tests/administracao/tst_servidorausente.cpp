#include "dados.h"
#include "database.h"
#include "firetimer.h"
#include "fmfornecedor.h"
#include "fmmain.h"
#include "fpesquisa.h"
#include "inifile.h"
#include "loggedin.h"
#include "menuprincipal.h"
#include "modal.h"
#include "record.h"
#include "scripteddialogs.h"
#include "tcpforwarder.h"
#include "testdb.h"
#include "ui_fmfornecedor.h"
#include "ui_fmmain.h"
#include "ui_fpai.h"
#include "ui_fpesquisa.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <QtTest>

using namespace administracao;
// Window class -> the button an operator clicks in it.
using Botoes = QMap<QString, QString>;

namespace {

const QString semServidor = QStringLiteral(
    "Sem conexão com o servidor de banco de dados. A operação em andamento foi desfeita; o sistema volta a "
    "funcionar sozinho quando o servidor responder.");

// Answers every window a handler opens: the button named for its class is
// clicked once (a report's prompt: OK, so the report runs), and everything else
// is closed, so each handler returns. Records the classes it saw.
class Operador : public QObject {
public:
    explicit Operador(Botoes botoes) : m_botoes(std::move(botoes))
    {
        connect(&m_timer, &QTimer::timeout, this, &Operador::responde);
        m_timer.start(20);
    }
    QStringList vistas;

private:
    void responde()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !modalReady(w) || qobject_cast<QProgressDialog *>(w))
            return;
        const QString classe = QString::fromLatin1(w->metaObject()->className()).section("::", -1);
        if (vistas.isEmpty() || vistas.last() != classe || w != m_ultima)
            vistas << classe;
        m_ultima = w;
        const QString botao = m_botoes.value(classe);
        if (!botao.isEmpty() && !m_usados.contains(classe)) {
            m_usados << classe;
            // Clicked from outside this tick: the report it runs answers its own windows here.
            if (auto *b = w->findChild<QAbstractButton *>(botao)) {
                QTimer::singleShot(0, b, &QAbstractButton::click);
                return;
            }
            qWarning("no button %s in %s", qPrintable(botao), qPrintable(classe));
        }
        if (auto *d = qobject_cast<QDialog *>(w))
            QTimer::singleShot(0, d, &QDialog::reject);
        else
            QTimer::singleShot(0, w, &QWidget::close);
    }

    Botoes m_botoes;
    QSet<QString> m_usados;
    QPointer<QWidget> m_ultima;
    QTimer m_timer;
};

} // namespace

// The owner's program with the server away: every handler of the main window and
// of the registration base window (through the suppliers' window) runs once while
// the network to the server is cut, then once more after it is back. The operator
// sees the handler's own questions and the one server-away box, never a driver's
// text or a crash, and the same handler does its work again with no restart.
// Every handler runs headless: "Módulos › Operação" starts the front desk from a
// folder that holds none (so it starts nothing, as on a station without it), and
// "&Sair" is answered No, as Yes ends the program the sweep runs in.
class TestServidorAusente : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TcpForwarder> m_rede;
    std::unique_ptr<TdmDados> m_dm;
    std::unique_ptr<TfmMain> m_main;

    QString valor(const QString &sql, Db::Binds binds = {})
    {
        const QString v = Db::scalar(m_db->second(), sql, binds).toString();
        Db::commit(m_db->second());
        return v;
    }
    int codigo(const QString &razao)
    {
        return valor("select codigo from fornecedores where razao = :r", {{"r", razao}}).toInt();
    }
    int auditoria(const QString &mensagem)
    {
        return valor("select count(*) from logsistema where formulario = 'Fornecedores' and mensagem = :m",
                     {{"m", mensagem}}).toInt();
    }
    // Boxes as the test gives them: each answered Yes (OK), "Não:" before the text answers No.
    static void espera(ScriptedDialogs &d, const QStringList &caixas)
    {
        for (const QString &c : caixas)
            c.startsWith("Não:") ? d.expect(c.mid(4), Dialogs::No) : d.expect(c, Dialogs::Yes);
    }
    static QStringList textos(const ScriptedDialogs &d)
    {
        QStringList out;
        for (const Dialogs::Message &m : d.shown)
            out << m.text;
        return out;
    }
    static QStringList semResposta(QStringList caixas)
    {
        for (QString &c : caixas)
            if (c.startsWith("Não:"))
                c = c.mid(4);
        return caixas;
    }

    // The suppliers' window on ACME, shown over the main window, as the menu opens it.
    std::unique_ptr<TfmFornecedor> fornecedores()
    {
        auto w = std::make_unique<TfmFornecedor>(m_main.get());
        w->show();
        w->tbFornecedor->open(codigo("ACME"));
        return w;
    }
    static void prepara(TfmFornecedor &w, const QString &estado)
    {
        if (estado == "edita") {
            w.ui->ActAlterar->trigger();
            w.form->DBEdit1->setText("ACME LTDA");
        } else if (estado == "inclui") {
            w.ui->ActIncluir->trigger();
            w.form->DBEdit1->setText("GAMA");
        }
    }
    static void tecla(TfmFornecedor &w, Qt::Key k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QVERIFY(w.FormKeyDown(&e));
    }
    static void aciona(TfmFornecedor &w, const QString &handler)
    {
        const QHash<QString, QAction *> acoes{
            {"ActIncluir", w.ui->ActIncluir}, {"ActAlterar", w.ui->ActAlterar}, {"ActExcluir", w.ui->ActExcluir},
            {"ActGravar", w.ui->ActGravar},   {"ActCancelar", w.ui->ActCancelar}, {"ActLocalizar", w.ui->ActLocalizar},
            {"ActSair", w.ui->ActSair}};
        if (QAction *a = acoes.value(handler)) {
            QVERIFY2(a->isEnabled(), qPrintable(handler));
            a->trigger();
        } else if (handler == "edPesquisaEnter") {
            w.ui->edPesquisa->setText("BET");
            QTest::keyClick(w.ui->edPesquisa, Qt::Key_Return);
        } else if (handler == "F3") {
            tecla(w, Qt::Key_F3);
        } else if (handler == "Insert") {
            tecla(w, Qt::Key_Insert);
        } else if (handler == "Esc") {
            tecla(w, Qt::Key_Escape);
        } else if (handler == "FormClose") {
            w.close();
        } else if (handler == "atualizaAcoes") {
            w.atualizaAcoes();
        } else {
            QFAIL(qPrintable("no handler " + handler));
        }
    }
    // The rows the search grid shows, in order.
    static QStringList grade(TfPesquisa *p)
    {
        QStringList out;
        for (int r = 0; r < p->linhas(); ++r)
            out << p->QyPesquisa->index(r, 0).data().toString();
        return out;
    }
    static void acionaPesquisa(TfPesquisa *p, const QString &handler)
    {
        if (handler == "digitacao") {
            p->ui->EdtIncremental->clear();
            QTest::keyClicks(p->ui->EdtIncremental, "BE");
            // The search waits for a pause in the typing.
            QTRY_VERIFY(!p->Timer1->isActive());
        } else if (handler == "ckIncremental") {
            p->ui->EdtIncremental->setText("BE");
            p->Timer1->stop();
            p->ui->ckIncremental->click();
        } else if (handler == "ComboBox1") {
            p->ui->ComboBox1->setCurrentIndex(1);
            emit p->ui->ComboBox1->activated(1);
        } else if (handler == "titulo") {
            p->ui->ComboBox1->setCurrentIndex(0);
            emit p->ui->DBGrid1->horizontalHeader()->sectionClicked(1);
        } else if (handler == "edLimite") {
            // Each time a new limit, ending on 1.
            p->ui->edLimite->setText(p->ui->edLimite->text() == "1" ? "2" : "1");
            QTRY_VERIFY(!p->Timer1->isActive());
        } else if (handler == "setas") {
            QTest::keyClick(p->ui->EdtIncremental, Qt::Key_Down);
        } else if (handler == "duploClique") {
            // As the mouse does: the press makes the row current, then the double click.
            const QModelIndex linha = p->QyPesquisa->index(1, 0);
            p->ui->DBGrid1->setCurrentIndex(linha);
            emit p->ui->DBGrid1->doubleClicked(linha);
        } else if (handler == "Enter") {
            QTest::keyClick(p->ui->EdtIncremental, Qt::Key_Down);
            QTest::keyClick(p->ui->EdtIncremental, Qt::Key_Return);
        } else if (handler == "Esc") {
            QTest::keyClick(p->ui->EdtIncremental, Qt::Key_Escape);
        } else if (handler == "BtnFechar") {
            p->ui->BtnFechar->click();
        } else {
            QFAIL(qPrintable("no handler " + handler));
        }
    }

private slots:
    void initTestCase()
    {
        qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
        m_db = std::make_unique<TestDb>("servidorausente");
        const Db::Settings s = TestDb::server();
        m_rede = std::make_unique<TcpForwarder>(s.host, quint16(s.port));
        m_db->writeSettings(m_home.filePath("sistema.ini"));
        IniFile ini(m_home.filePath("sistema.ini"));
        ini.writeString("BANCO", "HOSTNAME", "127.0.0.1");
        ini.writeInteger("BANCO", "PORTA", m_rede->port());
        m_dm = loggedIn(Login::Program::Administracao, "ADMIN");
        // The next unit after the server returns reconnects at once.
        m_dm->IntervaloReconexao = 0;
        m_dm->leParametros();
        ScriptedDialogs d;
        m_main = std::make_unique<TfmMain>();
        m_main->Timer1->stop();
        m_main->PastaProgramas = m_home.filePath("sem-programas");
        m_main->show();
        QVERIFY_DIALOGS(d);
        // No failure may reach Qt's own event loop; every button the table names exists.
        QTest::failOnWarning(QRegularExpression("exception|no button"));
    }
    void cleanupTestCase()
    {
        m_main.reset();
        m_dm.reset();
    }
    // Each case starts with the server answering on a fresh connection, two
    // suppliers and the search's settings as they ship.
    void init()
    {
        m_rede->restore();
        QVERIFY(m_dm->reconecta());
        QSqlDatabase db = m_dm->ConexaoBD();
        db.close();
        Db::open(db, Db::Mode::Main);
        m_db->truncate({"fornecedores", "logsistema", "anormal"});
        Db::exec(m_db->db(), "insert into fornecedores (razao, fone) values ('ACME', '9'), ('BETA', '1')");
        Db::commit(m_db->db());
        m_dm->ArquivoIni->writeString("PESQLIMIT", "fornecedores", "100");
        m_dm->ArquivoIni->writeInteger("Pesquisa", "fornecedores", 0);
    }
    void cleanup() { QVERIFY(m_main->isVisible()); }

    // Every item of the menu, the two buttons, the timer and the window's own events.
    void mainWindow_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QStringList>("corte"); // boxes with the server away
        QTest::addColumn<QStringList>("volta"); // boxes once it is back
        QTest::addColumn<Botoes>("botoes");          // window class -> button clicked once, so its report runs
        QTest::addColumn<QString>("alvo");      // window the handler reaches once the server is back

        const QStringList A{semServidor};
        const Botoes ok{{"TfmData", "buOK"}, {"TfmPeriodo", "buOK"}, {"TfmRelMensal", "buOK"}, {"TfmFatur", "buOK"},
                   {"TfmRelAnormal", "buOK"}, {"TfmRelMovPort", "buOK"}, {"TfmRelMovLocais", "buOK"},
                   {"TfmMovest", "btOK"}, {"TfmRelHospede", "btOK"}, {"TFmHospedeRel", "btOK"},
                   {"TfmRelDespesas", "btOK"}, {"TfRelSelecionaCaixa", "buVisualiza"},
                   {"TfmRelmovaptos", "buVisualizar"}, {"TfmDelMov", "actOK"}, {"TfConfigEmail", "btConfirma"}};
        const QHash<QString, std::tuple<QStringList, QStringList, QString>> itens{
            {"Classificao1", {A, {}, "TfmClassificacao"}},
            {"Aptos1", {A, {}, "TfmApartamentos"}},
            {"Locaisdeacesso1", {A, {}, "TfmLocaisAcesso"}},
            {"Fornecedores1", {A, {}, "TfmFornecedor"}},
            // The stock entry reads nothing until a product is chosen.
            {"EntradasAcerto1", {{}, {}, "TfmLogEstoque"}},
            {"Descritivodeestoque1", {A, {}, "TfmEstoque"}},
            {"Pratos1", {A, {}, "TfmPratos"}},
            {"Hspedes1", {A, {}, "TfmHospedes"}},
            {"Gruposdeplanodecontas1", {A, {}, "TfmGrupoDespesas"}},
            {"Lanamentos1", {A, {}, "TfmDespesas"}},
            {"Feriados1", {A, {}, "TfmFeriados"}},
            {"Parmetros1", {A, {}, "TfmParametros"}},
            {"Configuraesgerais1", {{}, {}, "Tfmconfig"}},
            {"Sair2", {{"Não:Deseja sair do sistema?"}, {"Não:Deseja sair do sistema?"}, ""}},
            {"Classificao2", {A, {}, "ReportPreview"}},
            {"Estoque2", {A, {}, "ReportPreview"}},
            {"Fornecedores2", {A, {}, "ReportPreview"}},
            {"Planosdecontas1", {A, {}, "ReportPreview"}},
            {"Feriados2", {A, {}, "ReportPreview"}},
            {"Dirio1", {A, {}, "ReportPreview"}},
            {"Semanal1", {A, {}, "ReportPreview"}},
            {"Mensal1", {A, {}, "ReportPreview"}},
            {"Analtico1", {A, {}, "ReportPreview"}},
            {"Analtico24horas1", {A, {}, "ReportPreview"}},
            {"Faturamento1", {A, {}, "ReportPreview"}},
            // Without a closed cash book there is nothing to preview: the list itself is the work.
            {"Caixa1", {A, {}, "TfRelSelecionaCaixa"}},
            // Its OK, an action of its own, runs the report and says it again.
            {"Despesas2", {{semServidor, semServidor}, {}, "ReportPreview"}},
            {"Compas1", {A, {}, "ReportPreview"}},
            {"ocorrencias1", {A, {}, "ReportPreview"}},
            {"Ocupaesnosquartos1", {A, {}, "ReportPreview"}},
            {"Movimentaesnasportas2", {A, {}, "ReportPreview"}},
            {"Movimentaesdeestoque1", {A, {}, "ReportPreview"}},
            {"Vendasdeprodutos1", {A, {}, "ReportPreview"}},
            // Without an access point chosen the report asks for one.
            {"Movimentaesdoslocaisdeacesso1", {{semServidor, semServidor}, {}, "TfmRelMovLocais"}},
            {"Consistnciademovimentaes1", {A, {}, "ReportPreview"}},
            // The filter reads nothing until a field is chosen.
            {"FiltrodeMovimentaes1", {{}, {}, "TfmRelmovaptos"}},
            {"DadosGerais1", {A, {}, "ReportPreview"}},
            {"PontuaoVIP1", {A, {"Sem Dados a Exibir"}, "TFmHospedeRel"}},
            {"VisitasporCliente1", {A, {"Sem Dados a Exibir"}, "TFmHospedeRel"}},
            {"Visitasporquarto1", {A, {"Sem Dados a Exibir"}, "TfmPeriodo"}},
            {"ExclusodeMovimentos1",
             {{"Excluir Movimentos ?", semServidor}, {"Excluir Movimentos ?", "Fim de Processamento"}, "TfmDelMov"}},
            {"Senha1", {A, {}, "TfmSenha"}},
            {"ComunicaocomRTR1", {{}, {}, "TfmRTR"}},
            {"Configuraesdeenviodeemail1", {A, {}, "TfConfigEmail"}},
            {"Operao1", {{}, {}, ""}},
            {"Sobre1", {{}, {}, "TfmSobre"}},
            {"Sair1", {{"Não:Deseja sair do sistema?"}, {"Não:Deseja sair do sistema?"}, ""}},
        };
        for (const ItemMenu &i : MenuPrincipal::itens()) {
            if (!i.acao)
                continue;
            QVERIFY2(itens.contains(i.nome), i.nome); // a new item joins the sweep
            const auto &[corte, volta, alvo] = itens.value(i.nome);
            QTest::newRow(i.nome) << QString::fromLatin1(i.nome) << corte << volta << ok << alvo;
        }
        QTest::newRow("SpeedButton1") << "SpeedButton1" << A << QStringList() << ok << "TfmMonitorFinanceiro";
        QTest::newRow("SpeedButton2") << "SpeedButton2" << A << QStringList() << ok << "TfmDespesas";
        QTest::newRow("FormShow") << "FormShow" << A << QStringList() << ok << "";
        QTest::newRow("Timer1") << "Timer1" << QStringList() << QStringList() << ok << "";
        QTest::newRow("FormCreate") << "FormCreate" << QStringList() << QStringList() << ok << "";
        QTest::newRow("resize") << "resize" << QStringList() << QStringList() << ok << "";
    }
    void mainWindow()
    {
        QFETCH(QString, handler);
        QFETCH(QStringList, corte);
        QFETCH(QStringList, volta);
        QFETCH(Botoes, botoes);
        QFETCH(QString, alvo);
        const auto aciona = [&] {
            if (handler == "SpeedButton1")
                m_main->ui->SpeedButton1->click();
            else if (handler == "SpeedButton2")
                m_main->ui->SpeedButton2->click();
            else if (handler == "FormShow")
                m_main->FormShow();
            else if (handler == "Timer1")
                fireOnce(m_main->Timer1);
            else if (handler == "FormCreate")
                m_main->FormCreate();
            else if (handler == "resize")
                m_main->resize(m_main->width() + 10, m_main->height());
            else if (QAction *a = m_main->acao(handler))
                a->trigger();
        };
        const QDateTime antes = m_main->DataAtual;

        m_rede->cut();
        {
            ScriptedDialogs d;
            espera(d, corte);
            Operador op(botoes);
            aciona();
            QVERIFY_DIALOGS(d);
            QCOMPARE(textos(d), semResposta(corte));
            QVERIFY2(!op.vistas.contains("QMessageBox"), qPrintable(op.vistas.join(' ')));
            QVERIFY(m_main->isVisible());
            QCOMPARE(m_dm->servidorAusente(), corte.contains(semServidor));
        }

        m_rede->restore();
        ScriptedDialogs d;
        espera(d, volta);
        Operador op(botoes);
        aciona();
        QVERIFY_DIALOGS(d);
        QCOMPARE(textos(d), semResposta(volta));
        QVERIFY(!m_dm->servidorAusente());
        if (!alvo.isEmpty())
            QVERIFY2(op.vistas.contains(alvo), qPrintable(op.vistas.join(" > ")));
        if (handler == "FormShow")
            QCOMPARE(valor("select count(*) from anormal where codigo = '005'"), QStringLiteral("1"));
        if (handler == "Timer1")
            QVERIFY(m_main->DataAtual.isValid() && m_main->DataAtual >= antes);
    }

    // The handlers of the registration base window, on the suppliers' window.
    void registrationWindow_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("estado"); // "" browsing ACME, "edita" ACME renamed, "inclui" GAMA typed
        QTest::addColumn<QStringList>("corte");
        QTest::addColumn<QStringList>("volta");
        const QStringList A{semServidor};
        const QString exclui = QStringLiteral("Confirma a exclusão do registro?");
        QTest::newRow("FormShow") << "FormShow" << "" << A << QStringList();
        QTest::newRow("ActIncluir") << "ActIncluir" << "" << QStringList() << QStringList();
        QTest::newRow("Insert key") << "Insert" << "" << QStringList() << QStringList();
        QTest::newRow("ActAlterar") << "ActAlterar" << "" << QStringList() << QStringList();
        QTest::newRow("ActExcluir") << "ActExcluir" << "" << QStringList{exclui, semServidor} << QStringList{exclui};
        QTest::newRow("ActGravar edited") << "ActGravar" << "edita" << A << QStringList();
        QTest::newRow("ActGravar inserted") << "ActGravar" << "inclui" << A << QStringList();
        QTest::newRow("ActCancelar") << "ActCancelar" << "edita" << QStringList() << QStringList();
        QTest::newRow("Esc key") << "Esc" << "edita" << QStringList() << QStringList();
        QTest::newRow("ActLocalizar") << "ActLocalizar" << "" << A << QStringList();
        QTest::newRow("F3 key") << "F3" << "" << A << QStringList();
        QTest::newRow("edPesquisaEnter") << "edPesquisaEnter" << "" << A << QStringList();
        QTest::newRow("ActSair") << "ActSair" << "" << A << QStringList();
        QTest::newRow("FormClose saving") << "FormClose" << "edita" << QStringList{"Salvar as alterações?", semServidor}
                                          << QStringList{"Salvar as alterações?"};
        QTest::newRow("atualizaAcoes") << "atualizaAcoes" << "" << QStringList() << QStringList();
    }
    void registrationWindow()
    {
        QFETCH(QString, handler);
        QFETCH(QString, estado);
        QFETCH(QStringList, corte);
        QFETCH(QStringList, volta);
        const bool pesquisa = handler == "ActLocalizar" || handler == "F3" || handler == "edPesquisaEnter";
        std::unique_ptr<TfmFornecedor> w;
        {
            // A search that opens while the server is away is closed.
            ModalWatch<TfPesquisa> busca([](TfPesquisa *p) { QTimer::singleShot(0, p, &QDialog::reject); });
            ScriptedDialogs d;
            espera(d, corte);
            if (handler == "FormShow") {
                // Built as the menu builds it, inside a unit (it reads the table's columns).
                w = std::make_unique<TfmFornecedor>(m_main.get());
                m_rede->cut();
                w->show();
            } else {
                w = fornecedores();
                prepara(*w, estado);
                m_rede->cut();
                aciona(*w, handler);
            }
            QVERIFY_DIALOGS(d);
            QCOMPARE(textos(d), semResposta(corte));
            QVERIFY(m_main->isVisible());
            QCOMPARE(m_dm->servidorAusente(), corte.contains(semServidor));
            // What the operator typed stays on screen; a close that could not save keeps the window.
            if (estado == "edita" && handler != "ActCancelar" && handler != "Esc") {
                QVERIFY(w->isVisible());
                QCOMPARE(w->form->DBEdit1->text(), QStringLiteral("ACME LTDA"));
            }
            if (pesquisa)
                QCOMPARE(w->form->DBEdit1->text(), QStringLiteral("ACME"));
        }
        const int aberturas = auditoria("Abertura do formulário");
        const int fechamentos = auditoria("Fechamento do formulário");

        m_rede->restore();
        // Once it is back, the search confirms BETA.
        ModalWatch<TfPesquisa> busca([](TfPesquisa *p) {
            QTest::keyClick(p->ui->EdtIncremental, Qt::Key_Down);
            QTest::keyClick(p->ui->EdtIncremental, Qt::Key_Return);
        });
        ScriptedDialogs d;
        espera(d, volta);
        if (handler == "FormShow") {
            w = std::make_unique<TfmFornecedor>(m_main.get());
            w->show();
        } else {
            if (!w->isVisible())
                w = fornecedores();
            if (w->tbFornecedor->isEditing() && estado.isEmpty())
                w->ui->ActCancelar->trigger();
            if (!w->tbFornecedor->isEditing())
                prepara(*w, estado);
            aciona(*w, handler);
        }
        QVERIFY_DIALOGS(d);
        QCOMPARE(textos(d), semResposta(volta));
        QVERIFY(!m_dm->servidorAusente());
        Record *tb = w->tbFornecedor;
        if (handler == "FormShow")
            QCOMPARE(auditoria("Abertura do formulário"), aberturas + 1);
        else if (handler == "ActIncluir" || handler == "Insert")
            QCOMPARE(tb->state(), Record::Insert);
        else if (handler == "ActAlterar")
            QCOMPARE(tb->state(), Record::Edit);
        else if (handler == "ActExcluir")
            QCOMPARE(valor("select group_concat(razao order by razao) from fornecedores"), QStringLiteral("BETA"));
        else if (handler == "ActGravar" || handler == "FormClose")
            QCOMPARE(valor("select group_concat(razao order by razao) from fornecedores"),
                     estado == "inclui" ? QStringLiteral("ACME,BETA,GAMA") : QStringLiteral("ACME LTDA,BETA"));
        else if (handler == "ActCancelar" || handler == "Esc")
            QVERIFY(tb->isBrowsing() && w->form->DBEdit1->text() == "ACME");
        else if (pesquisa)
            QCOMPARE(w->form->DBEdit1->text(), QStringLiteral("BETA"));
        if (handler == "ActSair" || handler == "FormClose") {
            QVERIFY(!w->isVisible());
            QCOMPARE(auditoria("Fechamento do formulário"), fechamentos + 1);
        }
    }

    // Every action the operator starts while the server is away says that nothing was
    // done, not only the first of the outage, also between two attempts to reconnect.
    void everyActionWhileAwaySaysSo()
    {
        m_rede->cut();
        const auto volta = qScopeGuard([this] { m_dm->IntervaloReconexao = 0; });
        ScriptedDialogs d;
        d.expect(semServidor).expect(semServidor).expect(semServidor);
        Operador op{Botoes{}};
        // Each a click of its own, with the event loop between.
        m_main->acao("Classificao2")->trigger();
        QVERIFY(m_dm->servidorAusente());
        QCoreApplication::processEvents();
        m_main->acao("Classificao2")->trigger();
        m_dm->IntervaloReconexao = 60000;
        QCoreApplication::processEvents();
        m_main->acao("Classificao2")->trigger();
        QVERIFY_DIALOGS(d);
    }

    // The handlers of the search window, with the server going away while it is open.
    void searchWindow_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<bool>("toca");         // the handler reads the database
        QTest::addColumn<QStringList>("linhas"); // what the grid shows once the server is back
        QTest::addColumn<QString>("escolhido");  // or the supplier the window opens then
        QTest::newRow("typing, then Timer1") << "digitacao" << true << QStringList{"BETA"} << "";
        QTest::newRow("ckIncremental") << "ckIncremental" << true << QStringList{"BETA"} << "";
        QTest::newRow("order list") << "ComboBox1" << true << QStringList{"BETA", "ACME"} << "";
        QTest::newRow("column title") << "titulo" << true << QStringList{"BETA", "ACME"} << "";
        QTest::newRow("limit") << "edLimite" << true << QStringList{"ACME"} << "";
        QTest::newRow("arrow keys") << "setas" << false << QStringList{"ACME", "BETA"} << "";
        QTest::newRow("double click") << "duploClique" << true << QStringList() << "BETA";
        QTest::newRow("Enter") << "Enter" << true << QStringList() << "BETA";
        QTest::newRow("Esc") << "Esc" << false << QStringList() << "ACME";
        QTest::newRow("Fechar") << "BtnFechar" << false << QStringList() << "ACME";
    }
    void searchWindow()
    {
        QFETCH(QString, handler);
        QFETCH(bool, toca);
        QFETCH(QStringList, linhas);
        QFETCH(QString, escolhido);
        auto w = fornecedores();
        ScriptedDialogs d;
        // Each search that could not run says so; a confirmation closes the window at the first.
        const QStringList caixas = !toca ? QStringList() : escolhido.isEmpty() ? QStringList({semServidor, semServidor})
                                                                               : QStringList({semServidor});
        for (const QString &c : caixas)
            d.expect(c);
        bool aberta = false;
        QStringList vistas;
        {
            ModalWatch<TfPesquisa> busca([&](TfPesquisa *p) {
                QCOMPARE(grade(p), (QStringList{"ACME", "BETA"}));
                m_rede->cut();
                // Twice: the second, a later action, meets a server known away.
                acionaPesquisa(p, handler);
                QCoreApplication::processEvents();
                if (p->isVisible())
                    acionaPesquisa(p, handler);
                aberta = p->isVisible();
                if (!aberta)
                    return;
                m_rede->restore();
                acionaPesquisa(p, handler);
                vistas = grade(p);
                QTimer::singleShot(0, p, &QDialog::reject);
            });
            w->ui->ActLocalizar->trigger();
        }
        QVERIFY_DIALOGS(d);
        QCOMPARE(textos(d), caixas);
        QCOMPARE(aberta, escolhido.isEmpty());
        if (aberta) {
            QCOMPARE(vistas, linhas);
        } else {
            // Closed while the server was away: the next search, once it is back, does the same.
            m_rede->restore();
            if (!toca) {
                // Nothing met the outage, so nothing knows the connection went with it: it
                // is opened again here, and the next search is only the handler's.
                QSqlDatabase db = m_dm->ConexaoBD();
                db.close();
                Db::open(db, Db::Mode::Main);
            }
            ModalWatch<TfPesquisa> busca([&](TfPesquisa *p) { acionaPesquisa(p, handler); });
            w->ui->ActLocalizar->trigger();
            QVERIFY_DIALOGS(d);
            QCOMPARE(w->form->DBEdit1->text(), escolhido);
        }
        QVERIFY(!m_dm->servidorAusente());
    }
};

QTEST_MAIN(TestServidorAusente)
#include "tst_servidorausente.moc"
