#include "conta.h"
#include "dados.h"
#include "database.h"
#include "fakeclock.h"
#include "fmmain.h"
#include "fmrecibo.h"
#include "frichrecibo.h"
#include "inifile.h"
#include "loggedin.h"
#include "modal.h"
#include "pdftext.h"
#include "preencherecibo.h"
#include "recibo.h"
#include "reportpreview.h"
#include "reportvalues.h"
#include "scripteddialogs.h"
#include "stationsettings.h"
#include "testdb.h"
#include "ui_fmmain.h"
#include "ui_frichrecibo.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace operacao;

namespace {
const QDateTime entrada(QDate(2026, 5, 4), QTime(20, 0));
const QDateTime saida(QDate(2026, 5, 4), QTime(23, 0));
const QDateTime emissao(QDate(2026, 5, 4), QTime(23, 5, 9));

Dinheiro reais(double v) { return Dinheiro::fromReais(v); }
LinhaConsumo linha(const QString &descricao, int quantidade, double valor)
{
    LinhaConsumo l;
    l.descricao = descricao;
    l.quantidade = quantidade;
    l.valor = reais(valor);
    return l;
}
} // namespace

// The receipts of a bill: the text layouts byte for byte, the stay's version,
// the graphic receipt, and what "Rec&ibo" does by the station's settings.
class TestRecibo : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<IniFile> m_ini;
    std::unique_ptr<StationSettings> m_config;
    std::unique_ptr<TdmDados> m_dm;
    std::unique_ptr<FakeClock> m_clock;
    QSqlDatabase db() { return m_db->db(); }
    QString path(const QString &f) const { return m_home.filePath(f); }
    void config(const QString &chave, const QString &valor) { m_ini->writeString("CONFIG", chave, valor); }
    QByteArray arquivo(const QString &f)
    {
        QFile r(path(f));
        return r.open(QIODevice::ReadOnly) ? r.readAll() : QByteArray();
    }
    QStringList fila() { return m_db->committed("select texto from impressao order by contador"); }
    int versao(int codigo)
    {
        return m_db->committed(QString("select coalesce(versaorecibo, -1) from aptos where codigo = %1").arg(codigo)).value(0).toInt();
    }

    // Room 101: receipt 57, an advance of 20,00, guest 7 with two visits left.
    int quarto()
    {
        Db::exec(db(), "insert into aptos (numero, descricao, classificacao, situacao, datahora_e, datahora_s, idrecibo, "
                       "adiantamento, idhospede, hospede, usarporta, situacaodaporta) "
                       "values ('101', 'Suíte', '00001', '1', :e, :s, 57, 20, 7, 'JOAO', -1, 'A')",
                 {{"e", entrada}, {"s", saida}});
        const int c = Db::scalar(db(), "select last_insert_id()").toInt();
        Db::commit(db());
        return c;
    }
    // The room's bill as "&Fechar Conta" leaves it, with the visit courtesy granted.
    Conta contaQuarto(int codigo)
    {
        Conta b(db(), *m_config, Dialogs::get());
        b.quarto = *Estadia(db()).le(codigo);
        b.saida = saida;
        b.IdHospedeConta = 7;
        b.CortesiaVisita = true;
        b.HorasCortesia = 2;
        b.consumo = {linha("CERVEJA", 2, 15), linha("ÁGUA MINERAL COM GÁS E LIMÃO SICILIANO", 1, 4.5),
                     linha("CHAMPANHE", 1, 12000), linha("CORTESIA DA CASA", 0, 0)};
        for (const LinhaConsumo &l : b.consumo)
            b.ValorConsumo += l.valor;
        b.ValorHospedagem = reais(50);
        b.ValorDesconto = reais(5);
        b.ValorTotal = b.ValorHospedagem - b.ValorDesconto + b.ValorConsumo;
        b.painel.edHorasGastas = "03:00";
        b.painel.edPercDesc = "10";
        b.painel.edValDesc = "5,00";
        b.painel.edConsumo.mostra(b.ValorConsumo);
        b.painel.edTotal.mostra(b.ValorTotal);
        b.painel.edAdiantamento.digita("20,00");
        b.painel.buImprec = b.painel.buSair = true;
        return b;
    }
    Conta contaBalcao()
    {
        Conta b(db(), *m_config, Dialogs::get());
        b.soConsumo = true;
        b.consumo = {linha("REFRIGERANTE", 2, 10), linha("PÃO DE QUEIJO", 3, 13.5)};
        for (const LinhaConsumo &l : b.consumo)
            b.ValorConsumo += l.valor;
        b.ValorTotal = b.ValorConsumo;
        b.painel.edConsumo.mostra(b.ValorConsumo);
        b.painel.edTotal.mostra(b.ValorTotal);
        b.painel.buImprec = b.painel.buSair = true;
        return b;
    }
    // What a receipt produced: the queue's rows, one a line, or the device's bytes.
    QByteArray saidaDo(const QString &layout)
    {
        if (layout != "fila")
            return arquivo("saida.prn");
        QByteArray r;
        for (const QString &l : fila())
            r += l.toUtf8() + '\n';
        return r;
    }
    static QString dado(const QString &nome) { return qEnvironmentVariable("MOTEL_SOURCE_DIR") + "/tests/operacao/data/recibo/" + nome; }

    std::unique_ptr<TfmMain> janela()
    {
        m_dm = loggedIn(Login::Program::Operacao, "ANA");
        m_dm->leParametros();
        m_dm->NomeEmpresa = "Motel Lua Azul";
        m_dm->TabelaPrecos = "03";
        m_dm->DataHoraAtual = saida;
        auto w = std::make_unique<TfmMain>();
        for (QTimer *t : w->timers())
            t->stop();
        w->ui->TabbedNotebook1->setCurrentWidget(w->ui->TabSheet2);
        return w;
    }
    // "&Fechar Conta" on the room `codigo` in the window (two hours at 100,00).
    void fechaConta(TfmMain &w, int codigo)
    {
        w.AtualizaOcupados();
        QVERIFY(w.qyOcupados().locate("codigo", codigo));
        ScriptedDialogs d;
        w.buFecharcontaClick();
        QVERIFY_DIALOGS(d);
        QVERIFY(w.ui->buImprec->isEnabled());
    }
    // The window with the bill of room 101 standing: in for two hours (100,00), no exit
    // time, guest or advance; the clock at the bill's time.
    std::unique_ptr<TfmMain> janelaComConta(int &codigo)
    {
        codigo = quarto();
        Db::exec(db(), "update aptos set datahora_e = :e, datahora_s = null, adiantamento = 0, idhospede = 0 "
                       "where codigo = :c",
                 {{"e", saida.addSecs(-7200)}, {"c", codigo}});
        Db::commit(db());
        m_clock = std::make_unique<FakeClock>(saida);
        auto w = janela();
        fechaConta(*w, codigo);
        return w;
    }

