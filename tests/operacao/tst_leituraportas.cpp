/*
 * Exercises the door poll (LeituraPortas), stay opening and wake-up preset conversion (Estadia),
 * and access-point logging (LocaisAcesso) against a real test database. initTestCase points the
 * program's home at a temporary directory, creates the database, writes its settings there and
 * logs in, and init empties the touched tables and sets the receipt counter to 8240 before every
 * test. The helpers insert a room with one consumption row, then read rooms, events and
 * consumption back on the first station's connection. The two-station tests run the second station
 * on a thread with its own connection, wait until the server reports it in lock wait, and only
 * then commit the first station to release it.
 */
#include "dados.h"
#include "database.h"
#include "leituraportas.h"
#include "estadia.h"
#include "fakeclock.h"
#include "locaisacesso.h"
#include "loggedin.h"
#include "sessioncommands.h"
#include "testdb.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <functional>
#include <thread>

using operacao::LeituraPortas;
using operacao::Estadia;
using operacao::LocaisAcesso;

// The door poll's room state machine, the wake-up presets an entry converts, the
// receipt counter, and the access points, each against the real server; a second
// station on its own connection where two stations meet.
class TestLeituraPortas : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    // Test database owner: gives the admin, main and second connections, the settings the other
    // station's thread connects with, and the truncate used between tests.
    std::unique_ptr<TestDb> m_db;
    // Logged-in data module; its ConexaoBD is the first station's connection that most polls run
    // on and read back through.
    std::unique_ptr<TdmDados> m_dm;
    // Fixed poll instant; entry, exit and event times in the expectations are all computed from
    // it.
    const QDateTime T{QDate(2026, 5, 1), QTime(22, 0)};

    QSqlDatabase db() { return m_dm->ConexaoBD(); }
    // Inserts a room with receipt id 7 and one consumption row keyed by its generated codigo,
    // commits, and returns that codigo; a receipt still at 7 afterwards means no new stay was
    // opened.
    int room(const QString &numero, int porta, const QString &situacao, const QString &situacaodaporta,
             int usarporta = 0, const QVariant &entrada = {}, const QVariant &saida = {})
    {
        // An invalid entrada or saida is replaced by a null of QDateTime type, so the column is
        // bound as NULL.
        QSqlQuery q = Db::exec(db(),
                               "insert into aptos (numero, classificacao, situacao, porta, situacaodaporta, usarporta, "
                               "datahora_e, datahora_s, idrecibo) values (:n, '00001', :s, :p, :sp, :u, :e, :sa, 7)",
                               {{"n", numero}, {"s", situacao}, {"p", porta}, {"sp", situacaodaporta}, {"u", usarporta},
                                {"e", entrada.isValid() ? entrada : QVariant(QMetaType(QMetaType::QDateTime))},
                                {"sa", saida.isValid() ? saida : QVariant(QMetaType(QMetaType::QDateTime))}});
        // The autoincrement key, not the room number, is what consumo.numero and every later
        // lookup use.
        const int codigo = q.lastInsertId().toInt();
        Db::exec(db(), "insert into consumo (descricao, numero) values ('Água', :c)", {{"c", codigo}});
        // Committed so that a poll or a second station on another connection sees the row.
        Db::commit(db());
        return codigo;
    }
    // The result of next() is not checked, so an unknown codigo yields an empty record and the
    // comparisons fail on its values.
    QSqlRecord row(int codigo)
    {
        QSqlQuery q = Db::exec(db(), "select * from aptos where codigo = :c", {{"c", codigo}});
        q.next();
        return q.record();
    }
    // Each event is codigo and tipo run together, a space, then descricao, in contador order; for
    // example "003" and "O" give "003O Entrada UH 101 ...".
    QStringList eventos()
    {
        QStringList l;
        QSqlQuery q = Db::exec(db(), "select codigo, tipo, descricao from anormal order by contador");
        while (q.next())
            l << q.value(0).toString() + q.value(1).toString() + " " + q.value(2).toString();
        return l;
    }
    // Counts the consumption rows of a room; the row inserted by room() is gone only when a new
    // stay was opened.
    int consumo(int codigo)
    {
        return Db::scalar(db(), "select count(*) from consumo where numero = :c", {{"c", codigo}}).toInt();
    }
    // 24-character door reading whose first character is door 1; the 23 'X' cover doors with no
    // room in these tests, as in "FF" plus 22 'X' where the second character is door 2.
    static QString portas(const QString &primeira) { return primeira + QString(23, 'X'); }
    // Waits until the server shows the connection `id` waiting for a row lock.
    // The server refreshes its transaction list only after 0.1 s without a read,
    // so it is polled more slowly than that.
    bool esperaBloqueio(const std::atomic<qint64> &id)
    {
        // 100 tries of 200 ms give up after about 20 seconds.
        for (int i = 0; i < 100; ++i) {
            QTest::qWait(200);
            // An id of 0 means the thread has not opened its connection yet, so the server is not
            // asked.
            if (id.load() > 0
                && Db::scalar(m_db->admin(), "select count(*) from information_schema.innodb_trx "
                                          "where trx_mysql_thread_id = :id and trx_state = 'LOCK WAIT'",
                              {{"id", id.load()}})
                           .toInt()
                       == 1)
                return true;
        }
        // The callers commit before checking this result, so a false never leaves the other thread
        // blocked.
        return false;
    }
    // Runs `passo` as another station, on a thread of its own (the client blocks
    // while the row it wants is locked), and commits it; `id` gets its connection id.
    std::thread outraEstacao(std::atomic<qint64> &id, std::function<void(QSqlDatabase &)> passo)
    {
        // The settings are copied into the thread, which prepares its own connection there,
        // because a Qt SQL connection may only be used on the thread that created it.
        const Db::Settings cfg = m_db->settings();
        return std::thread([cfg, &id, passo] {
            {
                // The connection named "estacao2" is opened, used, committed and closed within the
                // thread.
                QSqlDatabase c = Db::prepare("estacao2", cfg, Db::Mode::Main);
                Db::open(c, Db::Mode::Main);
                // This is the id that esperaBloqueio matches against trx_mysql_thread_id.
                id = Db::scalar(c, "select connection_id()").toLongLong();
                passo(c);
                Db::commit(c);
                c.close();
            }
            // Called after the inner block has destroyed the last handle, so Qt does not remove a
            // connection still in use.
            QSqlDatabase::removeDatabase("estacao2");
        });
    }

