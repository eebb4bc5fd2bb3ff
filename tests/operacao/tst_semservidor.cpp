#include "dados.h"
#include "database.h"
#include "deskfixture.h"
#include "doorboard.h"
#include "fakeclock.h"
#include "fmmain.h"
#include "inifile.h"
#include "loggedin.h"
#include "scripteddialogs.h"
#include "tcpforwarder.h"
#include "testboard.h"
#include "testdb.h"
#include "ui_fmmain.h"

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QtTest>

using operacao::TfmMain;

namespace {
const QString semConexao = QStringLiteral("Sem conexão com o servidor de banco de dados. A operação em andamento foi "
                                          "desfeita; o sistema volta a funcionar sozinho quando o servidor responder.");
} // namespace

// The front desk with its server away: every handler of the main window is tried
// once, behind a forwarder the test cuts (the shared server never stops).
class TestSemServidor : public QObject, DeskFixture {
    Q_OBJECT
    TestBoard *m_board = nullptr;
    std::unique_ptr<TcpForwarder> m_rede;
    const QDateTime T{QDate(2026, 5, 1), QTime(22, 0)};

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
    int room(const QString &numero, int porta, const QString &situacao)
    {
        QSqlQuery q = Db::exec(m_db->db(),
                               "insert into aptos (numero, classificacao, situacao, porta, usarporta, situacaodaporta) "
                               "values (:n, '00001', :s, :p, 0, 'A')",
                               {{"n", numero}, {"s", situacao}, {"p", porta}});
        const int codigo = q.lastInsertId().toInt();
        Db::commit(m_db->db());
        return codigo;
    }
    // As another station sees it: only what was committed.
    QString situacao(int codigo)
    {
        QSqlDatabase o = m_db->second();
        Db::commit(o);
        return Db::scalar(o, "select situacao from aptos where codigo = :c", {{"c", codigo}}).toString();
    }
    static QString portas(const QString &inicio) { return (inicio + QString(48, 'A')).left(23) + "F" + QString(24, 'A'); }

private slots:
    void initTestCase()
    {
        openStation("semservidor");
        m_rede = std::make_unique<TcpForwarder>(TestDb::server().host, quint16(TestDb::server().port));
    }
    void cleanupTestCase() { m_rede.reset(); }
    void init()
    {
        m_rede->restore();
        startTest({"aptos", "classif", "anormal", "consumo", "caixa", "hstcaixa"});
        m_clock = std::make_unique<FakeClock>(T);
        auto b = std::make_unique<TestBoard>();
        m_board = b.get();
        m_board->doors = portas("");
        Doors::setBoard(std::move(b));
    }
    void cleanup()
    {
        m_rede->restore();
        endTest();
    }

    // The door poll that meets the outage first says so in a box that waits for
    // nobody: while the box stands open the poll goes on, and a door closed during
    // the outage is read once the server answers again.
    void doorPollGoesOnWhileItsBoxWaits()
    {
        const int codigo = room("101", 1, "0");
        auto w = window();
        m_rede->cut();
        m_board->doors = portas("F");
        QString durante, depois;
        m_dialogs->expectPrefix("Sem conexão com o servidor de banco de dados").meanwhile([&] {
            w->Timer1Timer();
            durante = situacao(codigo);
            m_rede->restore();
            w->Timer1Timer();
            depois = situacao(codigo);
        });
        w->Timer1Timer();
        QVERIFY_DIALOGS(*m_dialogs);
        QCOMPARE(durante, QStringLiteral("0"));
        QCOMPARE(depois, QStringLiteral("1"));
        QVERIFY(!m_dm->servidorAusente());
    }
};

QTEST_MAIN(TestSemServidor)
#include "tst_semservidor.moc"