private slots:
    void initTestCase()
    {
        qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
        qputenv("MOTEL_DRIVE_C", m_home.path().toLocal8Bit());
        m_db = std::make_unique<TestDb>("recibo");
    }
    void init()
    {
        m_db->truncate({"aptos", "classif", "precos", "consumo", "impressao", "hospedes", "visitas", "tmovaptos",
                        "tconsumo", "movaptos", "caixa", "logportas", "anormal"});
        Db::exec(db(), "insert into classif (codigo, descricao) values ('00001', 'Luxo')");
        Db::exec(db(), "insert into precos (cod_class, diasemana, qtdHora, valor) values ('00001', '2', 2, 100)");
        Db::exec(db(), "insert into tmovaptos (numero, situacao) values ('', 0)");
        Db::exec(db(), "update parametr set mensrec1 = 'Obrigado pela preferência', mensrec2 = 'Volte sempre', "
                       "mensrec3 = '', nome_empresa = 'Motel Lua Azul'");
        // Two guests of one name: the receipt counts the visits of the one billed.
        Db::exec(db(), "insert into hospedes (idhospede, nome) values (3, 'JOAO'), (7, 'JOAO')");
        Db::exec(db(), "insert into visitas (hospede, usouvisita) values ('7', 'N'), ('7', 'N'), ('7', 'S'), "
                       "('3', 'N'), ('3', 'N'), ('3', 'N')");
        Db::commit(db());
        QFile::remove(path("sistema.ini"));
        for (const char *f : {"saida.prn", "RECIBO.txt"})
            QFile::remove(path(f));
        m_db->writeSettings(path("sistema.ini"));
        m_ini = std::make_unique<IniFile>(path("sistema.ini"));
        m_config = std::make_unique<StationSettings>(*m_ini);
        for (const auto &[k, v] : {std::pair{"MostraPergMonitorExterno", "0"}, {"USARCONTROLEDEPORTAS", "0"},
                                   {"IMPRIMEEM", "C:\\saida.prn"}, {"LINEFEED", "3"}, {"margemesquerda", "5"}})
            config(k, v);
    }
    void cleanup()
    {
        m_dm.reset();
        m_clock.reset();
    }

    void alignmentCutsDescriptionsButNeverNumbers_data()
    {
        QTest::addColumn<bool>("direita");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("largura");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("amount padded") << true << "5,00" << 7 << "   5,00";
        QTest::newRow("12 000,00 in the 7-column total") << true << "12000,00" << 7 << "12000,00";
        QTest::newRow("exact width") << true << "1234,50" << 7 << "1234,50";
        QTest::newRow("description padded") << false << "CERVEJA" << 10 << "CERVEJA   ";
        QTest::newRow("description cut") << false << "ÁGUA MINERAL COM GÁS" << 12 << "ÁGUA MINERAL";
        QTest::newRow("empty") << false << "" << 3 << "   ";
    }
    void alignmentCutsDescriptionsButNeverNumbers()
    {
        QFETCH(bool, direita);
        QFETCH(QString, texto);
        QFETCH(int, largura);
        QFETCH(QString, esperado);
        QCOMPARE(direita ? AlinhaDireita(texto, largura) : AlinhaEsquerda(texto, largura), esperado);
    }

    void accentsFoldToPlainLetters_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("capitals") << "ÀÁÂÃÄ Ç ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ" << "AAAAA C EEEE IIII OOOOO UUUU";
        QTest::newRow("small") << "àáâãä ç èéêë ìíîï òóôõö ùúûü" << "aaaaa c eeee iiii ooooo uuuu";
        QTest::newRow("others pass") << "Å Æ Ð Ñ × Ø Ý Þ ß å æ ð ñ ÷ ø ý þ ÿ" << "Å Æ Ð Ñ × Ø Ý Þ ß å æ ð ñ ÷ ø ý þ ÿ";
        QTest::newRow("plain text") << "PAO 1,50 x2" << "PAO 1,50 x2";
    }
    void accentsFoldToPlainLetters()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(TiraAcentos(texto), esperado);
    }

    void consumptionLineColumns_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("largura");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("plain") << "CERVEJA" << 2 << 15.0 << 21 << "CERVEJA                 2   7,50   15,00";
        QTest::newRow("wide total prints whole") << "CHAMPANHE" << 1 << 12000.0 << 30
                                                 << "CHAMPANHE                        1 12000,00 12000,00";
        QTest::newRow("quantity 0") << "CORTESIA" << 0 << 0.0 << 21 << "CORTESIA                0   0,00    0,00";
        QTest::newRow("cut, then folded") << "ÁGUA MINERAL COM GÁS E LIMÃO" << 3 << 10.0 << 21
                                          << "AGUA MINERAL COM GAS    3   3,33   10,00";
    }
    void consumptionLineColumns()
    {
        QFETCH(QString, descricao);
        QFETCH(int, quantidade);
        QFETCH(double, valor);
        QFETCH(int, largura);
        QFETCH(QString, esperado);
        QCOMPARE(ReciboTexto::linhaConsumo(linha(descricao, quantidade, valor), largura), esperado);
    }

    void layoutsMatchTheirGoldenFiles_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("balcao");
        for (const char *l : {"escp", "simples", "fila"}) {
            QTest::newRow(QByteArray(l) + ", room") << QString(l) << false;
            QTest::newRow(QByteArray(l) + ", counter sale") << QString(l) << true;
        }
    }
    void layoutsMatchTheirGoldenFiles()
    {
        QFETCH(QString, layout);
        QFETCH(bool, balcao);
        FakeClock clock(emissao);
        config("TIPOIMPRESSORA", layout == "fila" ? "SERIAL" : "PARALELA");
        config("IMPUSAASC", layout == "escp" ? "1" : "0");
        const int c = quarto();
        const Conta conta = balcao ? contaBalcao() : contaQuarto(c);
        ScriptedDialogs d;
        ReciboTexto recibo(db(), *m_config);
        const auto r = recibo.imprime(conta, true, "Motel Lua Azul");
        Db::commit(db());
        QVERIFY_DIALOGS(d);
        QVERIFY(!r.gravouRecibo);
        QVERIFY(r.previa.isEmpty());
        // A counter sale touches no room.
        QCOMPARE(versao(c), balcao ? -1 : 1);

        const QString nome = QString("%1_%2.%3").arg(layout, balcao ? "balcao" : "quarto", layout == "fila" ? "txt" : "prn");
        const QByteArray obtido = saidaDo(layout);
        if (qEnvironmentVariableIsSet("MOTEL_GRAVA_GABARITOS")) {
            QFile g(dado(nome));
            QVERIFY(g.open(QIODevice::WriteOnly));
            g.write(obtido);
        }
        QFile g(dado(nome));
        QVERIFY2(g.open(QIODevice::ReadOnly), qPrintable(g.fileName()));
        QCOMPARE(obtido, g.readAll());
    }

    // ESC/P and plain, to the device or to C:\RECIBO.txt; the preview writes nothing.
    void textReceiptGoesWhereTheStationSays_data()
    {
        QTest::addColumn<QString>("tipoImpressora");
        QTest::addColumn<QString>("impUsaAsc");
        QTest::addColumn<QString>("relatorioImpressora");
        QTest::addColumn<bool>("impressora");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("ESC/P on the device") << "PARALELA" << "1" << "1" << true << int(ReciboTexto::Layout::EscP) << "saida.prn";
        QTest::newRow("ESC/P to RECIBO.txt") << "PARALELA" << "1" << "0" << true << int(ReciboTexto::Layout::EscP) << "RECIBO.txt";
        QTest::newRow("preview") << "PARALELA" << "1" << "0" << false << int(ReciboTexto::Layout::Previa) << "";
        QTest::newRow("plain on the device") << "PARALELA" << "0" << "1" << false << int(ReciboTexto::Layout::Simples) << "saida.prn";
        QTest::newRow("plain to RECIBO.txt") << "PARALELA" << "0" << "0" << true << int(ReciboTexto::Layout::Simples) << "RECIBO.txt";
        QTest::newRow("queue, no file") << "serial" << "1" << "0" << true << int(ReciboTexto::Layout::Fila) << "";
    }
    void textReceiptGoesWhereTheStationSays()
    {
        QFETCH(QString, tipoImpressora);
        QFETCH(QString, impUsaAsc);
        QFETCH(QString, relatorioImpressora);
        QFETCH(bool, impressora);
        QFETCH(int, layout);
        QFETCH(QString, arquivo);
        config("TIPOIMPRESSORA", tipoImpressora);
        config("IMPUSAASC", impUsaAsc);
        config("RELATORIOIMPRESSORA", relatorioImpressora);
        const int c = quarto();
        ReciboTexto recibo(db(), *m_config);
        const auto r = recibo.imprime(contaQuarto(c), impressora, "Motel Lua Azul");
        Db::commit(db());
        QCOMPARE(int(r.layout), layout);
        QCOMPARE(r.gravouRecibo, arquivo == "RECIBO.txt");
        QCOMPARE(!r.previa.isEmpty(), r.layout == ReciboTexto::Layout::Previa);
        for (const QString f : {"saida.prn", "RECIBO.txt"})
            QCOMPARE(!this->arquivo(f).isEmpty(), f == arquivo);
        QCOMPARE(fila().isEmpty(), r.layout != ReciboTexto::Layout::Fila);
        QCOMPARE(versao(c), 1);
    }

    void previewHasTheEscPTextInItsFonts()
    {
        FakeClock clock(emissao);
        const int c = quarto();
        const DadosRecibo d = ReciboTexto(db(), *m_config).dados(contaQuarto(c), "Motel Lua Azul");
        const QList<PecaRecibo> p = ReciboTexto::previa(d);
        // Text of the ESC/P receipt without its control codes and its first three lines.
        QString escp = QString::fromLatin1(ReciboTexto::escP(d, 0));
        escp.remove(QRegularExpression("\x1B(@|l.|W.|\x0F\x01?)"));
        QStringList esperado = escp.split("\r\n").mid(1);
        QString texto;
        for (const PecaRecibo &x : p)
            texto += x.texto + (x.quebra ? "\n" : "");
        const QStringList obtido = texto.split('\n');
        // The preview sets the total's caption wider.
        esperado.replace(esperado.indexOf(QRegularExpression("^TOTAL.*")),
                         "TOTAL................:         " + AlinhaDireita("12044,50", 13));
        QCOMPARE(obtido, esperado);
        const auto fonte = [&](const QString &prefixo) {
            for (const PecaRecibo &x : p)
                if (x.texto.startsWith(prefixo))
                    return QString("%1 %2%3").arg(x.fonte).arg(x.tamanho).arg(x.negrito ? " bold" : "");
            return QString();
        };
        QCOMPARE(fonte("UH101"), QString("Arial 8"));
        QCOMPARE(fonte("Motel"), QString("Arial 12 bold"));
        QCOMPARE(fonte("CONSUMO"), QString("Courier New 8 bold"));
        QCOMPARE(fonte("CERVEJA"), QString("Courier New 8"));
        QCOMPARE(fonte(AlinhaDireita("12044,50", 13)), QString("Courier New 12 bold"));
        QCOMPARE(fonte("Volte"), QString("Arial 8"));
    }

    // Versions 1, 2, 3 of one stay; the closing starts the room again at 1.
    void versionsCountPerStayAndRestartAfterClosing()
    {
        config("TIPORELATORIO", "1");
        config("TIPOIMPRESSORA", "PARALELA");
        config("IMPUSAASC", "0");
        config("COMUNICAPORTA", "1");
        int c = 0;
        auto w = janelaComConta(c);
        for (int n = 1; n <= 3; ++n) {
            ScriptedDialogs d;
            w->buImprecClick();
            QVERIFY_DIALOGS(d);
            QVERIFY(arquivo("saida.prn").startsWith(QString("SRN : 57 VRS %1\r\n").arg(n).toLatin1()));
            QCOMPARE(versao(c), n); // committed: another station sees it
        }
        {
            ScriptedDialogs d;
            w->ui->edDinheiro->setText("100,00");
            w->buSairClick();
            QVERIFY_DIALOGS(d);
        }
        QCOMPARE(versao(c), 0);
        Db::exec(db(), "update aptos set situacao = '1', datahora_e = :e, datahora_s = null, idrecibo = 58 where codigo = :c",
                 {{"e", saida.addSecs(-7200)}, {"c", c}});
        Db::commit(db());
        fechaConta(*w, c);
        ScriptedDialogs d;
        w->buImprecClick();
        QVERIFY_DIALOGS(d);
        QVERIFY(arquivo("saida.prn").startsWith("SRN : 58 VRS 1\r\n"));
    }

    void imprimirInThePreviewPrintsTheEscPReceipt()
    {
        config("TIPORELATORIO", "1");
        config("TIPOIMPRESSORA", "PARALELA");
        config("IMPUSAASC", "1");
        int c = 0;
        auto w = janelaComConta(c);
        QVERIFY(w->ui->rbVideo->isChecked());
        QString mostrado;
        whenModal<TfRichRecibo>([&](TfRichRecibo *f) {
            mostrado = f->ui->RichEdit1->toPlainText();
            QVERIFY(arquivo("saida.prn").isEmpty());
            f->ui->Button2->click();
            f->ui->Button1->click();
        });
        ScriptedDialogs d;
        w->buImprecClick();
        QVERIFY_DIALOGS(d);
        QVERIFY(mostrado.contains("UH101"));
        QVERIFY(mostrado.contains("TOTAL................:         "));
        QVERIFY(arquivo("saida.prn").startsWith("\x1B@\x1Bl\x05SRN : 57 VRS 2\r\n"));
        QCOMPARE(versao(c), 2);
        QVERIFY(w->ui->rbImpressora->isChecked());
    }

    void receiptFileIsAnnouncedWithItsWindowsName()
    {
        config("TIPORELATORIO", "1");
        config("TIPOIMPRESSORA", "PARALELA");
        config("IMPUSAASC", "0");
        config("RELATORIOIMPRESSORA", "0");
        int c = 0;
        auto w = janelaComConta(c);
        ScriptedDialogs d;
        d.expect("O recibo está gravado em C:\\RECIBO.TXT");
        w->buImprecClick();
        QVERIFY_DIALOGS(d);
        QVERIFY(arquivo("RECIBO.txt").startsWith("SRN : 57 VRS 1\r\n"));
    }

    void tipoRelatorio2PrintsNothing()
    {
        config("TIPORELATORIO", "2");
        config("TIPOIMPRESSORA", "SERIAL");
        int c = 0;
        auto w = janelaComConta(c);
        bool impresso = false;
        w->imprimeRecibo = [&](TfmRecibo &) { impresso = true; };
        w->ui->rbImpressora->setChecked(true);
        ScriptedDialogs d;
        w->buImprecClick();
        QVERIFY_DIALOGS(d);
        QVERIFY(!impresso);
        QVERIFY(fila().isEmpty());
        QCOMPARE(versao(c), -1);
        QCOMPARE(w->TipoRelatorio, 2);
    }

    void graphicReceiptOfARoom()
    {
        const int c = quarto();
        Conta conta = contaQuarto(c);
        TfmRecibo f(db());
        preencheRecibo(f, conta, db());
        QCOMPARE(f.QuickRep1.prepare(), 1);
        const QString pdf = path("recibo.pdf");
        f.QuickRep1.document().writePdf(pdf);
        const QSizeF tamanho = PdfText::pageSize(pdf);
        QVERIFY2(qAbs(tamanho.width() - 139.7 / 25.4 * 72) < 0.6 && qAbs(tamanho.height() - 139.17 / 25.4 * 72) < 0.6,
                 qPrintable(PdfText::info(pdf)));
        const QString texto = PdfText::lines(PdfText::text(pdf)).join('\n');
        for (const char *t : {"Motel Lua Azul", "Nº: 57", "UH: 101", "Entrada: 04/05/2026 20:00", "Saída: 04/05/2026 23:00",
                              "USO 03:00 50,00", "Desconto: 5,00 10", "Adiantamento 20,00", "Subtotal 45,00",
                              "Subtotal 12019,50", "TOTAL........................ 12064,50", "Obrigado pela preferência"})
            QVERIFY2(texto.contains(QString::fromUtf8(t)), qPrintable(QString::fromUtf8(t) + "\n" + texto));
        const QStringList linhas = valores(f.QuickRep1, "DetailBand1");
        // Quantity 0 leaves the unit price blank.
        QCOMPARE(linhas, (QStringList{"CERVEJA|2|R$ 7,50|R$ 15,00", "ÁGUA MINERAL COM GÁS E LIMÃO SICILIANO|1|R$ 4,50|R$ 4,50",
                                      "CHAMPANHE|1|R$ 12000,00|R$ 12.000,00", "CORTESIA DA CASA|0| |R$ 0,00"}));
        QCOMPARE(conta.painel.edAdiantamento.texto, QString("20,00"));
    }

    void graphicReceiptOfACounterSaleHidesTheRoom()
    {
        FakeClock clock(emissao);
        Conta conta = contaBalcao();
        TfmRecibo f(db());
        preencheRecibo(f, conta, db());
        f.QuickRep1.prepare();
        const QString pdf = path("balcao.pdf");
        f.QuickRep1.document().writePdf(pdf);
        const QStringList linhas = PdfText::lines(PdfText::text(pdf));
        const QString texto = linhas.join('\n');
        for (const char *t : {"Nº", "UH", "Entrada", "Saída", "USO", "Desconto", "Adiantamento"})
            QVERIFY2(!texto.contains(QString::fromUtf8(t)), qPrintable(QString::fromUtf8(t) + "\n" + texto));
        QCOMPARE(linhas.mid(0, 2), (QStringList{"Motel Lua Azul", "Consumo Qtd Unit Total"}));
        for (const char *t : {"REFRIGERANTE 2 5,00", "PÃO DE QUEIJO 3 4,50", "Subtotal 23,50",
                              "TOTAL........................ 23,50"})
            QVERIFY2(texto.contains(QString::fromUtf8(t)), qPrintable(QString::fromUtf8(t) + "\n" + texto));
        QCOMPARE(f.QuickRep1.rows("DetailBand1").first().values,
                 (QStringList{"REFRIGERANTE", "2", "5,00", "R$ 10,00"}));
        // The empty advance of a counter sale is no number: the panel shows 0 afterwards.
        QCOMPARE(conta.painel.edAdiantamento.texto, QString("0"));
    }

    // A busy bill's lines read whole: each description within its column (a long
    // one goes on under itself), the quantity, unit price and total apart, no
    // word printed over another.
    void graphicReceiptLinesReadWhole_data()
    {
        QTest::addColumn<bool>("balcao");
        QTest::newRow("room") << false;
        QTest::newRow("counter sale") << true;
    }
    void graphicReceiptLinesReadWhole()
    {
        QFETCH(bool, balcao);
        FakeClock clock(emissao);
        Conta conta = balcao ? contaBalcao() : contaQuarto(quarto());
        conta.consumo = {linha("ÁGUA MINERAL SEM GÁS 500ML", 3, 13.5), linha("CERVEJA LONG NECK HEINEKEN 330ML", 6, 77.4),
                         linha("ESPUMANTE CHANDON BRUT 750ML", 1, 189.9),
                         linha("PORÇÃO DE BATATA FRITA COM CHEDDAR E BACON", 2, 85), linha("PRESERVATIVO", 10, 35),
                         linha("CORTESIA DA CASA", 0, 0)};
        TfmRecibo f(db());
        preencheRecibo(f, conta, db());
        f.QuickRep1.prepare();
        const QString pdf = path("linhas.pdf");
        f.QuickRep1.document().writePdf(pdf);
        const QStringList sobrepostas = PdfText::overprinted(pdf, PdfText::pageSize(pdf));
        QVERIFY2(sobrepostas.isEmpty(), qPrintable(sobrepostas.join('\n')));
        // The lines between the column captions and "Subtotal": words left of
        // "Qtd" describe, the others give the figures of a new line.
        QStringList descricoes, valores;
        double qtd = -1;
        for (const QList<PdfText::Word> &l : PdfText::wordLines(PdfText::words(pdf))) {
            const QString texto = PdfText::lineText(l);
            if (texto == "Consumo Qtd Unit Total") {
                qtd = l.at(1).box.left() - 0.5;
                continue;
            }
            if (qtd < 0)
                continue;
            if (texto.startsWith("Subtotal"))
                break;
            if (l.last().box.left() >= qtd) {
                descricoes << QString();
                valores << QString();
            }
            for (const PdfText::Word &w : l) {
                QString &t = w.box.left() >= qtd ? valores.last() : descricoes.last();
                t += (t.isEmpty() ? "" : " ") + w.text;
            }
        }
        const QString rs = balcao ? "" : "R$ ";
        QCOMPARE(descricoes, (QStringList{"ÁGUA MINERAL SEM GÁS 500ML", "CERVEJA LONG NECK HEINEKEN 330ML",
                                          "ESPUMANTE CHANDON BRUT 750ML", "PORÇÃO DE BATATA FRITA COM CHEDDAR E BACON",
                                          "PRESERVATIVO", "CORTESIA DA CASA"}));
        QCOMPARE(valores, (QStringList{"3 " + rs + "4,50 R$ 13,50", "6 " + rs + "12,90 R$ 77,40",
                                       "1 " + rs + "189,90 R$ 189,90", "2 " + rs + "42,50 R$ 85,00",
                                       "10 " + rs + "3,50 R$ 35,00", "0 R$ 0,00"}));
    }

    void graphicReceiptIsPreviewedOrPrinted()
    {
        config("TIPORELATORIO", "0");
        int c = 0;
        auto w = janelaComConta(c);
        QString impresso;
        w->imprimeRecibo = [&](TfmRecibo &f) {
            f.QuickRep1.prepare();
            impresso = f.QuickRep1.document().pageText(0);
        };
        QString previa;
        whenModal<ReportPreview>([&](ReportPreview *p) {
            previa = p->document().pageText(0);
            p->reject();
        });
        ScriptedDialogs d;
        w->buImprecClick();
        QVERIFY(previa.contains("UH: 101"));
        QVERIFY(impresso.isEmpty());
        w->ui->rbImpressora->setChecked(true);
        w->buImprecClick();
        QVERIFY_DIALOGS(d);
        QCOMPARE(impresso, previa);
        // A graphic receipt leaves the version alone.
        QCOMPARE(versao(c), -1);
    }
};

QTEST_MAIN(TestRecibo)
#include "tst_recibo.moc"