private slots:
    // Environment and settings file are set up in the temporary directory before logging in;
    // AnormalAtivo is switched on so polls write the events eventos() reads.
    void initTestCase()
    {
        qputenv("MOTEL_HOME", m_home.path().toLocal8Bit());
        qputenv("MOTEL_DRIVE_C", m_home.path().toLocal8Bit());
        m_db = std::make_unique<TestDb>("leituraportas");
        m_db->writeSettings(m_home.filePath("sistema.ini"));
        m_dm = loggedIn(Login::Program::Operacao, "ANA");
        m_dm->leParametros();
        m_dm->AnormalAtivo = true;
    }
    // Commits the first connection first, so no transaction left by the previous test holds rows
    // while the tables are emptied; the counter at 8240 makes the first new stay receipt 8241.
    void init()
    {
        Db::commit(db());
        m_db->truncate({"aptos", "anormal", "consumo", "locaisacesso", "logportas"});
        Db::exec(m_db->db(), "update parametr set idrecibo = 8240");
        Db::commit(m_db->db());
    }
    void cleanupTestCase() { m_dm.reset(); }

    // Each row sets one room and one poll and gives the expected room, receipt, consumption and
    // events; recibo2 8241 with consumoApagado marks a new stay, 7 marks none.
    void stateMachine_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("antes");   // situacaodaporta before
        QTest::addColumn<int>("usarporta");
        QTest::addColumn<int>("entrouHa");    // seconds before T; -1: no entry time
        QTest::addColumn<bool>("temSaida");   // exit time 30 minutes before T
        QTest::addColumn<bool>("mesa");
        QTest::addColumn<bool>("joga");
        QTest::addColumn<bool>("recibo");
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("depois");
        QTest::addColumn<QString>("portaDepois");
        QTest::addColumn<QString>("entrada");  // "T", "old" or "null"
        QTest::addColumn<QString>("saida");    // "T", "old" or "null"
        QTest::addColumn<int>("recibo2");
        QTest::addColumn<bool>("consumoApagado");
        QTest::addColumn<QStringList>("ev");

        // The same two entry events are expected whether the closing door found the room free or
        // cleaning.
        const QStringList entrada{"003O UH saiu de arrumando para ocupado 101 01/05/26 22:00", "003O Entrada UH 101 01/05/26 22:00"};
        QTest::newRow("free, door closes: entry") << "0" << "A" << 0 << -1 << false << false << false << false << "F"
                                                  << "1" << "F" << "T" << "null" << 8241 << true << entrada;
        QTest::newRow("cleaning, door closes: entry") << "2" << "A" << 0 << -1 << true << false << false << false << "F"
                                                      << "1" << "F" << "T" << "null" << 8241 << true << entrada;
        QTest::newRow("free, door stood closed: entry") << "0" << "F" << 0 << -1 << false << false << false << false << "F"
                                                        << "1" << "F" << "T" << "null" << 8241 << true << entrada;
        // With the entry 300 s before the opening the room is released; at 301 s (next rows) it
        // stays occupied and the exit time becomes T.
        QTest::newRow("opened at entry + 300 s: free") << "1" << "F" << 0 << 300 << false << false << false << false << "A"
                                                       << "0" << "A" << "old" << "null" << 7 << false << QStringList();
        QTest::newRow("opened at entry + 300 s, jogaarrumando: cleaning")
            << "1" << "F" << 0 << 300 << false << false << true << false << "A" << "2" << "A" << "old" << "null" << 7 << false
            << QStringList();
        QTest::newRow("opened at entry + 301 s: exit time") << "1" << "F" << 0 << 301 << false << false << false << false
                                                            << "A" << "1" << "A" << "old" << "T" << 7 << false << QStringList();
        // An exit time already set 30 minutes before is kept, not moved to T.
        QTest::newRow("exit time set once") << "1" << "F" << 0 << 3600 << true << false << false << false << "A" << "1"
                                            << "A" << "old" << "old" << 7 << false << QStringList();
        QTest::newRow("no exit time while Recibo is enabled") << "1" << "F" << 0 << 3600 << false << false << false << true
                                                              << "A" << "1" << "A" << "old" << "null" << 7 << false
                                                              << QStringList();
        QTest::newRow("occupied, door already open: nothing") << "1" << "A" << 0 << 3600 << false << false << false << false
                                                              << "A" << "1" << "A" << "old" << "null" << 7 << false
                                                              << QStringList();
        // These three cases change only situacaodaporta: situation, times, receipt and consumption
        // stay as inserted.
        QTest::newRow("usarporta -2: door columns only") << "0" << "A" << -2 << -1 << false << false << false << false
                                                         << "F" << "0" << "F" << "null" << "null" << 7 << false << QStringList();
        QTest::newRow("usarporta 1, occupied: door columns only") << "1" << "F" << 1 << 60 << false << false << false << false
                                                                  << "A" << "1" << "A" << "old" << "null" << 7 << false
                                                                  << QStringList();
        QTest::newRow("situation 3: door columns only") << "3" << "A" << 0 << -1 << false << false << false << false << "F"
                                                        << "3" << "F" << "null" << "null" << 7 << false << QStringList();
        // With the key table, a taken key opens the stay without events; from cleaning the room
        // keeps situation 2 yet gets the new entry time and receipt.
        QTest::newRow("key table, free, key taken: entry without events")
            << "0" << "A" << 0 << -1 << false << true << false << false << "F" << "1" << "F" << "T" << "null" << 8241 << true
            << QStringList();
        QTest::newRow("key table, cleaning, key taken: entry steps, stays cleaning")
            << "2" << "A" << 0 << -1 << true << true << false << false << "F" << "2" << "F" << "T" << "null" << 8241 << true
            << QStringList();
        QTest::newRow("key table, cleaning, key still taken: nothing again")
            << "2" << "F" << 0 << 60 << false << true << false << false << "F" << "2" << "F" << "old" << "null" << 7 << false
            << QStringList();
        // Cleaning ran from the exit 30 minutes before T to T, against the tempoArrumacao of 15
        // set in stateMachine, and the event gives that span.
        QTest::newRow("key table, cleaning, key back after 30 min: free, over-time event")
            << "2" << "F" << 0 << 7200 << true << true << false << false << "A" << "0" << "A" << "old" << "null" << 7 << true
            << QStringList{"001A UH 101 arrumando de 01/05/2026 21:30 a 01/05/2026 22:00"};
        // The first run writes the event and clears the exit time; the next row, a room with it
        // already cleared, gives nothing.
        QTest::newRow("key table, cleaning with exit time, key on table: processed once")
            << "2" << "A" << 0 << 7200 << true << true << true << false << "A" << "2" << "A" << "old" << "null" << 7 << true
            << QStringList{"001A UH 101 arrumando de 01/05/2026 21:30 a 01/05/2026 22:00"};
        QTest::newRow("key table, cleaning already processed: nothing again")
            << "2" << "A" << 0 << 7200 << false << true << true << false << "A" << "2" << "A" << "old" << "null" << 7 << false
            << QStringList();
        // A free room whose key comes back loses both its entry and exit times.
        QTest::newRow("key table, free, key comes back: times cleared")
            << "0" << "F" << 0 << 7200 << false << true << false << false << "A" << "0" << "A" << "null" << "null" << 7 << false
            << QStringList();
    }
    // Builds room 101 on door 1 from the row, runs one poll at T and checks the room on the same
    // uncommitted connection.
    void stateMachine()
    {
        QFETCH(QString, situacao);
        QFETCH(QString, antes);
        QFETCH(int, usarporta);
        QFETCH(int, entrouHa);
        QFETCH(bool, temSaida);
        QFETCH(bool, mesa);
        QFETCH(bool, joga);
        QFETCH(bool, recibo);
        QFETCH(QString, c);
        QFETCH(QString, depois);
        QFETCH(QString, portaDepois);
        QFETCH(QString, entrada);
        QFETCH(QString, saida);
        QFETCH(int, recibo2);
        QFETCH(bool, consumoApagado);
        QFETCH(QStringList, ev);

        // entrouHa -1 leaves the entry time NULL; 3600 gives T minus one hour.
        const QVariant e = entrouHa < 0 ? QVariant() : QVariant(T.addSecs(-entrouHa));
        const QVariant s = temSaida ? QVariant(T.addSecs(-1800)) : QVariant();
        const int codigo = room("101", 1, situacao, antes, usarporta, e, s);
        LeituraPortas::Opcoes o;
        o.modulomesa = mesa;
        o.jogaArrumando = joga;
        o.reciboHabilitado = recibo;
        o.tempoArrumacao = 15;
        o.operador = "ANA";
        // Not committed: the checks read through db(), which sees its own uncommitted writes.
        LeituraPortas(db()).roda(portas(c), T, o);

        const QSqlRecord r = row(codigo);
        QCOMPARE(r.value("situacao").toString(), depois);
        QCOMPARE(r.value("situacaodaporta").toString(), portaDepois);
        // Maps "T" to the poll instant, "old" to the value inserted and "null" to NULL.
        auto esperado = [&](const QString &como, const QVariant &velho) {
            return como == "T" ? QVariant(T) : como == "old" ? velho : QVariant();
        };
        QCOMPARE(r.value("datahora_e").toDateTime(), esperado(entrada, e).toDateTime());
        QCOMPARE(r.value("datahora_s").toDateTime(), esperado(saida, s).toDateTime());
        QCOMPARE(r.value("idrecibo").toInt(), recibo2);
        QCOMPARE(consumo(codigo), consumoApagado ? 0 : 1);
        QCOMPARE(eventos(), ev);
        // A released room forgets its door times; a marked exit keeps the opening.
        if (situacao == "1" && c == "A" && antes == "F" && usarporta == 0)
            QCOMPARE(r.value("aberturadaporta").toDateTime(), depois == "1" ? T : QDateTime());
    }

    // Room occupied an hour ago with a closing time then: opening at T, closing at T+60 and
    // opening at T+120 keep the first closing, store the last opening, and leave the exit time at
    // the first opening's T.
    void closedDoorKeepsFirstClosingAndEachOpeningOverwrites()
    {
        const int codigo = room("101", 1, "1", "F", 0, T.addSecs(-3600));
        Db::exec(db(), "update aptos set fechamentodaporta = :f where codigo = :c", {{"f", T.addSecs(-3600)}, {"c", codigo}});
        LeituraPortas p(db());
        // Empty braces use the default Opcoes.
        p.roda(portas("A"), T, {});
        p.roda(portas("F"), T.addSecs(60), {});
        p.roda(portas("A"), T.addSecs(120), {});
        const QSqlRecord r = row(codigo);
        QCOMPARE(r.value("fechamentodaporta").toDateTime(), T.addSecs(-3600));
        QCOMPARE(r.value("aberturadaporta").toDateTime(), T.addSecs(120));
        QCOMPARE(r.value("datahora_s").toDateTime(), T);
    }

    // "&" marks a preset still to convert; "&$" is relative to the entry: 22:00 plus 02:30 minus
    // the 00:10:00 tempo gives 00:20 the next day. Malformed input yields no value.
    void presetConversion_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("tempo");
        QTest::addColumn<QVariant>("depois"); // invalid: malformed
        QTest::newRow("&$ relative to the entry") << "&$02:30" << "00:10:00" << QVariant("2026/05/02 00:20");
        QTest::newRow("do not call") << "& Não chamar" << "00:10:00" << QVariant("* Não chamar");
        QTest::newRow("empty") << "" << "00:10:00" << QVariant("");
        QTest::newRow("fixed time") << "&2026/05/03 07:00" << "00:10:00" << QVariant("2026/05/03 07:00");
        QTest::newRow("malformed time") << "&$ab:cd" << "00:10:00" << QVariant();
        QTest::newRow("no &: kept") << "2026/05/03 07:00" << "00:10:00" << QVariant("2026/05/03 07:00");
        QTest::newRow("converted already: kept") << "* Não chamar" << "00:10:00" << QVariant("* Não chamar");
    }
    // A valid depois must come with a value equal to its text; an invalid one must come with none.
    void presetConversion()
    {
        QFETCH(QString, antes);
        QFETCH(QString, tempo);
        QFETCH(QVariant, depois);
        const auto v = Estadia::convertePreset(antes, T, tempo);
        QCOMPARE(v.has_value(), depois.isValid());
        if (v)
            QCOMPARE(*v, depois.toString());
    }

    // Both free rooms close on "FF": room 101's malformed chamar is left as it was and warned
    // about, yet the room still enters and its chamar1 is converted.
    void malformedPresetIsSkippedAndTheTickGoesOn()
    {
        const int a = room("101", 1, "0", "A");
        const int b = room("102", 2, "0", "A");
        Db::exec(db(), "update aptos set chamar = '&$ab:cd', chamar1 = '&$02:30' where codigo = :c", {{"c", a}});
        Db::exec(db(), "update aptos set chamar = '& Não chamar' where codigo = :c", {{"c", b}});
        // Swallows the expected warning naming room 101 so it does not clutter the output.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("101"));
        LeituraPortas(db()).roda("FF" + QString(22, 'X'), T, {});
        QCOMPARE(row(a).value("situacao").toString(), "1");
        QCOMPARE(row(a).value("chamar").toString(), "&$ab:cd");
        QCOMPARE(row(a).value("chamar1").toString(), "2026/05/02 00:20");
        QCOMPARE(row(b).value("situacao").toString(), "1");
        QCOMPARE(row(b).value("chamar").toString(), "* Não chamar");
    }

    // One poll enters both rooms; the counter goes 8240 to 8241 for door 1 and to 8242 for door 2,
    // and parametr keeps the last.
    void twoEntriesInOneTickGetConsecutiveReceipts()
    {
        const int a = room("101", 1, "0", "A");
        const int b = room("102", 2, "2", "A");
        const LeituraPortas::Resultado r = LeituraPortas(db()).roda("FF" + QString(22, 'X'), T, {});
        QVERIFY(r.gravacoes > 0);
        QCOMPARE(row(a).value("idrecibo").toInt(), 8241);
        QCOMPARE(row(b).value("idrecibo").toInt(), 8242);
        QCOMPARE(Db::scalar(db(), "select idrecibo from parametr").toInt(), 8242);
    }

    // The first poll finds both rooms already in the state of "FA"; the second, six seconds later,
    // must change nothing.
    void idleTickWritesNothing()
    {
        room("101", 1, "1", "F", 0, T.addSecs(-3600));
        room("102", 2, "0", "A");
        Db::commit(db());
        LeituraPortas leitura(db());
        leitura.roda("FA" + QString(22, 'X'), T, {});
        // The rooms are read again at every poll; unchanged, they come from the server's query cache.
        SessionCommands comandos(db());
        const LeituraPortas::Resultado r = leitura.roda("FA" + QString(22, 'X'), T.addSecs(6), {});
        QCOMPARE(r.gravacoes, 0);
        // All three flags stay false when no room changed state.
        QVERIFY(!r.desocupados && !r.ocupados && !r.arrumando);
        QCOMPARE(comandos.rowsRead(), 0);
    }

    // Station 2 decided on the room while it was free; station 1 checked it in first.
    void twoStationsCheckingInTheSameRoomOpenOneStay()
    {
        // Both stations read the room while it is free; the first opens and commits before the
        // second tries with its stale read.
        const int codigo = room("101", 1, "0", "A");
        Estadia um(db());
        const auto q = um.le(codigo);
        QSqlDatabase outra = m_db->second();
        Estadia dois(outra);
        const auto q2 = dois.le(codigo);
        QVERIFY(um.abre(*q, T, "00:10:00", "ANA"));
        Db::commit(db());
        // The first station has committed by now, so the second gets false rather than waiting.
        QVERIFY(!dois.abre(*q2, T.addSecs(5), "00:10:00", "BIA"));
        Db::commit(outra);
        QCOMPARE(row(codigo).value("datahora_e").toDateTime(), T);
        QCOMPARE(Db::scalar(db(), "select idrecibo from parametr").toInt(), 8241);
        // Exactly one entry event and one receipt: the refused stay wrote neither.
        QCOMPARE(eventos(), QStringList{"003O Entrada UH 101 01/05/26 22:00:00"});
    }

    // Two stations read one sensor file: the second one waits on the row the first
    // one changed and, once that commits, finds nothing left to log.
    void twoStationsLogOneAccessPointPassage()
    {
        // Access point open since one minute before T, on sensor 1.
        Db::exec(db(), "insert into locaisacesso (descricao, situacao, datahoraabertura, numerosensor) "
                       "values ('Portão', 'A', :a, 1)", {{"a", T.addSecs(-60)}});
        Db::commit(db());
        // The closing logs one passage; the row change stays uncommitted on the first connection
        // and holds the lock the second station then waits on.
        QCOMPARE(LocaisAcesso(db()).roda("F", T), 1);
        std::atomic<int> segunda{-1};
        std::atomic<qint64> id{0};
        // segunda starts at -1, so a value read before the commit shows whether the second station
        // had already finished.
        std::thread t = outraEstacao(id, [&](QSqlDatabase &c) { segunda = LocaisAcesso(c).roda("F", T.addSecs(1)); });
        const bool esperou = esperaBloqueio(id);
        const int antes = segunda.load();
        Db::commit(db());
        t.join();
        QVERIFY(esperou);
        QCOMPARE(antes, -1); // it waited on the row until the first station committed
        QCOMPARE(segunda.load(), 0);
        QCOMPARE(Db::scalar(db(), "select count(*) from logportas").toInt(), 1);
    }

    // Two key-table stations read the key taken from a room in cleaning: the room
    // stays in cleaning, so the second station must see the entry time changed
    // and leave the new-stay steps (receipt number, consumption) to the first.
    void twoKeyTableStationsRunTheEntryOnce()
    {
        // Cleaning room entered two hours before T and exited 30 minutes before, polled with the
        // key table on.
        const int codigo = room("101", 1, "2", "A", 0, T.addSecs(-7200), T.addSecs(-1800));
        LeituraPortas::Opcoes o;
        o.modulomesa = true;
        o.operador = "ANA";
        // The first poll opens the stay and reports a released room, uncommitted, holding the
        // room's row.
        QCOMPARE(LeituraPortas(db()).roda(portas("F"), T, o).desocupados, true);
        std::atomic<qint64> id{0};
        std::atomic<bool> segunda{true};
        std::thread t = outraEstacao(id, [&](QSqlDatabase &c) {
            // Three seconds later, on the thread's connection, it blocks until the first station
            // commits.
            segunda = LeituraPortas(c).roda(portas("F"), T.addSecs(3), o).desocupados;
        });
        const bool esperou = esperaBloqueio(id);
        Db::commit(db());
        t.join();
        QVERIFY(esperou);
        QVERIFY(!segunda.load());
        const QSqlRecord r = row(codigo);
        QCOMPARE(r.value("situacao").toString(), "2");
        QCOMPARE(r.value("datahora_e").toDateTime(), T);
        // Receipt 8241 and counter 8241 show the new-stay steps ran once.
        QCOMPARE(r.value("idrecibo").toInt(), 8241);
        QCOMPARE(Db::scalar(db(), "select idrecibo from parametr").toInt(), 8241);
    }

    // A stay routine or a door poll given another connection writes its events
    // there, in the same unit as the room: rolled back with it, committed with it.
    void eventsAreWrittenOnTheConnectionOfTheUnit()
    {
        // Round one runs on outra and rolls it back while committing db(), leaving no events;
        // round two commits outra and rolls back db(), keeping 2 entry events for room 101 plus 1
        // for opening room 102, 3 in all.
        const int a = room("101", 1, "0", "A");
        const int b = room("102", 2, "0", "A");
        QSqlDatabase outra = m_db->second();
        LeituraPortas(outra).roda("FA" + QString(22, 'X'), T, {});
        Estadia estadia(outra);
        QVERIFY(estadia.abre(*estadia.le(b), T, "00:10:00", "ANA"));
        Db::rollback(outra);
        Db::commit(db());
        QCOMPARE(Db::scalar(m_db->db(), "select count(*) from anormal").toInt(), 0);

        LeituraPortas(outra).roda("FA" + QString(22, 'X'), T, {});
        QVERIFY(estadia.abre(*estadia.le(b), T, "00:10:00", "ANA"));
        Db::rollback(db());
        Db::commit(outra);
        QCOMPARE(eventos().size(), 3);
        QCOMPARE(row(a).value("situacao").toString(), "1");
        QCOMPARE(row(b).value("situacao").toString(), "1");
    }

    // A then F logs one passage with its opening; a repeated F logs nothing more; F alone logs a
    // passage with no opening; any other character is only stored; an empty reading does nothing.
    void accessPointOpenThenClosedLogsOnePassage_data()
    {
        QTest::addColumn<QStringList>("leituras");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<bool>("comAbertura");
        QTest::newRow("A then F") << QStringList{"A", "F"} << 1 << true;
        QTest::newRow("A, F, F") << QStringList{"A", "F", "F"} << 1 << true;
        QTest::newRow("F without an opening") << QStringList{"F"} << 1 << false;
        QTest::newRow("other character: stored, nothing logged") << QStringList{"X"} << 0 << false;
        QTest::newRow("empty file") << QStringList{""} << 0 << false;
    }
    void accessPointOpenThenClosedLogsOnePassage()
    {
        QFETCH(QStringList, leituras);
        QFETCH(int, linhas);
        QFETCH(bool, comAbertura);
        // Sensor 2 reads the second character of each "X"-prefixed reading; sensor 9 has no
        // character in a two-character reading, so its situacao must stay NULL.
        Db::exec(db(), "insert into locaisacesso (descricao, numerosensor) values ('Portão', 2)");
        Db::exec(db(), "insert into locaisacesso (descricao, numerosensor) values ('Beyond', 9)");
        LocaisAcesso l(db());
        for (int i = 0; i < leituras.size(); ++i)
            l.roda(leituras[i].isEmpty() ? QString() : "X" + leituras[i], T.addSecs(60 * i));
        QCOMPARE(Db::scalar(db(), "select count(*) from logportas").toInt(), linhas);
        if (linhas) {
            QSqlQuery q = Db::exec(db(), "select aberturaporta, fechamentoporta, localacesso from logportas");
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toDateTime(), comAbertura ? T : QDateTime());
            // The closing is the time of the first F: T+60 for A then F, T for F alone.
            QCOMPARE(q.value(1).toDateTime(), T.addSecs(60 * leituras.indexOf("F")));
        }
        // The stored situacao is the raw character, here X.
        if (leituras.last() == "X")
            QCOMPARE(Db::scalar(db(), "select situacao from locaisacesso where numerosensor = 2").toString(), "X");
        QVERIFY(Db::scalar(db(), "select situacao from locaisacesso where numerosensor = 9").isNull());
    }
};

// QTEST_MAIN builds the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestLeituraPortas)
#include "tst_leituraportas.moc"
