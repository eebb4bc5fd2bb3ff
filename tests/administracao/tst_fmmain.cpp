/*
 * Tests the administration program's main window against a test database. Each case logs an
 * operator in by writing rights into the `controle` table, builds the window with its clock timer
 * stopped, then drives menu actions, buttons and the status bar. Dialogs are answered by
 * `ScriptedDialogs`, modal watchers or polling timers. A second connection checks what the
 * window's connection has committed. The temporary home, the database and its settings file last
 * for the whole run, while the data module is rebuilt by every login and dropped after each case.
 */
#include "dados.h"
#include "database.h"
#include "fakeclock.h"
#include "fmmain.h"
#include "fmmonitorfinanceiro.h"
#include "fmsobre.h"
#include "loggedin.h"
#include "modal.h"
#include "menuprincipal.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "ui_fmmain.h"
#include "ui_fmsobre.h"
#include "ui_reportpreview.h"

#include <QAction>
#include <QFile>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using administracao::TfmMain;

// The owner's main window against the real server: rights, status bar, entry
// event, placement, the front desk launcher and the exit question.
class TestFmMain : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    // Created once in initTestCase and shared by every case; its second connection sees only
    // committed work.
    std::unique_ptr<TestDb> m_db;
    // Replaced by each login and reset in cleanup, so no case inherits another's connection or
    // operator.
    std::unique_ptr<TdmDados> m_dm;
    QSqlDatabase db() { return m_db->db(); }
    QString path(const QString &f) const { return m_home.filePath(f); }

    // The data module as after the login of an operator whose rights are all
    // `padrao`, except the columns of `direitos` ("coluna=valor;..."; "NULL" empties one).
    void login(const QString &padrao = QStringLiteral("0"), const QString &direitos = {})
    {
        // Emptying the table leaves exactly one row, which lets the next select read the id
        // without a where clause.
        m_db->truncate({"controle"});
        Db::exec(db(), "insert into controle (login, senha) values ('ANA', 'x')");
        const int id = Db::scalar(db(), "select idcontrole from controle").toInt();
        const QSqlRecord colunas = Db::exec(db(), "select * from controle").record();
        // Every column but the key, login and password gets `padrao`; with "-1" each right column
        // holds -1 before the overrides below.
        for (int c = 0; c < colunas.count(); ++c) {
            const QString nome = colunas.fieldName(c);
            if (nome != "idcontrole" && nome != "login" && nome != "senha")
                Db::exec(db(), QStringLiteral("update controle set %1 = :v").arg(nome), {{"v", padrao.toInt()}});
        }
        // Each "coluna=valor" pair overrides one column; section('=', 1) takes the text after the
        // first '=', and "NULL" binds a null variant instead of a number.
        for (const QString &d : direitos.split(';', Qt::SkipEmptyParts)) {
            const QString valor = d.section('=', 1);
            Db::exec(db(), QStringLiteral("update controle set %1 = :v").arg(d.section('=', 0, 0)),
                     {{"v", valor == "NULL" ? QVariant() : QVariant(valor.toInt())}});
        }
        // The row is read after all updates, so `operador.row` holds the final rights; the commit
        // comes before loggedIn so the new data module's connection sees them.
        QSqlQuery q = Db::exec(db(), "select * from controle where idcontrole = :id", {{"id", id}});
        q.next();
        Db::commit(db());

        // The operator fields are written after leParametros, so the test row stands for the
        // logged-in operator.
        m_dm = loggedIn(Login::Program::Administracao, "ANA");
        m_dm->leParametros();
        m_dm->operador.id = id;
        m_dm->operador.login = "ANA";
        m_dm->operador.row = q.record();
    }
    std::unique_ptr<TfmMain> window()
    {
        auto w = std::make_unique<TfmMain>();
        // With the timer stopped the status bar changes only when a case calls Timer1Timer itself.
        w->Timer1->stop();
        return w;
    }
    int entradas()
    {
        // Counts on the second connection, so only committed entry events are seen; the commit
        // afterwards ends that read so a later count can see new rows.
        const int n = Db::scalar(m_db->second(), "select count(*) from anormal where codigo = '005' and tipo = 'O' "
                                                 "and operador = 'ANA' and descricao = 'Entrada módulo administração '")
                          .toInt();
        Db::commit(m_db->second());
        return n;
    }

