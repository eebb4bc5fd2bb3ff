#include "cadastro.h"
#include "fakeclock.h"
#include "fmdespesas.h"
#include "gridquery.h"
#include "inifile.h"
#include "scripteddialogs.h"
#include "tcpforwarder.h"
#include "ui_fmdespesas.h"

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>

using namespace administracao;

namespace {
// The toolkit's own boxes, as the operator meets them: each takes the focus, and
// is answered with Return once it has it. The texts are kept in order.
class CaixasReais : public Dialogs {
public:
    CaixasReais() : m_antes(Dialogs::get())
    {
        Dialogs::set(this);
        QObject::connect(&m_operador, &QTimer::timeout, [] {
            QWidget *caixa = QApplication::activeModalWidget();
            QWidget *foco = QApplication::focusWidget();
            if (qobject_cast<QMessageBox *>(caixa))
                QTest::keyClick(foco && foco->window() == caixa ? foco : caixa, Qt::Key_Return);
        });
        m_operador.start(100);
    }
    ~CaixasReais() override { Dialogs::set(&m_antes); }
    int show(const Message &m) override
    {
        textos << m.text;
        return WidgetDialogs().show(m);
    }
    std::optional<QString> input(const QString &, const QString &prompt, const QString &, bool, int) override
    {
        textos << prompt;
        return std::nullopt;
    }
    QStringList textos;

private:
    Dialogs &m_antes;
    QTimer m_operador;
};
} // namespace

