#include "consumo.h"
#include "dados.h"
#include "database.h"
#include "doorboard.h"
#include "fakeclock.h"
#include "firetimer.h"
#include "fmlancaobs.h"
#include "fmlistaprecos.h"
#include "fmlistpratos.h"
#include "fmmain.h"
#include "fmrelticketq.h"
#include "fmtransfereprod.h"
#include "gridtext.h"
#include "inifile.h"
#include "loggedin.h"
#include "modal.h"
#include "scripteddialogs.h"
#include "tcpforwarder.h"
#include "testdb.h"
#include "ui_fmlancaobs.h"
#include "ui_fmlistaprecos.h"
#include "ui_fmlistpratos.h"
#include "ui_fmmain.h"
#include "ui_fmtransfereprod.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace operacao;

// Consumption on the front desk: posting, vouchers, deleting and moving lines,
// the pickers and the entry tickets, against the real server.
class TestConsumo : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TdmDados> m_dm;
    QSqlDatabase db() { return m_db->db(); }
    QString path(const QString &f) const { return m_home.filePath(f); }
    const QDateTime entrada{QDate(2026, 5, 1), QTime(21, 30, 0)};

    void config(const QString &chave, const QString &valor) { IniFile(path("sistema.ini")).writeString("CONFIG", chave, valor); }
    void login()
    {
        m_dm = loggedIn(Login::Program::Operacao, "ANA");
        m_dm->leParametros();
        m_dm->NomeEmpresa = "Motel Lua Azul";
    }
    std::unique_ptr<TfmMain> window()
    {
        auto w = std::make_unique<TfmMain>();
        for (QTimer *t : w->timers())
            t->stop();
        return w;
    }
    int room(const QString &numero, const QString &situacao, const QDateTime &e = {}, const QDateTime &s = {})
    {
        Db::exec(db(), "insert into aptos (numero, descricao, classificacao, situacao, datahora_e, datahora_s) "
                       "values (:n, :d, '00001', :s, :e, :x)",
                 {{"n", numero}, {"d", "Suíte " + numero}, {"s", situacao}, {"e", e}, {"x", s}});
        const int c = Db::scalar(db(), "select last_insert_id()").toInt();
        Db::commit(db());
        return c;
    }
    int produto(const QString &codigo, const QString &descricao, double venda, int imprimir = -1)
    {
        Db::exec(db(), "insert into estoque (codigo, descricao, venda, quantidade, imprimir) values (:c, :d, :v, 10, :i)",
                 {{"c", codigo}, {"d", descricao}, {"v", venda}, {"i", imprimir}});
        const int c = Db::scalar(db(), "select last_insert_id()").toInt();
        Db::commit(db());
        return c;
    }
    QStringList fila()
    {
        QStringList r;
        QSqlQuery q = Db::exec(m_db->second(), "select texto from impressao order by contador");
        while (q.next())
            r << q.value(0).toString();
        Db::commit(m_db->second());
        return r;
    }
    // The committed lines: numero, datahora_e, produto, descricao, quantidade, valor, operador, prato.
    QList<QVariantList> linhas()
    {
        QList<QVariantList> r;
        QSqlQuery q = Db::exec(m_db->second(), "select numero, datahora_e, produto, descricao, quantidade, "
                                               "cast(valor as double), operador, prato from consumo order by contador");
        while (q.next())
            r.append({q.value(0).toInt(), q.value(1).toDateTime(), q.value(2).toInt(), q.value(3).toString(),
                      q.value(4).toInt(), Dinheiro::fromReais(q.value(5).toDouble()).emCentavos(), q.value(6).toString(),
                      q.value(7).toString()});
        Db::commit(m_db->second());
        return r;
    }
    QByteArray arquivo(const QString &f)
    {
        QFile r(path(f));
        return r.open(QIODevice::ReadOnly) ? r.readAll() : QByteArray();
    }
    // Picks the product or dish `descricao` in its picker, then posts `quantidade`.
    template <class Picker>
    void escolhe(TfmMain &w, const QString &texto, void (TfmMain::*abre)())
    {
        whenModal<Picker>([texto](Picker *p) {
            p->busca->query.locate("descricao", texto);
            p->accept();
        });
        (w.*abre)();
    }

