/*
 * Drives the bill monitor window TfmMain against a live test database. A temporary folder serves
 * as the station's home and C: drive through MOTEL_HOME and MOTEL_DRIVE_C, with SISTEMA.INI
 * rebuilt before every test. An autocommit connection named balcao changes tmovaptos, tconsumo,
 * parametr, exibeimag and agradeimag as the front desk would. abre() stops the real timers, so
 * each test calls Timer1Timer (refresh), Timer2Timer (blink) or Timer3Timer (heartbeat) exactly
 * when it needs a tick. ScriptedDialogs records message boxes, and in outage tests a TcpForwarder
 * between window and server cuts and restores the link.
 */
#include "base64.h"
#include "billmonitor.h"
#include "contasettings.h"
#include "database.h"
#include "fmmain.h"
#include "inifile.h"
#include "scripteddialogs.h"
#include "sessioncommands.h"
#include "tcpforwarder.h"
#include "testdb.h"
#include "ui_fmmain.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using conta::TfmMain;

// The bill monitor against the real server; a second connection plays the front
// desk with plain SQL, and the timer slots are called directly.
class TestBillMonitor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;
    // Holds the INI file and both picture folders; it is deleted with the test object.
    QTemporaryDir m_station;

    // Autocommit, so each front-desk change is visible to the window's own connection without a
    // commit.
    QSqlDatabase balcao() { return m_db->connection("balcao", Db::Mode::Autocommit); }
    void sql(const QString &s, Db::Binds b = {}) { Db::exec(balcao(), s, b); }
    QVariant val(const QString &s) { return Db::scalar(balcao(), s); }

    QString iniPath() const { return m_station.filePath("SISTEMA.INI"); }
    // Waiting photos under the default folder "C:\MOTEL\FOTOS\" (spelled in lower case on disk).
    QString fotos() const { return m_station.filePath("c/motel/fotos"); }
    // Thank-you photos under a Linux folder given as it is.
    QString agradece() const { return m_station.filePath("agradece"); }

    // Each picture is a solid square whose side tells the tests which file is on show, read back
    // as the pixmap width. A QVERIFY failure here only returns from this helper.
    static void picture(const QString &path, int size, const char *format)
    {
        QImage img(size, size, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(path, format));
    }

    // The INI is read by FormCreate, so settings must be written before abre().
    void setConfig(const QString &key, const QString &value) { IniFile(iniPath()).writeString("CONFIG", key, value); }

    // Returns null when FormCreate fails, after its error box was shown. Stopping all three timers
    // leaves direct slot calls as the only ticks.
    std::unique_ptr<TfmMain> abre()
    {
        auto w = std::make_unique<TfmMain>();
        const bool ok = w->FormCreate();
        w->Timer1->stop();
        w->Timer2->stop();
        w->Timer3->stop();
        return ok ? std::move(w) : nullptr;
    }
    static void ticks(TfmMain &w, int n = 1)
    {
        for (int i = 0; i < n; ++i)
            w.Timer1Timer();
    }
    // Page 0 is waiting, 1 the bill and 2 the thank-you page, as pageTable maps them.
    static int page(TfmMain &w) { return w.ui->Notebook1->currentIndex(); }
    // Size of the picture on show, 0 when the page shows none.
    static int shown(QLabel *image)
    {
        if (image->isHidden() || image->pixmap().isNull())
            return 0;
        return image->pixmap().width();
    }

    // Updates every tmovaptos row, with no where clause, to one bill in the given state. The
    // figures agree: subtotal 10 = 12.5 − 2.5, v_consumo 7.3 = 3.8 + 3.5 from the two tconsumo
    // lines, and total 17.3 = 10 + 7.3.
    void setBill(int situacao)
    {
        sql("update tmovaptos set situacao = :s, numero = '12', descricao = 'SUITE MASTER', "
            "datahora_e = '2026-05-01 22:00:00', datahora_s = '2026-05-02 00:00:00', qtd_horas = 2, "
            "v_hospedagem = 12.5, v_desconto = 2.5, subtotal = 10, v_consumo = 7.3, total_conta = 17.3",
            {{"s", situacao}});
        sql("delete from tconsumo");
        sql("insert into tconsumo (numero, codigo, descricao, quantidade, valor) values "
            "(3, '7', 'CERVEJA', 2, 3.8), (3, '9', 'AGUA', 1, 3.5)");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_station.isValid());
        // With US English as the default locale, the Brazilian-style money and date texts expected
        // later must come from the window's own formatting, not from the default locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Both variables point into the temporary folder, so the Windows-style default paths
        // resolve inside it.
        qputenv("MOTEL_HOME", m_station.path().toLocal8Bit());
        qputenv("MOTEL_DRIVE_C", m_station.filePath("c").toLocal8Bit());
        QVERIFY(QDir().mkpath(fotos()));
        QVERIFY(QDir().mkpath(agradece()));
        picture(fotos() + "/1.bmp", 10, "BMP");
        picture(fotos() + "/3.jpg", 30, "JPEG");
        picture(fotos() + "/6.ico", 16, "ICO");
        // Two files with picture names whose contents are no image, for the slideshow's black
        // page.
        for (const char *name : {"/4.wmf", "/5.jpg"}) {
            QFile f(fotos() + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a picture");
        }
        // Thank-you pictures of sides 11, 22 and 33, distinct from every waiting picture.
        picture(agradece() + "/a1.bmp", 11, "BMP");
        picture(agradece() + "/a2.jpg", 22, "JPEG");
        picture(agradece() + "/a3.bmp", 33, "BMP");
        // Created only after the environment is set.
        m_db = std::make_unique<TestDb>("conta");
    }

    void init()
    {
        // A fresh INI each time, so keys a previous test wrote, such as PORTA, UMAIMAGEM or
        // NUMERODOMONITOR, do not carry over.
        QFile::remove(iniPath());
        m_db->writeSettings(iniPath());
        setConfig("PATHIMAGENSAGRADECE", agradece() + "/");
        sql("delete from tmovaptos");
        // Two monitor rows, 1 and 2, both waiting (situacao 0) with ativo 0.
        sql("insert into tmovaptos (numero, situacao, ativo, numeromonitor) values ('', 0, 0, 1), ('', 0, 0, 2)");
        sql("delete from tconsumo");
        sql("delete from exibeimag");
        sql("delete from agradeimag");
        // atualizaconta 1 makes every tick a refresh, as refreshTiming shows; the three messages
        // are the texts expected on pages 0, 1 and 2.
        sql("update parametr set atualizaconta = 1, mens_aguarde = 'Sua conta esta sendo conferida, favor aguardar.', "
            "mens_conta = 'Confira sua conta', mens_despedida = 'Obrigado! Volte sempre!'");
    }

    void settingsDefaults()
    {
        // init wrote PATHIMAGENSAGRADECE, so the file is removed to leave only the encoded user
        // and let every other field take its default, including pastaAgradece equal to the waiting
        // folder.
        QFile::remove(iniPath());
        IniFile(iniPath()).writeString("BANCO", "USER", CodificaBase64("motel"));
        const conta::ContaSettings s = conta::ContaSettings::read(IniFile(iniPath()));
        QCOMPARE(s.banco.database, QStringLiteral("motel"));
        QCOMPARE(s.banco.host, QStringLiteral("localhost"));
        QCOMPARE(s.banco.port, 3306);
        QCOMPARE(s.pastaExibe, QStringLiteral("C:\\MOTEL\\FOTOS\\"));
        QCOMPARE(s.pastaAgradece, QStringLiteral("C:\\MOTEL\\FOTOS\\"));
        QCOMPARE(int(s.numeroMonitor), 1);
        QVERIFY(!s.umaImagem);
    }

    void startupFailureEndsWithTheBox()
    {
        // A database that does not exist must end startup with one Error box whose text starts
        // with the server's refusal, and abre() returns null.
        IniFile(iniPath()).writeString("BANCO", "DATABASE", "motel_t_conta_nao_existe");
        ScriptedDialogs d;
        d.expectPrefix("Erro ao conectar ao servidor\nUnknown database");
        QVERIFY(!abre());
        QVERIFY_DIALOGS(d);
        QCOMPARE(d.shown.first().kind, Dialogs::Error);
    }

    // Each value fails in its own way: a length that is not a multiple of four, an embedded space,
    // or an empty user. The box names the file, the section and the key.
    void refusesUnusableCredentials_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("box"); // after "Erro ao conectar ao servidor\nArquivo <file>, seção [BANCO], chave "
        QTest::newRow("USER not Base64") << "USER" << "bW90ZWw" << "USER: o valor não está em Base64 válido.";
        QTest::newRow("PASSWORD not Base64") << "PASSWORD" << "c2Vu aGE=" << "PASSWORD: o valor não está em Base64 válido.";
        QTest::newRow("USER empty") << "USER" << "" << "USER: o usuário do banco de dados está vazio.";
    }
    void refusesUnusableCredentials()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, box);
        IniFile(iniPath()).writeString("BANCO", key, value);
        ScriptedDialogs d;
        d.expect("Erro ao conectar ao servidor\nArquivo " + iniPath() + ", seção [BANCO], chave " + box);
        QVERIFY(!abre());
        QVERIFY_DIALOGS(d);
    }

    // The title is fixed text, 69 spaces and MOTEL_CONTA_SITE. The window has no close, minimise,
    // maximise or system-menu buttons, and Panel1 stays 800 × 600 centred, so its left edge is
    // width / 2 − 400.
    void windowLayout()
    {
        sql("update parametr set nome_empresa = 'MOTEL LUAR'");
        auto w = abre();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral(" VORMALEK REVIRUVI DEZODOVADIRA") + QString(69, ' ') + MOTEL_CONTA_SITE);
        QVERIFY(!(w->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint)));
        const QRect p = w->ui->Panel1->geometry();
        QCOMPARE(p.size(), QSize(800, 600));
        QCOMPARE(p.left(), w->width() / 2 - 400);
        QCOMPARE(p.top(), w->height() / 2 - 300);
        QCOMPARE(w->ui->lbempresa->text(), QStringLiteral("MOTEL LUAR"));
        QTableWidget *g = w->ui->DBGrid1;
        QCOMPARE(g->horizontalHeaderItem(0)->text(), QStringLiteral("Qtde."));
        QCOMPARE(g->horizontalHeaderItem(1)->text(), QStringLiteral("Descrição"));
        QCOMPARE(g->horizontalHeaderItem(2)->text(), QStringLiteral("Valor R$"));
        QCOMPARE(QList<int>({g->columnWidth(0), g->columnWidth(1), g->columnWidth(2)}), QList<int>({50, 280, 80}));
        // The message blinks: shown, hidden, shown.
        QVERIFY(!w->ui->Label12->isHidden());
        // Each Timer2Timer call flips Label12 between hidden and shown.
        w->Timer2Timer();
        QVERIFY(w->ui->Label12->isHidden());
        w->Timer2Timer();
        QVERIFY(!w->ui->Label12->isHidden());
        // Refresh every 1000 ms, blink every 400 ms, heartbeat every 5000 ms.
        QCOMPARE(w->Timer1->interval(), 1000);
        QCOMPARE(w->Timer2->interval(), 400);
        QCOMPARE(w->Timer3->interval(), 5000);
    }

    // The consumption table lies inside the frame of its group, below the caption,
    // and the white panel it sits on shows nothing of the window's black around
    // the titles, the row indicators and the rows.
    void consumptionTableLiesInsideItsFrame()
    {
        setBill(1);
        auto w = abre();
        QVERIFY(w);
        ticks(*w);
        // Geometry and the grab below reflect the real layout only once the window is shown and
        // exposed.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTableWidget *g = w->ui->DBGrid1;
        // On failure the message prints both rectangles as x,y width×height.
        const QRect quadro = w->ui->GroupBox2->contentsRect();
        QVERIFY2(quadro.contains(g->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 outside %5,%6 %7x%8")
            .arg(g->x()).arg(g->y()).arg(g->width()).arg(g->height())
            .arg(quadro.x()).arg(quadro.y()).arg(quadro.width()).arg(quadro.height())));
        // Everything inside the grid's frame that is neither a title, an indicator
        // nor a row (with its grid lines) is the panel's white.
        QRegion tabela;
        // The region is built in the grid's own coordinates: each header section and row indicator
        // is mapped from its header, each cell from the viewport.
        QHeaderView *titulos = g->horizontalHeader(), *indicadores = g->verticalHeader();
        for (int c = 0; c < g->columnCount(); ++c)
            tabela += QRect(titulos->mapTo(g, QPoint(titulos->sectionViewportPosition(c), 0)),
                            QSize(titulos->sectionSize(c), titulos->height()));
        for (int r = 0; r < g->rowCount(); ++r) {
            tabela += QRect(indicadores->mapTo(g, QPoint(0, indicadores->sectionViewportPosition(r))),
                            QSize(indicadores->width(), indicadores->sectionSize(r)));
            for (int c = 0; c < g->columnCount(); ++c)
                tabela += g->visualItemRect(g->item(r, c)).adjusted(0, 0, 1, 1).translated(g->viewport()->mapTo(g, QPoint()));
        }
        const QImage imagem = g->grab().toImage();
        // Only pixels inside the grid's frame are checked, frameWidth in from each side.
        const int borda = g->frameWidth();
        // The corner above the indicators belongs to the titles.
        tabela += QRect(borda, borda, indicadores->width(), titulos->height());
        int foraDoBranco = 0;
        // Any pixel outside the collected region that is not pure white counts as background
        // showing through.
        for (int y = borda; y < g->height() - borda; ++y)
            for (int x = borda; x < g->width() - borda; ++x)
                if (!tabela.contains(QPoint(x, y)) && imagem.pixelColor(x, y) != QColor(Qt::white))
                    ++foraDoBranco;
        QCOMPARE(foraDoBranco, 0);
    }

    void pageTable_data()
    {
        // An invalid QVariant means the test deletes every tmovaptos row instead of setting a
        // state.
        QTest::addColumn<QVariant>("situacao"); // invalid: empty table
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("handedBack");
        // State 2 shows the thank-you page and hands the room back; state 3 leaves the bill page
        // as it was; a NULL state and an empty table both act as 0.
        QTest::newRow("0 waiting") << QVariant(0) << 0 << "Sua conta esta sendo conferida, favor aguardar." << false;
        QTest::newRow("1 bill") << QVariant(1) << 1 << "Confira sua conta" << false;
        QTest::newRow("2 thanks") << QVariant(2) << 2 << "Obrigado! Volte sempre!" << true;
        QTest::newRow("3 unchanged") << QVariant(3) << 1 << "Confira sua conta" << false;
        QTest::newRow("NULL as 0") << QVariant(QMetaType::fromType<int>()) << 0
                                   << "Sua conta esta sendo conferida, favor aguardar." << false;
        QTest::newRow("empty table as 0") << QVariant() << 0 << "Sua conta esta sendo conferida, favor aguardar." << false;
    }
    void pageTable()
    {
        QFETCH(QVariant, situacao);
        QFETCH(int, page);
        QFETCH(QString, message);
        QFETCH(bool, handedBack);
        setBill(1);
        auto w = abre();
        QVERIFY(w);
        // Before the first tick the window shows the waiting page; one tick loads the bill.
        QCOMPARE(this->page(*w), 0);
        ticks(*w);
        QCOMPARE(this->page(*w), 1);

        if (situacao.isValid())
            sql("update tmovaptos set situacao = :s", {{"s", situacao}});
        else
            sql("delete from tmovaptos");
        ticks(*w);
        QCOMPARE(this->page(*w), page);
        QCOMPARE(w->ui->Label12->text(), message);
        // After the thank-you page, both rows are back at 0 and tconsumo is empty; in every other
        // case the two lines from setBill remain.
        if (handedBack) {
            QCOMPARE(val("select count(*) from tmovaptos where situacao = 0").toInt(), 2);
            QCOMPARE(val("select count(*) from tconsumo").toInt(), 0);
        } else {
            QCOMPARE(val("select count(*) from tconsumo").toInt(), 2);
        }
    }

    void billValuesFollowTheFrontDesk()
    {
        setBill(1);
        auto w = abre();
        QVERIFY(w);
        ticks(*w);
        const conta::Ui::TfmMain &u = *w->ui;
        QCOMPARE(u.dbnumero->text(), QStringLiteral("12"));
        QCOMPARE(u.dbdescricao->text(), QStringLiteral("SUITE MASTER"));
        // Dates show as day/month/year with the time; the exit at midnight below drops the time.
        QCOMPARE(u.dbdatahora_e->text(), QStringLiteral("01/05/2026 22:00:00"));
        QCOMPARE(u.dbdatahora_s->text(), QStringLiteral("02/05/2026")); // midnight: no time
        QCOMPARE(u.dbqtd_horas->text(), QStringLiteral("2"));
        // Money shows as "R$ " with a comma before the cents and dots between thousands, so
        // 10250.35 becomes "R$ 10.250,35".
        QCOMPARE(u.dbv_hospedagem->text(), QStringLiteral("R$ 12,50"));
        QCOMPARE(u.dbv_desconto->text(), QStringLiteral("R$ 2,50"));
        QCOMPARE(u.dbsubtotal->text(), QStringLiteral("R$ 10,00"));
        QCOMPARE(u.dbv_consumo->text(), QStringLiteral("R$ 7,30"));
        QCOMPARE(u.dbtotal_conta->text(), QStringLiteral("R$ 17,30"));
        QCOMPARE(u.DBGrid1->rowCount(), 2);
        QCOMPARE(u.DBGrid1->item(0, 0)->text(), QStringLiteral("2"));
        QCOMPARE(u.DBGrid1->item(0, 1)->text(), QStringLiteral("CERVEJA"));
        QCOMPARE(u.DBGrid1->item(0, 2)->text(), QStringLiteral("R$ 3,80"));

        // The front desk adds a line, changes the total and the message; a zero entry date shows empty.
        sql("insert into tconsumo (numero, codigo, descricao, quantidade, valor) values (3, '1', 'PORCAO', 1, 10250.35)");
        sql("update tmovaptos set total_conta = 42.3, v_hospedagem = 12345.67, datahora_e = '0000-00-00 00:00:00'");
        sql("update parametr set mens_conta = 'Confira!'");
        ticks(*w);
        QCOMPARE(u.DBGrid1->rowCount(), 3);
        QCOMPARE(u.DBGrid1->item(2, 1)->text(), QStringLiteral("PORCAO"));
        QCOMPARE(u.DBGrid1->item(2, 2)->text(), QStringLiteral("R$ 10.250,35"));
        QCOMPARE(u.dbtotal_conta->text(), QStringLiteral("R$ 42,30"));
        QCOMPARE(u.dbdatahora_e->text(), QString());
        QCOMPARE(u.Label12->text(), QStringLiteral("Confira!"));
        QCOMPARE(u.dbv_hospedagem->text(), QStringLiteral("R$ 12.345,67"));
    }

    // Nothing changed: a refresh asks the server one question, on every page, and
    // the server answers it from its query cache without reading a row.
    void anIdleRefreshCostsOneCommand_data()
    {
        QTest::addColumn<int>("situacao");
        QTest::newRow("waiting") << 0;
        QTest::newRow("bill") << 1;
    }
    // The first tick loads the page; SessionCommands then counts only what the next two idle ticks
    // send on the window's "conta" connection: one command each and no rows read.
    void anIdleRefreshCostsOneCommand()
    {
        QFETCH(int, situacao);
        setBill(situacao);
        auto w = abre();
        QVERIFY(w);
        ticks(*w);
        SessionCommands comandos(QSqlDatabase::database("conta"));
        ticks(*w, 2);
        QCOMPARE(comandos.count(), 2);
        QCOMPARE(comandos.rowsRead(), 0);
        QCOMPARE(page(*w), situacao);
    }

    // Whatever the front desk changes shows at the next refresh, even when the
    // number of lines and the state stay the same.
    void aChangeShowsAtTheNextRefresh_data()
    {
        QTest::addColumn<int>("situacao");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("texto");
        QTest::newRow("a line's amount") << 1 << "update tconsumo set valor = 4.1 where descricao = 'CERVEJA'"
                                         << "SUITE MASTER|CERVEJA|R$ 4,10|Confira sua conta";
        QTest::newRow("the room") << 1 << "update tmovaptos set descricao = 'SUITE 14'"
                                  << "SUITE 14|CERVEJA|R$ 3,80|Confira sua conta";
        QTest::newRow("a line replaced") << 1 << "update tconsumo set descricao = 'SUCO' where descricao = 'CERVEJA'"
                                         << "SUITE MASTER|SUCO|R$ 3,80|Confira sua conta";
        QTest::newRow("the waiting message") << 0 << "update parametr set mens_aguarde = 'Aguarde'"
                                             << "SUITE MASTER|CERVEJA|R$ 3,80|Aguarde";
    }
    void aChangeShowsAtTheNextRefresh()
    {
        QFETCH(int, situacao);
        QFETCH(QString, sql);
        QFETCH(QString, texto);
        setBill(situacao);
        auto w = abre();
        QVERIFY(w);
        // Two ticks settle the page first, so the single tick after the change must be the one
        // that shows it.
        ticks(*w, 2);
        this->sql(sql);
        ticks(*w);
        const conta::Ui::TfmMain &u = *w->ui;
        // Joins the room description, the first line's description and amount, and the message, so
        // one comparison covers each row of data.
        QCOMPARE(QStringList({u.dbdescricao->text(), u.DBGrid1->item(0, 1)->text(), u.DBGrid1->item(0, 2)->text(),
                              u.Label12->text()}).join('|'),
                 texto);
    }

    // All money fields and a grid cell hold 99999.99, with 999 hours.
    void amountsUpTo99999Fit()
    {
        setBill(1);
        sql("update tmovaptos set qtd_horas = 999, v_hospedagem = 99999.99, v_desconto = 99999.99, "
            "subtotal = 99999.99, v_consumo = 99999.99, total_conta = 99999.99");
        sql("update tconsumo set valor = 99999.99");
        auto w = abre();
        QVERIFY(w);
        ticks(*w);
        const conta::Ui::TfmMain &u = *w->ui;
        // Each figure in the form's box, right-aligned, clear of the caption before it.
        const struct {
            QLabel *valor;
            QLabel *rotulo;
            QRect caixa;
        } lugares[] = {
            {u.dbqtd_horas, nullptr, {12, 96, 41, 26}},
            {u.dbv_hospedagem, u.Label3, {189, 97, 90, 26}},
            {u.dbv_desconto, u.Label4, {189, 133, 90, 26}},
            {u.dbsubtotal, u.Label5, {190, 169, 89, 26}},
            {u.dbv_consumo, u.Label6, {186, 206, 93, 26}},
            {u.dbtotal_conta, u.Label7, {142, 262, 152, 36}},
        };
        // Because each figure is right-aligned in its box, its left edge sits at caixa.right() + 1
        // − width; for dbv_hospedagem that is 279 − width, which must not fall left of where
        // Label3's text ends. dbqtd_horas has no caption and is not money, so only its box and
        // width are checked.
        for (const auto &l : lugares) {
            const QString nome = l.valor->objectName();
            if (l.rotulo)
                QCOMPARE(l.valor->text(), QStringLiteral("R$ 99.999,99"));
            QCOMPARE(l.valor->geometry(), l.caixa);
            const int largura = QFontMetrics(l.valor->font()).horizontalAdvance(l.valor->text());
            QVERIFY2(largura <= l.caixa.width(), qPrintable(nome));
            if (l.rotulo) {
                const int fimRotulo = l.rotulo->x() + QFontMetrics(l.rotulo->font()).horizontalAdvance(l.rotulo->text());
                QVERIFY2(l.caixa.right() + 1 - largura >= fimRotulo, qPrintable(nome));
            }
        }
        QTableWidgetItem *celula = u.DBGrid1->item(0, 2);
        QCOMPARE(celula->text(), QStringLiteral("R$ 99.999,99"));
        // The cell text must fit column 2 with 6 pixels to spare.
        QVERIFY(QFontMetrics(celula->font()).horizontalAdvance(celula->text()) <= u.DBGrid1->columnWidth(2) - 6);

        // A figure that fits keeps the form's size.
        sql("update tmovaptos set v_hospedagem = 12.5, total_conta = 234.5");
        ticks(*w);
        QCOMPARE(u.dbv_hospedagem->text(), QStringLiteral("R$ 12,50"));
        // 21 and 29 are the form's own pixel sizes for the two fields.
        QCOMPARE(u.dbv_hospedagem->font().pixelSize(), 21);
        QCOMPARE(u.dbtotal_conta->text(), QStringLiteral("R$ 234,50"));
        QCOMPARE(u.dbtotal_conta->font().pixelSize(), 29);
    }

    void refreshTiming_data()
    {
        // atualizaconta is the refresh period in ticks. 0, negative and NULL act as 1, and the
        // period is read at startup, so changing it afterwards keeps the old timing.
        QTest::addColumn<QVariant>("period");
        QTest::addColumn<QVariant>("changedAfterStart");
        QTest::addColumn<int>("ticksToRefresh");
        const QVariant none;
        QTest::newRow("10") << QVariant(10) << none << 10;
        QTest::newRow("1") << QVariant(1) << none << 1;
        QTest::newRow("0") << QVariant(0) << none << 1;
        QTest::newRow("negative") << QVariant(-5) << none << 1;
        QTest::newRow("NULL") << QVariant(QMetaType::fromType<int>()) << none << 1;
        QTest::newRow("10 changed to 1") << QVariant(10) << QVariant(1) << 10;
        QTest::newRow("1 changed to 10") << QVariant(1) << QVariant(10) << 1;
    }
    void refreshTiming()
    {
        QFETCH(QVariant, period);
        QFETCH(QVariant, changedAfterStart);
        QFETCH(int, ticksToRefresh);
        sql("update parametr set atualizaconta = :p", {{"p", period}});
        setBill(1);
        auto w = abre();
        QVERIFY(w);
        if (changedAfterStart.isValid())
            sql("update parametr set atualizaconta = :p", {{"p", changedAfterStart}});
        // With a period of 10, nine ticks leave the waiting page and the tenth refreshes.
        ticks(*w, ticksToRefresh - 1);
        QCOMPARE(page(*w), 0);
        ticks(*w);
        QCOMPARE(page(*w), 1);
        // The next refresh comes a whole period later.
        sql("update tmovaptos set situacao = 0");
        // Counting restarts at the refresh, so the next one again takes a full period.
        ticks(*w, ticksToRefresh - 1);
        QCOMPARE(page(*w), 1);
        ticks(*w);
        QCOMPARE(page(*w), 0);
    }

    void waitingSlideshow_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QList<int>>("sizes"); // at start, then one per refresh; 0: black page
        // With period 1 each tick moves to the next list entry, and the list wraps: 1.bmp (10),
        // the absent 2.jpg (black), 3.jpg (30), then 1.bmp again. The metafile and the unreadable
        // file both give a black page, the icon shows at 16, a single photo stays, and an empty
        // list stays black.
        QTest::newRow("missing second") << QStringList{"1.bmp", "2.jpg", "3.jpg"} << QList<int>{10, 0, 30, 10};
        QTest::newRow("metafile, unreadable, icon") << QStringList{"1.bmp", "4.wmf", "5.jpg", "6.ico"}
                                                    << QList<int>{10, 0, 0, 16, 10};
        QTest::newRow("one photo") << QStringList{"3.jpg"} << QList<int>{30, 30};
        QTest::newRow("empty list") << QStringList{} << QList<int>{0, 0};
    }
    void waitingSlideshow()
    {
        QFETCH(QStringList, list);
        QFETCH(QList<int>, sizes);
        for (const QString &f : list)
            sql("insert into exibeimag (foto) values (:f)", {{"f", f}});
        auto w = abre();
        QVERIFY(w);
        // The first entry is what FormCreate shows, before any tick.
        QList<int> seen{shown(w->ui->Image1)};
        for (int i = 1; i < sizes.size(); ++i) {
            ticks(*w);
            // init's rows are waiting, so every tick stays on page 0.
            QCOMPARE(page(*w), 0);
            seen << shown(w->ui->Image1);
        }
        QCOMPARE(seen, sizes);
    }

    void thanksPhotos_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<int>("size");
        QTest::newRow("one photo") << QStringList{"a1.bmp"} << 11;
        // With three thank-you photos the second one, 22, is the expected one.
        QTest::newRow("three photos: the second") << QStringList{"a1.bmp", "a2.jpg", "a3.bmp"} << 22;
    }
    void thanksPhotos()
    {
        QFETCH(QStringList, list);
        QFETCH(int, size);
        for (const QString &f : list)
            sql("insert into agradeimag (foto) values (:f)", {{"f", f}});
        // Two waiting photos: 1.bmp shows first, and after the thank-you page 3.jpg follows.
        sql("insert into exibeimag (foto) values ('1.bmp'), ('3.jpg')");
        setBill(2);
        auto w = abre();
        QVERIFY(w);
        QCOMPARE(shown(w->ui->Image1), 10);
        ticks(*w);
        QCOMPARE(page(*w), 2);
        QCOMPARE(shown(w->ui->Image2), size);
        // The thank-you page lasts one refresh; the waiting page goes on after the photo it left.
        ticks(*w);
        QCOMPARE(page(*w), 0);
        QCOMPARE(shown(w->ui->Image1), 30);
    }

    void onePictureMode_data()
    {
        QTest::addColumn<bool>("filesExist");
        QTest::newRow("both pictures") << true;
        QTest::newRow("both missing") << false;
    }
    void onePictureMode()
    {
        QFETCH(bool, filesExist);
        sql("insert into exibeimag (foto) values ('1.bmp'), ('3.jpg')");
        sql("insert into agradeimag (foto) values ('a1.bmp')");
        // UMAIMAGEM fixes one picture per page. The waiting path differs in case from the file on
        // disk and still finds 6.ico, and the thank-you path is a plain Linux path.
        setConfig("UMAIMAGEM", "1");
        setConfig("IMAGEMAGUARDE", filesExist ? "C:\\Motel\\Fotos\\6.ICO" : "C:\\MOTEL\\FOTOS\\nada.bmp");
        setConfig("IMAGEMAGRADECE", filesExist ? agradece() + "/a3.bmp" : agradece() + "/nada.bmp");
        auto w = abre();
        QVERIFY(w);
        // Both pictures load at startup; missing files leave both labels empty.
        const int aguarde = filesExist ? 16 : 0, agradece = filesExist ? 33 : 0;
        QCOMPARE(shown(w->ui->Image1), aguarde);
        QCOMPARE(shown(w->ui->Image2), agradece);
        // Neither picture changes through waiting, bill, thanks and back, and the last tick leaves
        // the waiting message.
        for (int s : {0, 1, 2, 0, 0}) {
            sql("update tmovaptos set situacao = :s", {{"s", s}});
            ticks(*w);
            QCOMPARE(page(*w), s);
            QCOMPARE(shown(w->ui->Image1), aguarde);
            QCOMPARE(shown(w->ui->Image2), agradece);
        }
        QCOMPARE(w->ui->Label12->text(), QStringLiteral("Sua conta esta sendo conferida, favor aguardar."));
    }

    void heartbeat_data()
    {
        // NUMERODOMONITOR chooses whose ativo the heartbeat clears. A missing key and a non-number
        // fall back to 1, and 257 is kept in one byte, so 257 mod 256 gives 1.
        QTest::addColumn<QString>("numero"); // empty: key missing
        QTest::addColumn<int>("cleared");
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("missing") << "" << 1;
        QTest::newRow("not a number") << "x" << 1;
        QTest::newRow("257 in one byte") << "257" << 1;
    }
    void heartbeat()
    {
        QFETCH(QString, numero);
        QFETCH(int, cleared);
        if (!numero.isEmpty())
            setConfig("NUMERODOMONITOR", numero);
        // Row 2 comes first in the table; the bill is still taken from monitor 1's row.
        sql("delete from tmovaptos");
        // Every row starts at ativo −1, with monitor 2's row inserted first and monitor 1's row
        // holding the bill.
        sql("insert into tmovaptos (numero, situacao, ativo, numeromonitor) values "
            "('', 0, -1, 2), ('', 1, -1, 1), ('', 0, -1, 3)");
        auto w = abre();
        QVERIFY(w);
        // Exactly one row must read ativo 0 afterwards, and its numeromonitor is the expected one.
        w->Timer3Timer();
        QSqlQuery q = Db::exec(balcao(), "select numeromonitor from tmovaptos where ativo = 0");
        QList<int> rows;
        while (q.next())
            rows << q.value(0).toInt();
        QCOMPARE(rows, QList<int>{cleared});
        // Whatever NUMERODOMONITOR is set to, the refresh shows the bill from monitor 1's row.
        ticks(*w);
        QCOMPARE(page(*w), 1);
    }

    // The front desk commits a new bill after the monitor read the thank-you state
    // and before it handed it back: the new bill stays, lines and all.
    void handBackKeepsANewerBill()
    {
        setBill(2);
        auto w = abre();
        QVERIFY(w);
        QSqlDatabase desk = m_db->db();
        // The hook runs after the window read state 2 and before it hands the room back. It writes
        // a new bill through the main test connection, which is not autocommit and so commits
        // itself.
        w->monitor()->beforeHandBack = [&] {
            Db::exec(desk, "delete from tconsumo");
            Db::exec(desk, "insert into tconsumo (numero, codigo, descricao, quantidade, valor) values (5, '2', 'NOVA', 1, 9)");
            Db::exec(desk, "update tmovaptos set situacao = 1, numero = '21', total_conta = 9");
            Db::commit(desk);
        };
        ticks(*w);
        // The window shows the thanks it read, yet both rows stay at 1 and the NOVA line survives:
        // the hand-back did not overwrite the newer bill.
        QCOMPARE(page(*w), 2);
        QCOMPARE(val("select count(*) from tmovaptos where situacao = 1").toInt(), 2);
        QCOMPARE(val("select descricao from tconsumo").toString(), QStringLiteral("NOVA"));
        // Without the hook, the next tick shows the new bill: number 21 and its single line.
        w->monitor()->beforeHandBack = nullptr;
        ticks(*w);
        QCOMPARE(page(*w), 1);
        QCOMPARE(w->ui->dbnumero->text(), QStringLiteral("21"));
        QCOMPARE(w->ui->DBGrid1->rowCount(), 1);
        QCOMPARE(w->ui->DBGrid1->item(0, 1)->text(), QStringLiteral("NOVA"));
    }

    void outageKeepsTheBillAndRecovers()
    {
        const Db::Settings server = TestDb::server();
        // Only the window goes through the forwarder, as PORTA points there; balcao still reaches
        // the server directly, so the front desk keeps working during a cut.
        TcpForwarder net(server.host, quint16(server.port));
        IniFile(iniPath()).writeString("BANCO", "PORTA", QString::number(net.port()));
        setBill(1);
        ScriptedDialogs boxes;
        auto w = abre();
        QVERIFY(w);
        ticks(*w);
        QCOMPARE(w->ui->dbtotal_conta->text(), QStringLiteral("R$ 17,30"));

        net.cut();
        sql("update tmovaptos set situacao = 2"); // the stay closes while the monitor is cut off
        // One failure line is allowed for the whole cut, a four-digit server error code starting
        // with 20 after the prefix; any further warning containing "falhou" fails the test, even
        // from the heartbeats in the loop.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^conta: atualização falhou: 20\\d\\d "));
        QTest::failOnWarning(QRegularExpression("falhou"));
        for (int i = 0; i < 3; ++i) {
            ticks(*w);
            w->Timer3Timer();
        }
        // The window keeps the last bill it read, total and message, although the table now says
        // 2.
        QVERIFY(!w->monitor()->healthy());
        QCOMPARE(page(*w), 1);
        QCOMPARE(w->ui->dbtotal_conta->text(), QStringLiteral("R$ 17,30"));
        QCOMPARE(w->ui->Label12->text(), QStringLiteral("Confira sua conta"));

        net.restore();
        // Recovery logs one line, and the next tick follows the table to the thank-you page and
        // hands the room back.
        QTest::ignoreMessage(QtWarningMsg, "conta: banco de dados respondendo de novo");
        ticks(*w);
        QCOMPARE(page(*w), 2);
        QCOMPARE(val("select count(*) from tmovaptos where situacao = 0").toInt(), 2);

        // A cut that heals between two refreshes leaves a dead connection behind:
        // the next refresh reconnects and follows the tables at once.
        net.cut();
        // Cut and restored with no tick in between, so the window's connection is dead although
        // the server answers.
        net.restore();
        sql("update tmovaptos set situacao = 1");
        ticks(*w);
        QCOMPARE(page(*w), 1);
        QVERIFY(w->monitor()->healthy());
        // No box appeared at any point of the outage.
        QVERIFY_DIALOGS(boxes);
    }

    // With the server away each timer of the window runs without a box on the
    // guest's screen (a failure is one line on stderr per outage), and does its
    // work again once the server is back. The window has no other handler.
    void everyTimerRidesOutAnOutage_data()
    {
        QTest::addColumn<QString>("timer");
        QTest::addColumn<QString>("falha"); // the one stderr line of the outage; empty: the timer needs no server
        QTest::newRow("Timer1 refresh") << "Timer1" << "atualização";
        QTest::newRow("Timer2 blink") << "Timer2" << "";
        QTest::newRow("Timer3 heartbeat") << "Timer3" << "sinal de vida";
    }
    void everyTimerRidesOutAnOutage()
    {
        QFETCH(QString, timer);
        QFETCH(QString, falha);
        const Db::Settings server = TestDb::server();
        TcpForwarder net(server.host, quint16(server.port));
        IniFile(iniPath()).writeString("BANCO", "PORTA", QString::number(net.port()));
        setBill(1);
        ScriptedDialogs boxes;
        auto w = abre();
        QVERIFY(w);
        ticks(*w);
        QCOMPARE(page(*w), 1);
        // Picks the timer under test by its name in the data.
        QTimer *t = timer == "Timer1" ? w->Timer1 : timer == "Timer2" ? w->Timer2 : w->Timer3;
        int disparos = 0;
        // Counts real timeouts next to the window's own handler, so the test can wait for a number
        // of firings.
        connect(t, &QTimer::timeout, this, [&disparos] { ++disparos; });

        net.cut();
        // The front desk, on its own connection, closes the stay and waits for the heartbeat.
        sql("update tmovaptos set situacao = 2, ativo = -1");
        if (!falha.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^conta: " + falha + " falhou: 20\\d\\d "));
        QTest::failOnWarning(QRegularExpression("falhou"));
        // The timer fires through the event loop, as on the guest's screen.
        t->start(50);
        QTRY_VERIFY(disparos >= 3);
        // A failure inside the handler must not stop the timer, and the page, the total and both
        // ativo values stay as they were.
        QVERIFY(t->isActive());
        QCOMPARE(page(*w), 1);
        QCOMPARE(w->ui->dbtotal_conta->text(), QStringLiteral("R$ 17,30"));
        QCOMPARE(val("select count(*) from tmovaptos where ativo = -1").toInt(), 2);

        if (!falha.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, "conta: banco de dados respondendo de novo");
        net.restore();
        // After restore the refresh shows thanks and hands back, the blink keeps firing, and the
        // heartbeat clears monitor 1's ativo.
        if (timer == "Timer1") {
            QTRY_COMPARE(page(*w), 2);
            QTRY_COMPARE(val("select count(*) from tmovaptos where situacao = 0").toInt(), 2);
        } else if (timer == "Timer2") {
            // Still blinking.
            const int antes = disparos;
            QTRY_VERIFY(disparos >= antes + 2);
        } else {
            QTRY_COMPARE(val("select numeromonitor from tmovaptos where ativo = 0").toInt(), 1);
        }
        t->stop();
        QVERIFY_DIALOGS(boxes);
        // QVERIFY_DIALOGS checks the scripted expectations; shown being empty proves no box
        // appeared at all.
        QVERIFY(boxes.shown.isEmpty());
    }
};

// Needs a full GUI application, as the window and its widgets are created and shown.
QTEST_MAIN(TestBillMonitor)
#include "tst_billmonitor.moc"