// The expense book: list, filters and orders, entry, correction, deletion, archive.
class TestFmDespesas : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;

    int despesa(const QString &obs, const QString &quitada, const QString &vencimento, double valor = 10,
                const QString &origem = "DESPESA")
    {
        c->outra("INSERT INTO tbdespesa (idgrupodespesa, idsubgrupodespesa, obs, valor, quitada, datavencimento, "
                 "datalancamento, publicado, arquivomorto, origem) VALUES (1, 0, :o, :v, :q, :d, '2026-01-01', 'N', "
                 "'N', :origem)",
                 {{"o", obs.isNull() ? QVariant() : obs}, {"v", valor}, {"q", quitada}, {"d", vencimento},
                  {"origem", origem}});
        return c->valor("SELECT MAX(iddespesa) FROM tbdespesa").toInt();
    }
    static QStringList lista(const TfmDespesas &w)
    {
        QStringList out;
        for (int i = 0; i < w.qyDespesas->count(); ++i)
            out << w.qyDespesas->value(i, "obs").toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        c = std::make_unique<Cadastro>("fmdespesas");
        for (const char *quando : {"INSERT", "UPDATE"})
            c->outra(QStringLiteral("CREATE TRIGGER recusa_despesa_%1 BEFORE %1 ON tbdespesa FOR EACH ROW BEGIN "
                                    "IF NEW.obs = 'RECUSADA' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                                    "'despesa recusada'; END IF; END")
                         .arg(quando));
    }
    void cleanupTestCase() { c.reset(); }
    void init()
    {
        c->limpa({"tbdespesa", "tbgrupodespesa", "tbsubgrupodespesa"});
        c->outra("INSERT INTO tbgrupodespesa (idgrupodespesa, descricao) VALUES (1, 'FIXAS')");
        dmDados->ArquivoIni->writeInteger("DESPESAS", "ORDEM", 0);
    }

    void filtros_data()
    {
        QTest::addColumn<QString>("pesquisa");
        QTest::addColumn<bool>("naoQuitadas");
        QTest::addColumn<bool>("aVencer");
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QStringList>("vistas");
        QTest::newRow("all, by due date, obs NULL listed") << "" << false << false << 0
                                                            << QStringList{"LUZ", "", "AGUA 50%", "ALUGUEL"};
        QTest::newRow("by value") << "" << false << false << 2 << QStringList{"ALUGUEL", "AGUA 50%", "", "LUZ"};
        QTest::newRow("by memo") << "" << false << false << 3 << QStringList{"", "AGUA 50%", "ALUGUEL", "LUZ"};
        QTest::newRow("search is literal") << "50%" << false << false << 0 << QStringList{"AGUA 50%"};
        QTest::newRow("search anywhere") << "gu" << false << false << 0 << QStringList{"AGUA 50%", "ALUGUEL"};
        QTest::newRow("unpaid") << "" << true << false << 0 << QStringList{"LUZ", "", "ALUGUEL"};
        QTest::newRow("due later than today") << "" << false << true << 0 << QStringList{"AGUA 50%", "ALUGUEL"};
    }
    void filtros()
    {
        QFETCH(QString, pesquisa);
        QFETCH(bool, naoQuitadas);
        QFETCH(bool, aVencer);
        QFETCH(int, ordem);
        QFETCH(QStringList, vistas);
        FakeClock clock(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
        ScriptedDialogs dialogs;
        despesa("ALUGUEL", "N", "2026-06-01", 1);
        despesa("LUZ", "N", "2026-05-03", 300);
        despesa(QString(), "N", "2026-05-04", 200);
        despesa("AGUA 50%", "S", "2026-05-05", 50);
        despesa("ARQUIVADA", "S", "2026-05-05", 50);
        c->outra("UPDATE tbdespesa SET arquivomorto = 'S' WHERE obs = 'ARQUIVADA'");
        TfmDespesas w;
        w.show();
        w.ui->CheckBox1->setChecked(naoQuitadas);
        w.ui->CheckBox2->setChecked(aVencer);
        w.ui->Edit2->setText(pesquisa);
        QCOMPARE(w.tmPesquisa->isActive(), !pesquisa.isEmpty());
        w.DefineOrdem(ordem);
        QCOMPARE(lista(w), vistas);
        QCOMPARE(dmDados->ArquivoIni->readInteger("DESPESAS", "ORDEM", -1), ordem);
        // The order chosen comes back with the window.
        TfmDespesas outra;
        outra.show();
        QCOMPARE(outra.ordem(), ordem);
        QVERIFY_DIALOGS(dialogs);
    }

    // A new expense takes its key from the insert; a correction moves the entry
    // date and sets the payment date once it is paid.
    void insereCorrige()
    {
        FakeClock clock(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
        ScriptedDialogs dialogs;
        TfmDespesas w;
        w.show();
        QVERIFY(w.ui->Button3->isEnabled());
        w.Button3Click();
        QVERIFY(w.ui->Memo1->isVisible());
        QVERIFY(!w.ui->Button4->isEnabled() && !w.ui->Button7->isEnabled());
        w.ui->Memo1->setText("INTERNET");
        w.ui->JvCalcEdit1->setText("99,90");
        w.ui->ComboBox1->setCurrentIndex(0); // Sim
        w.ui->DateTimePicker1->setDate(QDate(2026, 5, 10));
        QTest::keyClick(w.ui->JvCalcEdit1, Qt::Key_Return);
        QCOMPARE(w.qyDespesas->value("obs").toString(), QStringLiteral("INTERNET"));
        QCOMPARE(c->valor("SELECT CONCAT_WS('|', idgrupodespesa, idsubgrupodespesa, valor, quitada, "
                          "IFNULL(datapagamento, '-'), datalancamento, datavencimento, publicado, arquivomorto, origem) "
                          "FROM tbdespesa WHERE obs = 'INTERNET'"),
                 QStringLiteral("1|0|99.90|S|-|2026-05-04|2026-05-10|N|N|DESPESA"));
        clock.setNow(QDateTime(QDate(2026, 5, 6), QTime(9, 0)));
        w.Button4Click();
        QCOMPARE(w.ui->Button2->text(), QStringLiteral("Atualizar"));
        QCOMPARE(w.ui->ComboBox1->currentText(), QStringLiteral("Sim"));
        w.ui->JvCalcEdit1->setText("89,90");
        w.Button2Click();
        QCOMPARE(w.ui->Button2->text(), QStringLiteral("&Inserir"));
        QCOMPARE(c->valor("SELECT CONCAT_WS('|', valor, datapagamento, datalancamento) FROM tbdespesa WHERE obs = 'INTERNET'"),
                 QStringLiteral("89.90|2026-05-06|2026-05-06"));
        QVERIFY_DIALOGS(dialogs);
    }

    // Delete acts only when "E&xcluir" is enabled.
    void teclaDelete()
    {
        ScriptedDialogs dialogs;
        despesa("CAIXA", "N", "2026-05-01", 10, "CAIXA");
        despesa("LUZ", "N", "2026-05-02", 12.5);
        TfmDespesas w;
        w.show();
        QCOMPARE(w.qyDespesas->value("obs").toString(), QStringLiteral("CAIXA"));
        QVERIFY(!w.ui->Button7->isEnabled());
        QTest::keyClick(w.ui->DBGrid1, Qt::Key_Delete);
        w.qyDespesas->setCurrent(1);
        QVERIFY(w.ui->Button7->isEnabled());
        w.Button4Click(); // editing: no deletion either
        QTest::keyClick(w.ui->DBGrid1, Qt::Key_Delete);
        w.Button5Click();
        dialogs.expect("O lançamento abaixo:\nFIXAS/\nLUZ\nR$ 12,50\n\nSerá excluído! Tem certeza?", Dialogs::Yes);
        QTest::keyClick(w.ui->DBGrid1, Qt::Key_Delete);
        QCOMPARE(c->linhas("SELECT obs FROM tbdespesa"), QStringList{"CAIXA"});
        QVERIFY_DIALOGS(dialogs);
    }

    // The correction goes to the row taken at "&Editar", whatever the list shows meanwhile.
    void atualizarGravaNaLinhaEditada()
    {
        ScriptedDialogs dialogs;
        despesa("ALUGUEL", "N", "2026-06-01", 1000);
        despesa("LUZ", "N", "2026-05-03", 300);
        TfmDespesas w;
        w.show();
        QVERIFY(w.qyDespesas->locate("obs", "ALUGUEL"));
        w.Button4Click();
        w.ui->Edit2->setText("LUZ");
        w.tmPesquisaTimer();
        QCOMPARE(lista(w), QStringList{"LUZ"});
        w.ui->JvCalcEdit1->setText("1100,00");
        w.Button2Click();
        QCOMPARE(c->linhas("SELECT CONCAT_WS('|', obs, valor) FROM tbdespesa ORDER BY obs"),
                 (QStringList{"ALUGUEL|1100.00", "LUZ|300.00"}));
        QVERIFY_DIALOGS(dialogs);
    }

    // "Atualizar" of an expense another station deleted meanwhile is refused and keeps
    // what was typed; one that writes the values already stored is no conflict.
    void atualizarOutraEstacao_data()
    {
        QTest::addColumn<bool>("excluida");
        QTest::newRow("deleted by another station") << true;
        QTest::newRow("same values written again") << false;
    }
    void atualizarOutraEstacao()
    {
        QFETCH(bool, excluida);
        FakeClock clock(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
        ScriptedDialogs dialogs;
        const int id = despesa("ALUGUEL", "N", "2026-06-01", 1000);
        despesa("LUZ", "N", "2026-05-03", 300);
        TfmDespesas w;
        w.show();
        QVERIFY(w.qyDespesas->locate("obs", "ALUGUEL"));
        if (!excluida) {
            w.Button4Click();
            w.Button2Click(); // the entry date moves: the row changes once
        }
        w.Button4Click();
        if (excluida) {
            c->outra("DELETE FROM tbdespesa WHERE iddespesa = :id", {{"id", id}});
            w.ui->Memo1->setText("ALUGUEL MAIO");
            w.ui->JvCalcEdit1->setText("1100,00");
            dialogs.expect("O registro foi alterado ou excluído por outra estação. Localize-o novamente.");
        }
        w.Button2Click();
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(w.editando, excluida);
        if (excluida) {
            QCOMPARE(dialogs.shown.first().kind, Dialogs::Error);
            QCOMPARE(w.ui->Button2->text(), QStringLiteral("Atualizar"));
            QCOMPARE(w.ui->Memo1->text(), QStringLiteral("ALUGUEL MAIO"));
            QCOMPARE(w.ui->JvCalcEdit1->text(), QStringLiteral("1100,00"));
        }
        QCOMPARE(c->linhas("SELECT CONCAT_WS('|', obs, valor) FROM tbdespesa ORDER BY obs"),
                 excluida ? QStringList({"LUZ|300.00"}) : QStringList({"ALUGUEL|1000.00", "LUZ|300.00"}));
    }

    // After a lost connection the next save runs on a new one; so do the deletion and the archive.
    void conexaoPerdida_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::newRow("save") << "gravar";
        QTest::newRow("delete") << "excluir";
        QTest::newRow("archive") << "arquivar";
    }
    void conexaoPerdida()
    {
        QFETCH(QString, acao);
        ScriptedDialogs dialogs;
        despesa("PAGA", "S", "2026-05-01");
        TfmDespesas w;
        w.show();
        const auto executa = [&](bool perdida) {
            if (acao == "excluir")
                dialogs.expect("O lançamento abaixo:\nFIXAS/\nPAGA\nR$ 10,00\n\nSerá excluído! Tem certeza?", Dialogs::Yes);
            else if (acao == "arquivar")
                dialogs.expect("O arquivo morto irá converter apenas as despesas QUITADAS. Após executar esta operação, "
                               "não será mais possível editar os registros. \nVocê tem certeza?",
                               Dialogs::Yes);
            if (perdida)
                dialogs.expectPrefix("Sem conexão com o servidor de banco de dados");
            if (acao == "gravar") {
                w.Button3Click();
                w.ui->Memo1->setText("INTERNET");
                w.ui->JvCalcEdit1->setText("99,90");
                w.Button2Click();
            } else if (acao == "excluir") {
                w.Button7Click();
            } else {
                w.Button6Click();
            }
            QVERIFY_DIALOGS(dialogs);
        };
        c->derrubaConexao();
        executa(true);
        executa(false);
        QVERIFY(!dmDados->servidorAusente());
        QCOMPARE(c->linhas("SELECT CONCAT(obs, arquivomorto) FROM tbdespesa ORDER BY obs"),
                 acao == "gravar"    ? QStringList({"INTERNETN", "PAGAN"})
                 : acao == "excluir" ? QStringList()
                                     : QStringList({"PAGAS"}));
        QVERIFY_DIALOGS(dialogs);
    }

    // A save that fails (the server lost, a refusal of the server) keeps what was
    // typed on screen, still editing, and says why; the next try writes it once.
    void falhaMantemODigitado_data()
    {
        QTest::addColumn<bool>("atualizar");
        QTest::addColumn<QString>("falha");
        for (const bool atualizar : {false, true}) {
            const char *acao = atualizar ? "Atualizar" : "Inserir";
            QTest::addRow("%s, server lost", acao) << atualizar << "conexao";
            QTest::addRow("%s, refused by the server", acao) << atualizar << "recusa";
        }
    }
    void falhaMantemODigitado()
    {
        QFETCH(bool, atualizar);
        QFETCH(QString, falha);
        ScriptedDialogs dialogs;
        despesa("LUZ", "N", "2026-05-03", 300);
        TfmDespesas w;
        w.show();
        if (atualizar)
            w.Button4Click();
        else
            w.Button3Click();
        const QString botao = w.ui->Button2->text();
        w.ui->Memo1->setText(falha == "recusa" ? "RECUSADA" : "INTERNET");
        w.ui->JvCalcEdit1->setText("99,90");
        if (falha == "conexao") {
            c->derrubaConexao();
            dialogs.expectPrefix("Sem conexão com o servidor de banco de dados");
        } else {
            dialogs.expect("Não foi possível gravar. Mensagem: \ndespesa recusada");
        }
        QTest::keyClick(w.ui->JvCalcEdit1, Qt::Key_Return);
        QVERIFY_DIALOGS(dialogs);
        QVERIFY(w.editando);
        QVERIFY(w.ui->Memo1->isVisible());
        QCOMPARE(w.ui->Button2->text(), botao);
        QCOMPARE(w.ui->Memo1->text(), falha == "recusa" ? QStringLiteral("RECUSADA") : QStringLiteral("INTERNET"));
        QCOMPARE(w.ui->JvCalcEdit1->text(), QStringLiteral("99,90"));
        QCOMPARE(c->linhas("SELECT CONCAT_WS('|', obs, valor) FROM tbdespesa"), QStringList{"LUZ|300.00"});
        // Corrected, the same entry is written once.
        w.ui->Memo1->setText("INTERNET");
        w.Button2Click();
        QVERIFY_DIALOGS(dialogs);
        QVERIFY(!w.editando);
        QCOMPARE(c->linhas("SELECT CONCAT_WS('|', obs, valor) FROM tbdespesa ORDER BY obs"),
                 atualizar ? QStringList{"INTERNET|99.90"} : QStringList({"INTERNET|99.90", "LUZ|300.00"}));
    }

    // A group typed while its creation failed is the expense's group at the save,
    // never the row the list happened to stand on.
    void grupoDigitadoEmFalhaVaiComASalva()
    {
        ScriptedDialogs dialogs;
        c->outra("INSERT INTO tbsubgrupodespesa (idgrupodespesa, descricao) VALUES (1, 'ALUGUEL')");
        TfmDespesas w;
        w.show();
        w.Button3Click();
        QCOMPARE(w.ui->dbGrupo->currentText(), QStringLiteral("FIXAS"));
        QCOMPARE(w.ui->dbSubGrupo->currentText(), QStringLiteral("ALUGUEL"));
        c->derrubaConexao();
        dialogs.expectPrefix("Sem conexão com o servidor de banco de dados");
        w.ui->dbGrupo->setEditText("GRUPO X");
        w.categorias->dbGrupoExit();
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(w.ui->dbGrupo->currentText(), QStringLiteral("GRUPO X"));
        QCOMPARE(c->linhas("SELECT descricao FROM tbgrupodespesa"), QStringList{"FIXAS"});
        // The server is back.
        w.ui->Memo1->setText("INTERNET");
        w.ui->JvCalcEdit1->setText("99,90");
        w.Button2Click();
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(c->linhas("SELECT CONCAT_WS('|', g.descricao, s.descricao, s.idgrupodespesa = d.idgrupodespesa) "
                           "FROM tbdespesa d JOIN tbgrupodespesa g ON g.idgrupodespesa = d.idgrupodespesa "
                           "LEFT JOIN tbsubgrupodespesa s ON s.idsubgrupodespesa = d.idsubgrupodespesa"),
                 QStringList{"GRUPO X|ALUGUEL|1"});
        QCOMPARE(w.qyDespesas->value("obs").toString(), QStringLiteral("INTERNET"));
    }

    // Leaving the subgroup combo creates the subgroup under the group the screen
    // shows: a group typed whose creation failed is created first; with the group
    // combo emptied, nothing. Never under the row the group list stands on.
    void subgrupoSoNoGrupoMostrado_data()
    {
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QStringList>("subgrupos");
        QTest::newRow("group typed during an outage") << "GRUPO W" << QStringList{"GRUPO W|SUB STRAY"};
        QTest::newRow("group combo emptied") << "" << QStringList();
    }
    void subgrupoSoNoGrupoMostrado()
    {
        QFETCH(QString, grupo);
        QFETCH(QStringList, subgrupos);
        ScriptedDialogs dialogs;
        c->outra("INSERT INTO tbgrupodespesa (descricao) VALUES ('GRUPO X')");
        TfmDespesas w;
        w.show();
        QApplication::setActiveWindow(&w);
        w.Button3Click();
        const int x = w.ui->dbGrupo->findText("GRUPO X");
        w.ui->dbGrupo->setCurrentIndex(x);
        emit w.ui->dbGrupo->activated(x);
        QCOMPARE(w.categorias->nomeGrupo(), QStringLiteral("GRUPO X"));
        QLineEdit *edGrupo = w.ui->dbGrupo->lineEdit();
        QTRY_VERIFY(edGrupo->hasFocus());
        if (!grupo.isEmpty()) {
            c->derrubaConexao();
            dialogs.expectPrefix("Sem conexão com o servidor de banco de dados");
        }
        edGrupo->selectAll();
        QTest::keyClick(edGrupo, Qt::Key_Backspace);
        QTest::keyClicks(edGrupo, grupo);
        QTest::keyClick(edGrupo, Qt::Key_Tab);
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(w.ui->dbGrupo->currentText(), grupo);
        QCOMPARE(QApplication::focusWidget(), w.ui->dbSubGrupo);
        QLineEdit *edSubgrupo = w.ui->dbSubGrupo->lineEdit();
        edSubgrupo->selectAll();
        QTest::keyClicks(edSubgrupo, "SUB STRAY");
        QTest::keyClick(edSubgrupo, Qt::Key_Tab);
        QVERIFY_DIALOGS(dialogs);
        QCOMPARE(c->linhas("SELECT CONCAT_WS('|', g.descricao, s.descricao) FROM tbsubgrupodespesa s "
                           "LEFT JOIN tbgrupodespesa g ON g.idgrupodespesa = s.idgrupodespesa"),
                 subgrupos);
        QCOMPARE(w.ui->dbGrupo->currentText(), grupo);
        QCOMPARE(w.ui->dbSubGrupo->currentText(), QStringLiteral("SUB STRAY"));
    }

    // The server goes away right after the save's commit: the expense stands saved,
    // once, and the box says only that the list could not be read.
    void quedaDepoisDoCommit()
    {
        ScriptedDialogs dialogs;
        TcpForwarder rede(TestDb::server().host, quint16(TestDb::server().port));
        const auto volta = c->atravesDe(rede);
        TfmDespesas w;
        w.show();
        w.Button3Click();
        w.ui->Memo1->setText("INTERNET");
        w.ui->JvCalcEdit1->setText("99,90");
        rede.cutAfterCommit();
        dialogs.expect(TextoLeituraSemConexao);
        w.Button2Click();
        QVERIFY_DIALOGS(dialogs);
        QVERIFY(c->dm->servidorAusente());
        QVERIFY(!w.editando);
        QCOMPARE(c->linhas("SELECT CONCAT_WS('|', obs, valor) FROM tbdespesa"), QStringList{"INTERNET|99.90"});
    }

    // The server is away: a group typed and the combo left with Tab says so in one
    // box, answered with Return. The box taking the focus and the book taking it back
    // are no new exit of a combo: no other box follows, and the book is the operator's
    // again, on the next combo, with the name typed.
    void saidaDoGrupoSemServidorUmaCaixa()
    {
        TcpForwarder rede(TestDb::server().host, quint16(TestDb::server().port));
        const auto volta = c->atravesDe(rede);
        CaixasReais caixas;
        TfmDespesas w;
        w.show();
        QApplication::setActiveWindow(&w);
        w.Button3Click();
        QLineEdit *grupo = w.ui->dbGrupo->lineEdit();
        QTRY_VERIFY(grupo->hasFocus());
        rede.cut();
        grupo->selectAll();
        QTest::keyClicks(grupo, "GRUPO X");
        // Every box that comes is answered as the first. The server comes back after
        // a while of the outage, which would end a cycle of boxes.
        QStringList naQueda;
        bool voltou = false;
        QTimer servidor;
        servidor.setSingleShot(true);
        connect(&servidor, &QTimer::timeout, [&] {
            naQueda = caixas.textos;
            rede.restore();
            voltou = true;
        });
        servidor.start(3000);
        QTest::keyClick(grupo, Qt::Key_Tab);
        if (!voltou) {
            // The box answered, the window manager hands the book its activation back;
            // a while more of the outage with the book in front.
            QApplication::setActiveWindow(&w);
            servidor.start(1500);
        }
        QTRY_VERIFY_WITH_TIMEOUT(voltou, 10000);
        QCOMPARE(naQueda, QStringList{ModuloDados::TextoSemConexao});
        QCOMPARE(caixas.textos, naQueda);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(QApplication::focusWidget(), w.ui->dbSubGrupo);
        QCOMPARE(w.ui->dbGrupo->currentText(), QStringLiteral("GRUPO X"));
        QVERIFY(w.editando);
        QCOMPARE(c->linhas("SELECT descricao FROM tbgrupodespesa"), QStringList{"FIXAS"});
    }

    // The connection drops once the new expense's COMMIT was sent, before its answer came:
    // nothing says it was undone, and what was typed stays on screen. "Inserir" again,
    // once the server answers, looks first for the lost one: found, the operator is told
    // and the book leaves edit with it in the list, never written twice; not found, it is
    // written once.
    void gravacaoSemResposta_data()
    {
        QTest::addColumn<bool>("gravou"); // the server ran the COMMIT
        QTest::newRow("committed") << true;
        QTest::newRow("rolled back") << false;
    }
    void gravacaoSemResposta()
    {
        QFETCH(bool, gravou);
        ScriptedDialogs dialogs;
        TcpForwarder rede(TestDb::server().host, quint16(TestDb::server().port));
        const auto volta = c->atravesDe(rede);
        c->dm->IntervaloReconexao = 0;
        TfmDespesas w;
        w.show();
        w.Button3Click();
        w.ui->Memo1->setText("INTERNET");
        w.ui->JvCalcEdit1->setText("99,90");
        rede.cutAtCommit(gravou);
        dialogs.expect(ModuloDados::TextoGravacaoIncerta);
        QTest::keyClick(w.ui->JvCalcEdit1, Qt::Key_Return);
        QVERIFY_DIALOGS(dialogs);
        QVERIFY(c->dm->servidorAusente());
        QVERIFY(w.editando);
        QCOMPARE(w.ui->Memo1->text(), QStringLiteral("INTERNET"));
        QCOMPARE(c->linhas("SELECT CONCAT_WS('|', obs, valor) FROM tbdespesa").size(), gravou ? 1 : 0);

        rede.restore();
        if (gravou)
            dialogs.expect(ModuloDados::TextoGravacaoFeita);
        QTest::keyClick(w.ui->JvCalcEdit1, Qt::Key_Return);
        QVERIFY_DIALOGS(dialogs);
        QVERIFY(!c->dm->servidorAusente());
        QVERIFY(!w.editando);
        QCOMPARE(c->linhas("SELECT CONCAT_WS('|', obs, valor) FROM tbdespesa"), QStringList{"INTERNET|99.90"});
        QCOMPARE(w.qyDespesas->value("obs").toString(), QStringLiteral("INTERNET"));
    }

    void arquivoMorto()
    {
        ScriptedDialogs dialogs;
        despesa("PAGA", "S", "2026-05-01");
        despesa("ABERTA", "N", "2026-05-02");
        TfmDespesas w;
        w.show();
        dialogs.expect("O arquivo morto irá converter apenas as despesas QUITADAS. Após executar esta operação, não "
                       "será mais possível editar os registros. \nVocê tem certeza?",
                       Dialogs::Yes);
        w.Button6Click();
        QCOMPARE(lista(w), QStringList{"ABERTA"});
        QCOMPARE(c->linhas("SELECT CONCAT(obs, arquivomorto) FROM tbdespesa ORDER BY obs"),
                 (QStringList{"ABERTAN", "PAGAS"}));
        QVERIFY_DIALOGS(dialogs);
    }
};

QTEST_MAIN(TestFmDespesas)
#include "tst_fmdespesas.moc"