private slots:
    void initTestCase()
    {
        qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
        qputenv("MOTEL_DRIVE_C", m_home.path().toLocal8Bit());
        m_db = std::make_unique<TestDb>("consumo");
    }
    void init()
    {
        m_db->truncate({"aptos", "classif", "consumo", "impressao", "estoque", "pratos", "anormal"});
        Db::exec(db(), "insert into classif (codigo, descricao, pontuacaoporvisita) values ('00001', 'Standard', 0)");
        Db::commit(db());
        QFile::remove(path("sistema.ini"));
        QFile::remove(path("nota.txt"));
        m_db->writeSettings(path("sistema.ini"));
        config("USARCONTROLEDEPORTAS", "0");
        Doors::setBoard(nullptr);
    }
    void cleanup() { m_dm.reset(); }

    void postsProductAndDishLines_data()
    {
        QTest::addColumn<bool>("prato");
        QTest::addColumn<bool>("soConsumo");
        QTest::newRow("product to a room") << false << false;
        QTest::newRow("dish to a room") << true << false;
        QTest::newRow("product to the counter sale") << false << true;
    }
    void postsProductAndDishLines()
    {
        QFETCH(bool, prato);
        QFETCH(bool, soConsumo);
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(22, 5, 40)));
        const int apto = room("07", "1", entrada);
        const int cerveja = produto("CER", "CERVEJA", 7.5);
        Db::exec(db(), "insert into pratos (descricao, valor, imprimir) values ('FILE A PARMEGIANA', 12345.67, -1)");
        const int file = Db::scalar(db(), "select last_insert_id()").toInt();
        Db::commit(db());
        login();
        auto w = window();
        dmDados->DataHoraAtual = QDateTime(QDate(2026, 5, 1), QTime(22, 5, 0));
        if (soConsumo)
            w->ui->rbSoConsumo->click();
        ScriptedDialogs d;
        if (prato) {
            escolhe<TfmListPratos>(*w, "FILE A PARMEGIANA", &TfmMain::Button4Click);
            QCOMPARE(w->ui->Edit3->text(), QString("1"));
            w->ui->Edit3->setText("2");
            QTest::keyClick(w->ui->Edit3, Qt::Key_Return);
        } else {
            escolhe<TfmListaPrecos>(*w, "CERVEJA", &TfmMain::Button2Click);
            QCOMPARE(w->ui->edQtd->text(), QString("1"));
            w->ui->edQtd->setText("2");
            w->ui->Button3->click();
        }
        QVERIFY_DIALOGS(d);
        const QList<QVariantList> l = linhas();
        QCOMPARE(l.size(), 1);
        const QVariantList esperada =
            prato ? QVariantList{apto, entrada, file, "FILE A PARMEGIANA - 01/05/26 22:05", 2, 2469134, "ANA", "S"}
                  : QVariantList{soConsumo ? 0 : apto, soConsumo ? dmDados->DataHoraAtual : entrada, cerveja, "CERVEJA", 2, 1500,
                                 "ANA", "N"};
        QCOMPARE(l[0], esperada);
        QVERIFY(fila().isEmpty());
        // The line shows in its own list only: the room's, or the counter sale's.
        QCOMPARE(w->qyConsumo().count(), 1);
        QCOMPARE(w->qyConsumo().text(0, 2), QString(prato ? "24691,34" : "15,00"));
        // The grid shows the line whole and still fits its place.
        w->ui->TabbedNotebook1->setCurrentWidget(w->ui->TabSheet2);
        w->show();
        QCOMPARE(textosCortados(w->ui->DBGrid5), QStringList());
        QVERIFY(larguraDasColunas(w->ui->DBGrid5) <= w->ui->DBGrid5->viewport()->width());
        w->ui->rbAptos->click();
        QCOMPARE(w->qyConsumo().count(), soConsumo ? 0 : 1);
        QVERIFY(w->ui->edDescricao->text().isEmpty() && w->ui->edQtd->text().isEmpty() && w->ui->Edit2->text().isEmpty());
    }

    void postingClearsAComputedBill()
    {
        login();
        auto w = window();
        w->ui->rbSoConsumo->click();
        auto lanca = [&] {
            w->ui->edDescricao->setText("AGUA");
            w->CodigoProduto = 1;
            w->PrecoProduto = Dinheiro::centavos(300);
            w->ui->edQtd->setText("1");
            w->Button3Click();
        };
        ScriptedDialogs d;
        lanca();
        w->buFecharcontaClick();
        QVERIFY(w->ui->buImprec->isEnabled() && w->ui->buSair->isEnabled());
        QCOMPARE(w->ui->edTotal->text(), QString("3,00"));
        lanca();
        QVERIFY_DIALOGS(d);
        QVERIFY(!w->ui->buImprec->isEnabled() && !w->ui->buSair->isEnabled());
        QCOMPARE(w->ui->edTotal->text(), QString("0,00"));
    }

    void voucherIsFourteenRowsOnlyForKitchenItemsWithTheSwitchOn_data()
    {
        QTest::addColumn<int>("imprimir");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("soConsumo");
        QTest::addColumn<bool>("voucher");
        QTest::newRow("kitchen, switch default") << 0 << QString() << false << true;
        QTest::newRow("kitchen, counter sale") << 0 << QString() << true << true;
        QTest::newRow("kitchen, switch off") << 0 << "0" << false << false;
        QTest::newRow("not for the kitchen") << -1 << "1" << false << false;
    }
    void voucherIsFourteenRowsOnlyForKitchenItemsWithTheSwitchOn()
    {
        QFETCH(int, imprimir);
        QFETCH(QString, serial);
        QFETCH(bool, soConsumo);
        QFETCH(bool, voucher);
        if (!serial.isEmpty())
            config("USARIMPRESSORASERIAL", serial);
        room("07", "1", entrada);
        produto("POR", "PORÇÃO DE FRITAS", 18.9, imprimir);
        login();
        auto w = window();
        dmDados->DataHoraAtual = QDateTime(QDate(2026, 5, 1), QTime(22, 5, 9));
        if (soConsumo)
            w->ui->rbSoConsumo->click();
        escolhe<TfmListaPrecos>(*w, "PORÇÃO DE FRITAS", &TfmMain::Button2Click);
        w->ui->edQtd->setText("3");
        ScriptedDialogs d;
        w->Button3Click();
        QVERIFY_DIALOGS(d);
        const QStringList esperada{"APTO", soConsumo ? "Só consumo" : "07 - Suíte 07", "", "01/05/26 22:05:09", "",
                                   "Qtde: 3  -       PORÇÃO DE FRITAS", "", "Atendente:_______________________", "",
                                   "VALOR: 56,70", "", "", "", ""};
        QCOMPARE(fila(), voucher ? esperada : QStringList());
        QCOMPARE(linhas().size(), 1);
    }

    void quantityIsCheckedBeforeAnythingIsWritten_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<bool>("lanca");
        QTest::addColumn<double>("preco");
        const QString falta = "Falta Item e/ou Quantidade para Consumo!";
        QTest::newRow("empty") << "X-BURGUER" << "" << falta << false << 2.5;
        QTest::newRow("0") << "X-BURGUER" << "0" << falta << false << 2.5;
        QTest::newRow("00") << "X-BURGUER" << "00" << falta << false << 2.5;
        QTest::newRow("-1") << "X-BURGUER" << "-1" << falta << false << 2.5;
        QTest::newRow("no item") << "" << "1" << falta << false << 2.5;
        QTest::newRow("abc") << "X-BURGUER" << "abc" << "'abc' não é um valor inteiro válido" << false << 2.5;
        QTest::newRow("999") << "X-BURGUER" << "999" << QString() << true << 2.5;
        QTest::newRow("999 making the largest line") << "X-BURGUER" << "999" << QString() << true << 100.1;
        QTest::newRow("999 past the largest line") << "X-BURGUER" << "999" << Formats::valorAcimaDoLimite() << false
                                                   << 100.11;
        QTest::newRow("a price of 10^17") << "X-BURGUER" << "1" << Formats::valorAcimaDoLimite() << false << 1e17;
    }
    void quantityIsCheckedBeforeAnythingIsWritten()
    {
        QFETCH(QString, item);
        QFETCH(QString, quantidade);
        QFETCH(QString, caixa);
        QFETCH(bool, lanca);
        QFETCH(double, preco);
        room("07", "1", entrada);
        login();
        auto w = window();
        // A kitchen item: nothing of the voucher may be queued either.
        w->ui->edDescricao->setText(item);
        w->ui->edDescricao->setProperty("Tag", 1);
        w->CodigoProduto = 5;
        w->PrecoProduto = Dinheiro::fromReais(preco);
        w->ui->edQtd->setText(quantidade);
        ScriptedDialogs d;
        if (!caixa.isEmpty())
            d.expect(caixa);
        w->Button3Click();
        QVERIFY_DIALOGS(d);
        if (!caixa.isEmpty())
            QCOMPARE(d.shown.first().kind, caixa.startsWith("Falta") ? Dialogs::Plain : Dialogs::Error);
        QCOMPARE(linhas().size(), lanca ? 1 : 0);
        QCOMPARE(fila().size(), lanca ? 14 : 0);
        if (lanca)
            QCOMPARE(linhas()[0][5].toLongLong(), 999 * Dinheiro::fromReais(preco).emCentavos());
    }

    void postingNeedsTheSameStayStillInTheRoom()
    {
        const int apto = room("07", "1", entrada);
        login();
        auto w = window();
        w->ui->edDescricao->setText("X-BURGUER");
        w->ui->edDescricao->setProperty("Tag", 1);
        w->ui->edQtd->setText("1");
        // Another station closes the stay and a new one begins.
        Db::exec(m_db->second(), "update aptos set datahora_e = :e where codigo = :c", {{"e", entrada.addSecs(600)}, {"c", apto}});
        Db::commit(m_db->second());
        ScriptedDialogs d;
        d.expect("UH não está mais ocupado com esta hospedagem!");
        w->Button3Click();
        QVERIFY_DIALOGS(d);
        QVERIFY(linhas().isEmpty());
        QVERIFY(fila().isEmpty());
        // With no room occupied at all.
        Db::exec(db(), "update aptos set situacao = '2'");
        Db::commit(db());
        d.expect("Não tem  UH ocupado para consumo!");
        w->Button3Click();
        QVERIFY_DIALOGS(d);
        QVERIFY(linhas().isEmpty());
    }

    // Room 03 chosen and CERVEJA x2 typed; another station ends the stay (and the
    // door opens a new one in the room) and the board's timer refreshes the list:
    // "Ok" writes to no other room, no new stay and not to the counter sale, and says why.
    void postingGoesOnlyToTheChosenStay_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("caixa");
        QTest::newRow("stay ended") << 0 << "UH não está mais ocupado com esta hospedagem!";
        QTest::newRow("stay ended and a new one began") << 1 << "UH não está mais ocupado com esta hospedagem!";
        // No room in the list yet, though another station opened one: no counter sale either.
        QTest::newRow("nothing chosen in an empty list") << 2 << "Não tem  UH ocupado para consumo!";
    }
    void postingGoesOnlyToTheChosenStay()
    {
        QFETCH(int, caso);
        QFETCH(QString, caixa);
        const int c = caso == 2 ? room("03", "0") : room("03", "1", entrada);
        if (caso != 2)
            for (const char *n : {"01", "06"})
                room(n, "1", entrada.addSecs(-3600));
        produto("CER", "CERVEJA", 7.5);
        login();
        auto w = window();
        w->ui->TabbedNotebook1->setCurrentWidget(w->ui->TabSheet2);
        if (caso != 2)
            QVERIFY(w->qyOcupados().locate("numero", "03"));
        escolhe<TfmListaPrecos>(*w, "CERVEJA", &TfmMain::Button2Click);
        w->ui->edQtd->setText("2");
        QSqlDatabase outra = m_db->second();
        if (caso != 2) {
            Db::exec(outra, "update aptos set situacao = '2', datahora_e = null, datahora_s = :s where codigo = :c",
                     {{"s", entrada.addSecs(3600)}, {"c", c}});
            Db::commit(outra);
            fireOnce(w->Timer4);
        }
        if (caso != 0) {
            Db::exec(outra, "update aptos set situacao = '1', datahora_e = :e, datahora_s = null where codigo = :c",
                     {{"e", entrada.addSecs(7200)}, {"c", c}});
            Db::commit(outra);
            if (caso == 1)
                fireOnce(w->Timer4);
        }
        if (caso != 2) {
            // Tabbing through the page into the list chooses no room either.
            w->show();
            QApplication::setActiveWindow(w.get());
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            w->ui->dbgOcupados->setFocus(Qt::TabFocusReason);
            QVERIFY(w->ui->dbgOcupados->hasFocus());
            QCOMPARE(w->qyOcupados().current(), -1);
        }
        ScriptedDialogs d;
        d.expect(caixa);
        w->ui->Button3->click();
        QVERIFY_DIALOGS(d);
        QCOMPARE(linhas(), QList<QVariantList>());
        // What was typed stays for the room the operator chooses next.
        QCOMPARE(w->ui->edDescricao->text(), QString("CERVEJA"));
        QCOMPARE(w->ui->edQtd->text(), QString("2"));
    }

    // The connection drops once the line's COMMIT was sent, before its answer came. The
    // operator clicks "Ok" again on what is still typed once the server answers: the lost
    // line is looked for first; found, the operator is told and nothing is written again,
    // the dish's kitchen voucher included; not found, the repeat posts it, once.
    void aPostingWithoutAnswerIsCheckedBeforeTheRepeat_data()
    {
        QTest::addColumn<bool>("prato");
        QTest::addColumn<bool>("gravou"); // the server ran the COMMIT
        for (const bool prato : {false, true})
            for (const bool gravou : {true, false})
                QTest::addRow("%s, %s", prato ? "dish" : "product", gravou ? "committed" : "rolled back")
                    << prato << gravou;
    }
    void aPostingWithoutAnswerIsCheckedBeforeTheRepeat()
    {
        QFETCH(bool, prato);
        QFETCH(bool, gravou);
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(22, 5, 40)));
        const int apto = room("07", "1", entrada);
        produto("CER", "CERVEJA", 7.5);
        // A dish goes to the kitchen: its voucher is queued with the line.
        Db::exec(db(), "insert into pratos (descricao, valor) values ('OMELETE', 7.5)");
        Db::commit(db());
        TcpForwarder rede(TestDb::server().host, quint16(TestDb::server().port));
        IniFile(path("sistema.ini")).writeString("BANCO", "PORTA", QString::number(rede.port()));
        login();
        m_dm->IntervaloReconexao = 0;
        auto w = window();
        dmDados->DataHoraAtual = QDateTime(QDate(2026, 5, 1), QTime(22, 5, 0));
        if (prato)
            escolhe<TfmListPratos>(*w, "OMELETE", &TfmMain::Button4Click);
        else
            escolhe<TfmListaPrecos>(*w, "CERVEJA", &TfmMain::Button2Click);
        QLineEdit *quantidade = prato ? w->ui->Edit3 : w->ui->edQtd;
        QPushButton *ok = prato ? w->ui->Button5 : w->ui->Button3;
        quantidade->setText("2");
        ScriptedDialogs d;
        d.expect(ModuloDados::TextoGravacaoIncerta);
        rede.cutAtCommit(gravou);
        ok->click();
        QVERIFY_DIALOGS(d);
        QVERIFY(m_dm->servidorAusente());
        QCOMPARE(linhas().size(), gravou ? 1 : 0);

        rede.restore();
        if (gravou)
            d.expect(ModuloDados::TextoGravacaoFeita + "\n\n" +
                     (prato ? "2 OMELETE - 01/05/26 22:05 (R$ 15,00)" : "2 CERVEJA (R$ 15,00)"));
        ok->click();
        QVERIFY_DIALOGS(d);
        QVERIFY(!m_dm->servidorAusente());
        // The stay's consumption as another station bills it: the line once.
        QCOMPARE(linhas().size(), 1);
        QCOMPARE(Db::scalar(m_db->second(), "select cast(sum(valor) as double) from consumo where numero = :c",
                            {{"c", apto}})
                     .toDouble(),
                 15.0);
        QCOMPARE(fila().size(), prato ? 14 : 0);
        QVERIFY(quantidade->text().isEmpty());
        QCOMPARE(w->qyConsumo().count(), 1);
    }

    void deletingALineLogsItAndPrintsTheNote_data()
    {
        QTest::addColumn<bool>("soConsumo");
        QTest::addColumn<bool>("fechada");
        QTest::addColumn<QString>("evento");
        QTest::addColumn<QByteArray>("meio");
        QTest::newRow("room") << false << false << "Exclusão de item de consumo: 2 CERVEJA. Motivo: Lançado errado"
                              << QByteArray("UH: 07\r\nEntrada: 01/05/26 21:30\r\n\r\nCERVEJA   2\r\nMotivo :\r\n"
                                            "Lan\xe7" "ado errado\r\n");
        QTest::newRow("after the bill") << false << true
                                        << "Exclusão de item de consumo: 2 CERVEJA - após fechamento. Motivo: Lançado errado"
                                        << QByteArray("UH: 07\r\nEntrada: 01/05/26 21:30\r\n\r\nCERVEJA   2\r\nMotivo :\r\n"
                                                      " - apos fechamento. Motivo: \r\nLan\xe7" "ado errado\r\n");
        QTest::newRow("counter sale") << true << false
                                      << "Exclusão de item de consumo (Só consumo): 2 CERVEJA. Motivo: Lançado errado"
                                      << QByteArray("CERVEJA   2\r\nMotivo :\r\n Exclus\xe3o de item de consumo (S\xf3 "
                                                    "consumo): Lan\xe7" "ado errado\r\n");
    }
    void deletingALineLogsItAndPrintsTheNote()
    {
        QFETCH(bool, soConsumo);
        QFETCH(bool, fechada);
        QFETCH(QString, evento);
        QFETCH(QByteArray, meio);
        FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(23, 0, 5)));
        const int apto = room("07", "1", entrada, fechada ? entrada.addSecs(3600) : QDateTime());
        Db::exec(db(), "insert into consumo (numero, datahora_e, produto, descricao, quantidade, valor, operador) values "
                       "(:n, :e, 1, 'CERVEJA', 2, 15, 'BIA'), (:n, :e, 1, 'AGUA', 1, 3, 'BIA')",
                 {{"n", soConsumo ? 0 : apto}, {"e", entrada}});
        Db::commit(db());
        config("IMPRIMEEM", "C:\\nota.txt");
        login();
        auto w = window();
        if (soConsumo)
            w->ui->rbSoConsumo->click();
        QCOMPARE(w->qyConsumo().value("descricao").toString(), QString("CERVEJA"));
        ScriptedDialogs d;
        // Cancelled, then empty: nothing happens.
        d.expect("Confirma exclusão ?", Dialogs::Yes);
        whenModal<TfmLancaOBS>([](TfmLancaOBS *o) {
            o->ui->Memo1->setPlainText("Lançado errado");
            o->ui->BitBtn2->click();
        });
        w->DBGrid5DblClick();
        d.expect("Confirma exclusão ?", Dialogs::Yes);
        whenModal<TfmLancaOBS>([](TfmLancaOBS *o) { o->ui->BitBtn1->click(); });
        w->DBGrid5DblClick();
        d.expect("Confirma exclusão ?", Dialogs::No);
        w->DBGrid5DblClick();
        QVERIFY_DIALOGS(d);
        QCOMPARE(linhas().size(), 2);
        QVERIFY(!QFile::exists(path("nota.txt")));

        d.expect("Confirma exclusão ?", Dialogs::Yes);
        whenModal<TfmLancaOBS>([](TfmLancaOBS *o) {
            QCOMPARE(o->windowTitle(), QString("Lançar observação"));
            QTest::keyClicks(o->ui->Memo1, QString(120, 'x'));
            QCOMPARE(o->texto().size(), 100);
            o->ui->Memo1->setPlainText("Lançado errado");
            o->ui->BitBtn1->click();
        });
        w->DBGrid5DblClick();
        QVERIFY_DIALOGS(d);
        QCOMPARE(linhas().size(), 1);
        QCOMPARE(linhas()[0][3].toString(), QString("AGUA"));
        QCOMPARE(w->qyConsumo().count(), 1);
        QSqlQuery q = Db::exec(m_db->second(), "select codigo, tipo, descricao, operador from anormal");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString() + q.value(1).toString(), QString("021O"));
        QCOMPARE(q.value(2).toString(), evento);
        QCOMPARE(q.value(3).toString(), QString("ANA"));
        Db::commit(m_db->second());
        const QByteArray nota = "-----Cancelamento de itens de consumo-----\r\n\r\nOperador :ANA\r\n"
                                + QByteArray(42, '-') + "\r\n\r\n" + meio
                                + "\r\n\r\nEmitido em   :01/05/2026 23:00:05\r\n\r\n\r\n\r\n\r\n\r\n";
        QCOMPARE(arquivo("nota.txt"), nota);
    }

    void aLineMovesOnlyToAnotherOccupiedRoomAndFollowsItsStay()
    {
        const int a = room("07", "1", entrada);
        const QDateTime outra = entrada.addSecs(-7200);
        const int b = room("08", "1", outra);
        room("09", "0");
        Db::exec(db(), "insert into consumo (numero, datahora_e, produto, descricao, quantidade, valor, operador) values "
                       "(:n, :e, 1, 'CERVEJA', 2, 15, 'BIA')",
                 {{"n", a}, {"e", entrada}});
        Db::commit(db());
        login();
        auto w = window();
        QVERIFY(w->qyOcupados().locate("numero", "07"));
        ScriptedDialogs d;
        whenModal<TfmTransfereprod>([](TfmTransfereprod *t) {
            QCOMPARE(t->windowTitle(), QString("Transferência de produtos de uma UH para outra"));
            QCOMPARE(rotuloCortado(t->ui->Label3), QString());
            QCOMPARE(t->qyAuxiliar.count(), 1);
            QCOMPARE(t->qyAuxiliar.value("numero").toString(), QString("08"));
            QCOMPARE(t->ui->DBText1->text(), QString("CERVEJA"));
            QVERIFY(t->ui->BitBtn1->isEnabled());
            t->ui->BitBtn1->click();
        });
        w->TransferirparaoutraUHJ1Click();
        QVERIFY_DIALOGS(d);
        QCOMPARE(linhas()[0][0].toInt(), b);
        QCOMPARE(linhas()[0][1].toDateTime(), outra);
        QCOMPARE(w->qyConsumo().count(), 0);

        // No other occupied room: nothing to move to.
        QVERIFY(w->qyOcupados().locate("numero", "08"));
        Db::exec(db(), "update aptos set situacao = '0' where codigo = :c", {{"c", a}});
        Db::commit(db());
        whenModal<TfmTransfereprod>([](TfmTransfereprod *t) {
            QCOMPARE(t->qyAuxiliar.count(), 0);
            QVERIFY(!t->ui->BitBtn1->isEnabled());
            t->accept();
        });
        w->TransferirparaoutraUHJ1Click();
        QCOMPARE(linhas()[0][0].toInt(), b);
        // The target left meanwhile, or no target: refused by the move itself.
        Consumo c(db());
        LinhaConsumo l;
        l.contador = Db::scalar(db(), "select contador from consumo").toInt();
        l.numero = b;
        QVERIFY(!c.transfere(l, a));
        QVERIFY(!c.transfere(l, 0));
        // A delete seen from the room the line has left deletes nothing.
        Consumo::Exclusao e;
        e.linha = l;
        e.linha.numero = a;
        QVERIFY(!c.exclui(e));
        QCOMPARE(Db::scalar(db(), "select count(*) from consumo").toInt(), 1);
        Db::rollback(db());
        QVERIFY_DIALOGS(d);
    }

    // A line of room 03 to delete, or to move to room 06; while the operator's
    // windows are open another station ends a stay (the closing takes its lines
    // along) or ends it and the door opens a new one, and the board's timer
    // refreshes: nothing is deleted, moved or logged, and the box says why.
    void lineCommandsKeepToTheChosenStays_data()
    {
        QTest::addColumn<bool>("mover");
        QTest::addColumn<QString>("quarto"); // whose stay changes
        QTest::addColumn<bool>("novaEstadia");
        QTest::newRow("delete, stay ended") << false << "03" << false;
        QTest::newRow("delete, stay ended and a new one began") << false << "03" << true;
        QTest::newRow("move, the line's stay ended") << true << "03" << false;
        QTest::newRow("move, target's stay ended") << true << "06" << false;
        QTest::newRow("move, target's stay ended and a new one began") << true << "06" << true;
    }
    void lineCommandsKeepToTheChosenStays()
    {
        QFETCH(bool, mover);
        QFETCH(QString, quarto);
        QFETCH(bool, novaEstadia);
        room("01", "1", entrada);
        const int c = room("03", "1", entrada);
        room("06", "1", entrada);
        Db::exec(db(), "insert into consumo (numero, datahora_e, produto, descricao, quantidade, valor, operador) values "
                       "(:n, :e, 1, 'CERVEJA', 2, 15, 'BIA')",
                 {{"n", c}, {"e", entrada}});
        Db::commit(db());
        config("IMPRIMEEM", "C:\\nota.txt");
        login();
        auto w = window();
        w->ui->TabbedNotebook1->setCurrentWidget(w->ui->TabSheet2);
        QVERIFY(w->qyOcupados().locate("numero", "03"));
        QCOMPARE(w->qyConsumo().count(), 1);
        const auto outraEstacao = [&] {
            QSqlDatabase outra = m_db->second();
            const QVariant alvo = Db::scalar(outra, "select codigo from aptos where numero = :n", {{"n", quarto}});
            Db::exec(outra, "update aptos set situacao = '2', datahora_e = null where codigo = :c", {{"c", alvo}});
            Db::exec(outra, "delete from consumo where numero = :c and :n = '03'", {{"c", alvo}, {"n", quarto}});
            if (novaEstadia)
                Db::exec(outra, "update aptos set situacao = '1', datahora_e = :e where codigo = :c",
                         {{"e", entrada.addSecs(7200)}, {"c", alvo}});
            Db::commit(outra);
            fireOnce(w->Timer4);
        };
        ScriptedDialogs d;
        if (mover) {
            whenModal<TfmTransfereprod>([&](TfmTransfereprod *t) {
                QVERIFY(t->qyAuxiliar.locate("numero", "06"));
                outraEstacao();
                t->ui->BitBtn1->click();
            });
        } else {
            d.expect("Confirma exclusão ?", Dialogs::Yes);
            whenModal<TfmLancaOBS>([&](TfmLancaOBS *o) {
                o->ui->Memo1->setPlainText("Lançado errado");
                outraEstacao();
                o->ui->BitBtn1->click();
            });
        }
        d.expect("UH não está mais ocupado com esta hospedagem!");
        if (mover)
            w->TransferirparaoutraUHJ1Click();
        else
            w->DBGrid5DblClick();
        QVERIFY_DIALOGS(d);
        QCOMPARE(Db::scalar(m_db->second(), "select count(*) from anormal").toInt(), 0);
        QCOMPARE(arquivo("nota.txt"), QByteArray());
        const QList<QVariantList> l = linhas();
        if (quarto == "03") {
            QVERIFY(l.isEmpty());
        } else {
            QCOMPARE(l.size(), 1);
            QCOMPARE(l[0][0].toInt(), c);
        }
    }

    void pickersMatchTheTypedTextLiterally()
    {
        produto("CER", "CERVEJA", 7.5);
        produto("C%A", "100% SUCO", 8);
        produto("A'B", "D'ÁGUA", 3);
        produto("ZZZ", "AGUA", 3);
        for (int i = 0; i < 45; ++i)
            produto(QString::number(i), QString("BALA %1").arg(i, 2, 10, QChar('0')), 1);
        Db::exec(db(), "insert into pratos (descricao, valor) values ('CERVEJA EMPANADA', 30), ('OMELETE', 15)");
        Db::commit(db());
        login();
        TfmListaPrecos precos(db());
        QCOMPARE(precos.qyListaEstoque().count(), ListaConsumo::limite);
        QCOMPARE(precos.windowTitle(), QString("Lista de Preços"));
        auto busca = [&](const QString &texto) {
            precos.ui->edPesquisa->setText(texto);
            if (!precos.busca->Timer1.isActive())
                return QStringList{"timer not started"};
            precos.busca->Timer1Timer();
            QStringList r;
            for (int i = 0; i < precos.qyListaEstoque().count(); ++i)
                r << precos.qyListaEstoque().value(i, "descricao").toString();
            return r;
        };
        QCOMPARE(busca("100%"), QStringList{"100% SUCO"});
        QCOMPARE(busca("%"), QStringList());
        QCOMPARE(busca("D'"), QStringList{"D'ÁGUA"});
        QCOMPARE(busca("A'"), QStringList{"D'ÁGUA"});   // by its code
        QCOMPARE(busca("C"), (QStringList{"100% SUCO", "CERVEJA"}));
        QTest::keyClicks(precos.ui->edPesquisa, "ag");
        QCOMPARE(precos.ui->edPesquisa->text(), QString("CAG"));
        QCOMPARE(precos.qyListaEstoque().text(0, 1), QString("R$ 8,00"));

        TfmListPratos pratos(db());
        pratos.ui->Edit1->setText("CER");
        pratos.busca->Timer1Timer();
        QCOMPARE(pratos.qyListaPratos().count(), 1);
        QCOMPARE(pratos.item().descricao, QString("CERVEJA EMPANADA"));
        QVERIFY(pratos.item().cozinha); // dishes go to the kitchen by default
        pratos.ui->Edit1->setText("'; drop table pratos; --");
        pratos.busca->Timer1Timer();
        QCOMPARE(pratos.qyListaPratos().count(), 0);
        QCOMPARE(pratos.item().codigo, 0);

        // Enter chooses; Escape leaves only the dish picker.
        precos.show();
        QTest::keyClick(precos.ui->edPesquisa, Qt::Key_Escape);
        QVERIFY(precos.isVisible());
        QTest::keyClick(precos.ui->DBGrid1, Qt::Key_Return);
        QVERIFY(!precos.isVisible());
        QCOMPARE(precos.result(), int(QDialog::Accepted));
        pratos.show();
        QTest::keyClick(pratos.ui->Edit1, Qt::Key_Escape);
        QVERIFY(!pratos.isVisible());
        QCOMPARE(pratos.result(), int(QDialog::Rejected));
    }

    void entryTicketGoesWhereTheStationSays_data()
    {
        QTest::addColumn<QString>("tipoRelatorio");
        QTest::addColumn<QString>("tipoImpressora");
        QTest::addColumn<QString>("linefeed");
        QTest::addColumn<bool>("livre"); // from the free-room menu
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QStringList>("texto");
        const QString entrada = "Entrada: 01/05/26 21:30";
        QTest::newRow("report 0") << "0" << "PARALELA" << "2" << false << "relatorio" << QStringList();
        QTest::newRow("report 2") << "2" << "SERIAL" << "2" << true << "relatorio" << QStringList();
        QTest::newRow("file, occupied menu") << "1" << "PARALELA" << "2" << false << "arquivo"
                                             << QStringList{"Motel Lua Azul", "UH: 07", QString(48, '-'), entrada, "", "", ""};
        QTest::newRow("file, free menu, no feed") << "1" << "PARALELA" << "0" << true << "arquivo"
                                                  << QStringList{"Motel Lua Azul", "UH: 07", QString(50, '-'), entrada, ""};
        QTest::newRow("queue") << "1" << "SERIAL" << "2" << false << "fila"
                               << QStringList{"Motel Lua Azul", "UH: 07", QString(50, '-'), entrada, "", ""};
        QTest::newRow("queue, no feed") << "1" << "SERIAL" << "0" << true << "fila"
                                        << QStringList{"Motel Lua Azul", "UH: 07", QString(50, '-'), entrada};
        // No occupied room to print: nothing comes out, whatever the station prints on.
        for (const char *caso : {"no occupied room", "listed room closed meanwhile"})
            for (const auto &[tipo, impressora] : {std::pair{"0", "PARALELA"}, {"1", "PARALELA"}, {"1", "SERIAL"}})
                QTest::addRow("%s, %s %s", caso, tipo, impressora) << tipo << impressora << "2" << true << caso << QStringList();
    }
    void entryTicketGoesWhereTheStationSays()
    {
        QFETCH(QString, tipoRelatorio);
        QFETCH(QString, tipoImpressora);
        QFETCH(QString, linefeed);
        QFETCH(bool, livre);
        QFETCH(QString, destino);
        QFETCH(QStringList, texto);
        config("TIPORELATORIO", tipoRelatorio);
        config("TIPOIMPRESSORA", tipoImpressora);
        config("LINEFEED", linefeed);
        config("IMPRIMEEM", "C:\\ticket.txt");
        QFile::remove(path("ticket.txt"));
        room("05", "0");
        const int sete = room("07", destino == "no occupied room" ? "2" : "1", entrada);
        login();
        auto w = window();
        if (destino == "listed room closed meanwhile") {
            Db::exec(m_db->second(), "update aptos set situacao = '2', datahora_e = null where codigo = :c", {{"c", sete}});
            Db::commit(m_db->second());
        }
        dmDados->DataHoraAtual = QDateTime(QDate(2026, 5, 1), QTime(22, 0, 1));
        QStringList relatorio;
        w->imprimeTicket = [&](TfmRelTicketq &r) {
            r.QuickRep1.prepare();
            relatorio = r.QuickRep1.document().pageText(0).split('\n');
        };
        ScriptedDialogs d;
        livre ? w->Ticket1Click() : w->Ticket2Click();
        QVERIFY_DIALOGS(d);
        QCOMPARE(!relatorio.isEmpty(), destino == "relatorio");
        if (destino == "relatorio") {
            QVERIFY(relatorio.contains("07"));
            QVERIFY(relatorio.contains("01/05/2026 22:00:01"));
        }
        QCOMPARE(fila(), destino == "fila" ? texto : QStringList());
        QCOMPARE(arquivo("ticket.txt"), destino == "arquivo" ? (texto.join("\r\n") + "\r\n").toLatin1() : QByteArray());
    }
};

QTEST_MAIN(TestConsumo)
#include "tst_consumo.moc"