private slots:
    void initTestCase()
    {
        // Set before the database and settings are made; the front desk script also writes its
        // marker under this home.
        qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
        m_db = std::make_unique<TestDb>("admfmmain");
        m_db->writeSettings(path("sistema.ini"));
    }
    // Every case starts with no entry events and no holidays, which the counts in the cases rely
    // on.
    void init() { m_db->truncate({"anormal", "feriados"}); }
    void cleanup() { m_dm.reset(); }

    // Once the expense book is closed the idle program holds no transaction, so a change
    // of the table's structure from elsewhere (and every station's reads queued behind
    // it) does not wait for the owner's program.
    void closedWindowLeavesNoTransactionOpen()
    {
        login();
        ScriptedDialogs d;
        auto w = window();
        w->show();
        // Proves the expense book really opened, so the lock check below is not passing vacuously.
        bool aberta = false;
        {
            // The watcher lives only inside these braces; the reject is queued with a zero timer
            // so it runs once the dialog's own loop is running.
            ModalWatch<QDialog> fecha([&](QDialog *j) {
                aberta = true;
                QTimer::singleShot(0, j, &QDialog::reject);
            });
            w->acao("Lanamentos1")->trigger();
        }
        QVERIFY(aberta);
        // The commit first ends any transaction of the second connection itself; the two-second
        // lock wait makes a transaction still held by the window fail the case instead of hanging
        // it, and the guard restores the default.
        QSqlDatabase outra = m_db->second();
        Db::commit(outra);
        Db::exec(outra, "set session lock_wait_timeout = 2");
        const auto volta = qScopeGuard([&] { Db::exec(outra, "set session lock_wait_timeout = default"); });
        try {
            // A write lock on the table waits for every other session using it, so a DbError here
            // means the closed window still holds it.
            Db::exec(outra, "lock tables tbdespesa write");
            Db::exec(outra, "unlock tables");
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.text()));
        }
        QVERIFY_DIALOGS(d);
    }

    void rightsEnableTheMenu_data()
    {
        QTest::addColumn<QString>("padrao");
        QTest::addColumn<QString>("direitos");
        QTest::addColumn<QStringList>("habilitados");
        QTest::addColumn<QStringList>("desabilitados");
        // `padrao` is the value of every right; the row names tell which values of the listed
        // columns grant (NULL, 0) and which deny (-1, 1).
        QTest::newRow("NULL grants") << "-1" << "relatorios=NULL;relgerenciais=NULL;reldiario=NULL"
                                     << QStringList{"Relatrios1", "Gerenciais1", "Dirio1"}
                                     << QStringList{"Semanal1", "Cadastros1"};
        QTest::newRow("0 grants") << "-1" << "relatorios=0;relgerenciais=0;reldiario=0"
                                  << QStringList{"Relatrios1", "Gerenciais1", "Dirio1"} << QStringList{"Mensal1"};
        QTest::newRow("-1 denies") << "0" << "reldiario=-1;cadparametros=-1"
                                   << QStringList{"Semanal1", "Configuraesgerais1"}
                                   << QStringList{"Dirio1", "Parmetros1"};
        QTest::newRow("1 denies") << "0" << "reldiario=1;utrtr=1" << QStringList{"Semanal1", "Senha1"}
                                  << QStringList{"Dirio1", "ComunicaocomRTR1"};
        // Denying `relatorios` must disable the whole subtree below it, down to the deepest report
        // items.
        QTest::newRow("denied reports reach nothing below")
            << "0" << "relatorios=-1" << QStringList{"Cadastro1", "Utilitrios1"}
            << QStringList{"Relatrios1", "Cadastros1", "Feriados2", "Gerenciais1", "Dirio1", "FiltrodeMovimentaes1",
                           "Clientes1", "PontuaoVIP1", "Estatsticas1", "Visitasporquarto1"};
        QTest::newRow("denied submenu takes its unguarded items")
            << "0" << "cadestoque=-1;caddespesas=-1" << QStringList{"Aptos1", "Hspedes1"}
            << QStringList{"Estoque1", "EntradasAcerto1", "Pratos1", "Despesas1", "Gruposdeplanodecontas1",
                           "Lanamentos1"};
        // With every right at -1 only the items guarded by no right stay enabled.
        QTest::newRow("items without a right always enabled")
            << "-1" << QString() << QStringList{"Mdulos1", "Operao1", "Ajuda1", "Sobre1", "Sair1"}
            << QStringList{"Cadastro1", "Sair2", "Relatrios1", "Utilitrios1", "Visitasporquarto1"};
    }
    void rightsEnableTheMenu()
    {
        QFETCH(QString, padrao);
        QFETCH(QString, direitos);
        QFETCH(QStringList, habilitados);
        QFETCH(QStringList, desabilitados);
        login(padrao, direitos);
        auto w = window();
        for (const QString &n : habilitados) {
            // The existence check comes first so an unknown name fails with that name instead of
            // dereferencing a null action.
            QVERIFY2(w->acao(n), qPrintable(n));
            QVERIFY2(w->acao(n)->isEnabled(), qPrintable(n + " disabled"));
        }
        for (const QString &n : desabilitados) {
            QVERIFY2(w->acao(n), qPrintable(n));
            QVERIFY2(!w->acao(n)->isEnabled(), qPrintable(n + " enabled"));
        }
    }

    // Each button follows the rights of the menu path that leads to what it opens.
    void buttonsFollowTheirMenuPath_data()
    {
        QTest::addColumn<QString>("direitos");
        QTest::addColumn<bool>("monitor");
        QTest::addColumn<bool>("despesas");
        // From these rows the monitor button depends on `relgerenciais` and `relatorios`, the
        // expenses button on `caddespesas` and `cadastro`.
        QTest::newRow("all granted") << QString() << true << true;
        QTest::newRow("expenses denied") << "caddespesas=-1" << true << false;
        QTest::newRow("registrations denied") << "cadastro=-1" << true << false;
        QTest::newRow("management reports denied") << "relgerenciais=-1" << false << true;
        QTest::newRow("reports denied") << "relatorios=-1" << false << true;
    }
    void buttonsFollowTheirMenuPath()
    {
        QFETCH(QString, direitos);
        QFETCH(bool, monitor);
        QFETCH(bool, despesas);
        login("0", direitos);
        auto w = window();
        QCOMPARE(w->ui->SpeedButton1->isEnabled(), monitor);
        QCOMPARE(w->ui->SpeedButton2->isEnabled(), despesas);
        // The finance monitor asks for the right itself, however its handler is reached.
        ScriptedDialogs d;
        bool aberto = false;
        // Polling every 20 ms while SpeedButton1Click runs its modal loop; if the monitor opens it
        // is closed by its own button, and when the right is denied `aberto` stays false.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto *m = qobject_cast<administracao::TfmMonitorFinanceiro *>(QApplication::activeModalWidget())) {
                aberto = true;
                m->Button1Click();
            }
        });
        poll.start(20);
        w->SpeedButton1Click();
        poll.stop();
        QCOMPARE(aberto, monitor);
        QVERIFY_DIALOGS(d);
    }

    void everyRowOfTheTableIsInTheMenu()
    {
        login();
        auto w = window();
        for (const administracao::ItemMenu &i : administracao::MenuPrincipal::itens()) {
            // Rows with a null title are not checked against the menu.
            if (!i.titulo)
                continue;
            QAction *a = w->acao(QString::fromLatin1(i.nome));
            QVERIFY2(a, i.nome);
            // The titles are compared as UTF-8 because they carry accented text, while the names
            // are read as Latin-1.
            QCOMPARE(a->text(), QString::fromUtf8(i.titulo));
        }
        QStringList topo;
        for (QAction *a : w->ui->MainMenu1->actions())
            topo << a->text();
        // The top-level menu must list exactly these five entries, in this order.
        QCOMPARE(topo, (QStringList{"&Cadastro", "&Relatórios", "&Utilitários", "&Módulos", "&Ajuda"}));
    }

    void statusBarShowsWeekdayOperatorAndDay_data()
    {
        QTest::addColumn<QDateTime>("agora");
        QTest::addColumn<QString>("semana");
        QTest::addColumn<QString>("dia");
        // 2024-03-05 is a Tuesday, so the panels must read "Terça-Feira" and "05 de Março", the
        // day padded to two digits.
        QTest::newRow("tuesday") << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)) << "Terça-Feira" << "05 de Março";
        QTest::newRow("sunday") << QDateTime(QDate(2026, 2, 1), QTime(0, 0)) << "Domingo" << "01 de Fevereiro";
        QTest::newRow("saturday") << QDateTime(QDate(2026, 12, 19), QTime(23, 59, 59)) << "Sábado"
                                  << "19 de Dezembro";
    }
    void statusBarShowsWeekdayOperatorAndDay()
    {
        QFETCH(QDateTime, agora);
        QFETCH(QString, semana);
        QFETCH(QString, dia);
        login();
        // The clock starts three days early: the constructor shows only the operator and leaves
        // DataAtual invalid, and the weekday and day appear only after the clock moves and one
        // tick runs.
        FakeClock clock(agora.addDays(-3));
        auto w = window();
        QVERIFY(!w->DataAtual.isValid());
        QCOMPARE(w->painel(1), QString("ANA"));
        clock.setNow(agora);
        w->Timer1Timer();
        QCOMPARE(w->DataAtual, agora);
        QCOMPARE(w->painel(0), semana);
        QCOMPARE(w->painel(2), dia);
        // The tick is expected to leave the timer at ten seconds.
        QCOMPARE(w->Timer1->interval(), 10000);
    }

    void entryEventIsWrittenOnceWhenShown()
    {
        login();
        // 2026-05-04 is a Monday, hence "Segunda-Feira" after the first show.
        FakeClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
        ScriptedDialogs d;
        auto w = window();
        QCOMPARE(entradas(), 0);
        w->show();
        QCOMPARE(entradas(), 1);
        QCOMPARE(w->DataAtual, clock.now());
        QCOMPARE(w->painel(0), QString("Segunda-Feira"));
        // Maximising, restoring, hiding and showing again must not write a second entry event.
        w->showMaximized();
        w->showNormal();
        w->hide();
        w->show();
        QCOMPARE(entradas(), 1);
        QVERIFY_DIALOGS(d);
    }

    void logoAndButtonsFollowTheWindowSize()
    {
        login();
        auto w = window();
        w->show();
        // The resize handler runs only once events are processed; positions are derived from the
        // frame size, the logo offset from the bottom-right corner and both buttons 30 px below
        // the logo's top at fixed x.
        w->resize(1000, 700);
        QCoreApplication::processEvents();
        const QSize janela = w->frameGeometry().size();
        QCOMPARE(w->ui->Image2->pos(), QPoint(janela.width() - 350 - 20, janela.height() - 99 - 100));
        QCOMPARE(w->ui->SpeedButton1->pos(), QPoint(96, w->ui->Image2->y() + 30));
        QCOMPARE(w->ui->SpeedButton2->pos(), QPoint(8, w->ui->Image2->y() + 30));
    }

    void frontDeskIsStartedSilently()
    {
        login();
        auto w = window();
        QTemporaryDir programas;
        // The programs folder starts empty, so the first trigger finds no OPERACAO file and must
        // show no dialog at all.
        w->PastaProgramas = programas.path();
        ScriptedDialogs d;
        w->acao("Operao1")->trigger(); // missing: nothing at all
        QVERIFY_DIALOGS(d);

        QFile f(programas.filePath("OPERACAO"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The script touches a marker under MOTEL_HOME; QTRY_VERIFY waits because the program runs
        // apart from the window, and the owner execute bit lets it start.
        f.write("#!/bin/sh\ntouch \"$MOTEL_HOME/operacao-iniciada\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        w->acao("Operao1")->trigger();
        QTRY_VERIFY(QFile::exists(path("operacao-iniciada")));
        QFile::remove(path("operacao-iniciada"));
        QVERIFY_DIALOGS(d);
    }

    void exitAsksFirst()
    {
        login();
        auto w = window();
        w->show();
        ScriptedDialogs d;
        // Answering No keeps both the connection and the window.
        d.expect("Deseja sair do sistema?", Dialogs::No);
        w->acao("Sair1")->trigger();
        QVERIFY_DIALOGS(d);
        QVERIFY(m_dm->ConexaoBD().isOpen() && w->isVisible());

        // This insert is not committed before exit; after Yes closes the connection, the second
        // connection still counts it, so exit keeps pending work.
        Db::exec(m_dm->ConexaoBD(), "insert into feriados (dia, descricao) values ('2026-04-21', 'Tiradentes')");
        d.expect("Deseja sair do sistema?", Dialogs::Yes);
        w->acao("Sair2")->trigger();
        QVERIFY_DIALOGS(d);
        QVERIFY(!m_dm->ConexaoBD().isOpen());
        QVERIFY(!w->isVisible());
        // What was pending is kept.
        QCOMPARE(Db::scalar(m_db->second(), "select count(*) from feriados").toInt(), 1);
        Db::commit(m_db->second());
    }

    void holidaysListOpensFromItsItem()
    {
        // Committed before login so the report, read through the data module's connection,
        // includes the holiday.
        Db::exec(db(), "insert into feriados (dia, descricao) values ('2026-04-21', 'Tiradentes')");
        Db::commit(db());
        login();
        auto w = window();
        ScriptedDialogs d;
        QString shown;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            // The first page's text is kept before closing the preview; the dialog report is added
            // to the failure message.
            if (auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget())) {
                shown = preview->document().pageText(0);
                preview->ui->closeButton->click();
            }
        });
        poll.start(20);
        w->acao("Feriados2")->trigger();
        poll.stop();
        QVERIFY2(shown.contains("Feriados") && shown.contains("Tiradentes"), qPrintable(shown + d.report()));
        QVERIFY_DIALOGS(d);
    }

    void aboutBoxOpensFromHelp()
    {
        login();
        auto w = window();
        bool aberto = false;
        // The about box is closed through its own button; `aberto` proves it opened at all.
        whenModal<TfmSobre>([&aberto](TfmSobre *s) {
            aberto = true;
            s->ui->Button1->click();
        });
        w->acao("Sobre1")->trigger();
        QVERIFY(aberto);
    }
};

QTEST_MAIN(TestFmMain)
#include "tst_fmmain.moc"
