// An idle motel at night: N front desks, N bill monitors and the ticket printer,
// each a program of its own with its own station folder, logged in and left
// alone on one server that only they use. Measures what the server pays for
// them: its CPU (user and system time of its process, as % of one core) and the
// protocol commands it answers a second, for N = 1, 5 and 20; then, with the
// server's general log, the statements each kind of program sends a minute.
//
// The server is started here (scripts/db, a port the kernel gives, a data
// folder of its own) and durable, as a motel's is. The desks run
// bench_ociosas_frente: the front desk's start-up and window, the password typed
// on its standard input.
//
//   MOTEL_BENCH_SEGUNDOS  length of each measurement (default 60)
//   MOTEL_BENCH_N         the N to measure, separated by commas (default 1,5,20)
//   MOTEL_BENCH_DIGESTS=1 the server keeps statement statistics (which cost it
//                         CPU of their own), and each measurement prints the
//                         server time of each kind of statement
#include "database.h"
#include "password.h"
#include "station.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

const QString senha = QStringLiteral("NOITE2024");

// A failure ends the benchmark through the destructors: the programs and the server stop.
struct Falha : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void falha(const QString &texto) { throw Falha(texto.toStdString()); }

void espera(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int inteiroDoAmbiente(const char *nome, int padrao)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(nome, &ok);
    return ok && v > 0 ? v : padrao;
}

bool digests() { return inteiroDoAmbiente("MOTEL_BENCH_DIGESTS", 0) == 1; }

// The private server: started on a port the kernel hands out, stopped at the end.
class Servidor {
public:
    Servidor()
    {
        QTcpServer livre;
        if (!livre.listen(QHostAddress::LocalHost, 0))
            falha(QStringLiteral("no free port"));
        m_porta = livre.serverPort();
        livre.close();
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("MOTEL_DB_DIR", m_pasta.filePath("mariadb"));
        m_env.insert("MOTEL_DB_PORT", QString::number(m_porta));
        m_env.remove("MOTEL_DB_RELAXED");
        m_env.remove("MOTEL_DB_PASSWORD");
        m_env.insert("MOTEL_DB_STATEMENT_STATS", digests() ? "1" : "0");
        vigia();
        if (roda("start") != 0)
            falha(QStringLiteral("the benchmark's server did not start"));
        qputenv("MOTEL_TEST_DB_CONFIG", QFile::encodeName(m_pasta.filePath("mariadb/connection.ini")));
    }
    ~Servidor() { roda("stop"); }

    qint64 pid() const
    {
        QFile f(m_pasta.filePath("mariadb/mysqld.pid"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    }
    // User and system time of the server process, in seconds.
    double cpu() const
    {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid()));
        if (!f.open(QIODevice::ReadOnly))
            falha(QStringLiteral("cannot read the server's /proc entry"));
        const QByteArray linha = f.readAll();
        // Fields after the command name: state is the 3rd field, utime the 14th.
        const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
        return double(campos.at(11).toLongLong() + campos.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
    }

private:
    // A watcher outside this process stops the server and removes its folder
    // however the benchmark ends: a failure at start ends it through qFatal,
    // and Ctrl+C without any destructor.
    void vigia()
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.setProgram(QStringLiteral("/bin/sh"));
        p.setArguments({QStringLiteral("-c"),
                        QStringLiteral("while kill -0 \"$1\" 2>/dev/null; do sleep 1; done; \"$2\" stop; rm -rf \"$3\""),
                        QStringLiteral("vigia"), QString::number(QCoreApplication::applicationPid()),
                        QStringLiteral(MOTEL_SOURCE_DIR "/scripts/db"), m_pasta.path()});
        p.setStandardOutputFile(QProcess::nullDevice());
        if (!p.startDetached())
            falha(QStringLiteral("cannot start the watcher of the server"));
    }
    int roda(const char *comando)
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(MOTEL_SOURCE_DIR "/scripts/db"), {QString::fromLatin1(comando)});
        p.waitForFinished(180000);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QTemporaryDir m_pasta;
    quint16 m_porta = 0;
    QProcessEnvironment m_env;
};

// 40 rooms (13 occupied with consumption, 4 being cleaned), products, access
// points, 3 000 guests and a year of closed stays, sale lines and cash books.
void semeia(const QSqlDatabase &db)
{
    QFile f(QStringLiteral(MOTEL_SOURCE_DIR "/sql/demo.sql"));
    if (!f.open(QIODevice::ReadOnly))
        falha(QStringLiteral("no demo.sql"));
    QString sql;
    for (const QString &l : QString::fromUtf8(f.readAll()).split('\n'))
        if (!l.startsWith("--"))
            sql += l + '\n';
    for (const QString &s : sql.split(";\n"))
        if (!s.trimmed().isEmpty())
            Db::exec(db, s);

    auto lote = [&db](const QString &insert, const QStringList &linhas) {
        for (qsizetype i = 0; i < linhas.size(); i += 1000)
            Db::exec(db, insert + linhas.mid(i, 1000).join(','));
    };
    QStringList l;
    for (int n = 11; n <= 40; ++n)
        l << QStringLiteral("('%1', 'Suíte %1', 'TV, frigobar', '00001', '0', %1, 0, 'A', '%1', 0, now())").arg(n);
    lote("insert into aptos (numero, descricao, acessorios, classificacao, situacao, porta, usarporta, "
         "situacaodaporta, descricaoparaportas, permitelimpeza, data_rodizio) values ", l);
    l.clear();
    for (int p = 1; p <= 40; ++p)
        l << QStringLiteral("('P%1', 'PRODUTO %1', 'UN', 500, %2.5, 5, -1)").arg(p).arg(3 + p % 20);
    lote("insert into estoque (codigo, descricao, unidade, quantidade, venda, minimo, imprimir) values ", l);
    l.clear();
    for (int a = 1; a <= 6; ++a)
        l << QStringLiteral("('Portão %1', 'F', now() - interval 1 day, %2)").arg(a).arg(40 + a);
    lote("insert into locaisacesso (descricao, situacao, datahoraabertura, numerosensor) values ", l);
    l.clear();
    for (int h = 1; h <= 3000; ++h)
        l << QStringLiteral("('HOSPEDE %1', 'DOC%1', 0, 'C%1')").arg(h);
    lote("insert into hospedes (nome, documento, desconto, cartao) values ", l);
    l.clear();

    // A year: 60 stays a day, two sale lines each, one closed cash book a day.
    QStringList vendas, caixas;
    const QDateTime hoje = QDateTime::currentDateTime();
    for (int d = 365; d >= 1; --d) {
        const QDate dia = hoje.date().addDays(-d);
        for (int i = 0; i < 60; ++i) {
            const QDateTime e(dia, QTime(0, 0).addSecs(i * 1440));
            const QString te = e.toString(Qt::ISODate), ts = e.addSecs(7200).toString(Qt::ISODate);
            const QString quarto = QStringLiteral("%1").arg(1 + (d * 7 + i) % 40, 2, 10, QLatin1Char('0'));
            l << QStringLiteral("('%1', '%2', '%3', %4, '00001', 2, 45, 0, 0, 12, 57, 57, 'ANA')")
                     .arg(quarto, te, ts, i % 3 ? QString::number(1 + (d * 61 + i) % 3000) : QStringLiteral("null"));
            vendas << QStringLiteral("('%1', '%2', %3, 'PRODUTO %3', 1, 6, 6, 'ANA', 'N')").arg(quarto, te).arg(1 + i % 40)
                   << QStringLiteral("('%1', '%2', %3, 'PRODUTO %3', 2, 3, 6, 'ANA', 'N')").arg(quarto, te).arg(1 + (i + 7) % 40);
        }
        caixas << QStringLiteral("(%1, 1, '%2', '%2 06:00:00', 'Fechamento', 3420, 0, 3420, 'ANA')")
                      .arg(366 - d)
                      .arg(dia.toString(Qt::ISODate));
    }
    lote("insert into movaptos (numero, datahora_e, datahora_s, idhospede, classificacao, qtd_horas, v_hospedagem, "
         "v_desconto, v_fiado, v_consumo, total_conta, dinheiro, operador) values ", l);
    lote("insert into movest (numero, datahora_e, idproduto, descricao, quantidade, unitario, valortot, operador, "
         "prato) values ", vendas);
    lote("insert into hstcaixa (idhstcaixa, idcaixa, datahorafechamento, datahora, descricao, entrada, saida, "
         "saldo, login) values ", caixas);
    l.clear();
    for (int c = 0; c < 20; ++c)
        l << QStringLiteral("(now() - interval %1 minute, 'Quarto %2', %3, 0, 0, 'ANA')").arg(c * 20).arg(c + 1).arg(57);
    lote("insert into caixa (datahora, descricao, entrada, saida, saldo, login) values ", l);

    // The operator of every desk.
    Db::exec(db, "insert into controle (login, senha) values ('ANA', :s)", {{"s", Password::hash(senha)}});
    Db::commit(db);
    Db::exec(db, "analyze table aptos, movaptos, movest, hstcaixa, hospedes, estoque");
}

// Tonight's live state, set again before each measurement: 13 rooms occupied
// since up to four hours ago with two lines each, 4 being cleaned since now.
void preparaNoite(const QSqlDatabase &db, int atualizaconta)
{
    Db::exec(db, "update aptos set situacao = '0', datahora_e = null, datahora_s = null, inicioarrumacao = null, "
                 "iniciofaxina = null");
    Db::exec(db, "update aptos set situacao = '1', datahora_e = now() - interval codigo * 6 minute, "
                 "idrecibo = 9000 + codigo where codigo % 3 = 0");
    Db::exec(db, "update aptos set situacao = '2', datahora_s = now(), inicioarrumacao = now() where codigo % 10 = 1");
    Db::exec(db, "delete from consumo");
    Db::exec(db, "insert into consumo (descricao, quantidade, valor, operador, produto, numero, datahora_e, prato) "
                 "select 'PRODUTO 1', 1, 6, 'ANA', 1, codigo, datahora_e, 'N' from aptos where situacao = '1' "
                 "union all select 'PRODUTO 2', 2, 3, 'ANA', 2, codigo, datahora_e, 'N' from aptos where situacao = '1'");
    Db::exec(db, "update tmovaptos set situacao = 0, ativo = 0");
    Db::exec(db, "update parametr set atualizaconta = :a", {{"a", atualizaconta}});
    Db::commit(db);
}

QMap<QString, qint64> estado(QSqlDatabase admin)
{
    QMap<QString, qint64> r;
    QSqlQuery q = Db::exec(admin, "show global status");
    while (q.next())
        r.insert(q.value(0).toString(), q.value(1).toLongLong());
    return r;
}

// Each program's connection ids, to tell their statements apart in the log.
QSet<qint64> conexoes(QSqlDatabase admin, const QString &banco)
{
    QSet<qint64> r;
    QSqlQuery q = Db::exec(admin, "select id from information_schema.processlist where db = :b", {{"b", banco}});
    while (q.next())
        r.insert(q.value(0).toLongLong());
    return r;
}

// The programs of one measurement, each in its own station folder.
class Motel {
public:
    // The benchmark's own connections are there before any program starts.
    Motel(TestDb &banco) : m_banco(banco), m_proprias(conexoes(banco.admin(), banco.name())) {}
    ~Motel()
    {
        for (auto &p : m_processos) {
            p->kill();
            p->waitForFinished(10000);
        }
    }

    void frente()
    {
        Station &s = estacao();
        m_banco.writeSettings(s.file("sistema.ini"));
        QProcess &p = processo();
        p.setProcessEnvironment(s.environment());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(FRENTE_EXE), {});
        if (!p.waitForStarted())
            falha(QStringLiteral("the front desk did not start"));
        p.write((senha + '\n').toUtf8());
        p.closeWriteChannel();
        m_frentes << &p;
    }
    void monitor()
    {
        Station &s = estacao();
        m_banco.writeSettings(s.file("SISTEMA.INI"));
        if (!s.start(processo(), QStringLiteral(CONTA_EXE)))
            falha(QStringLiteral("the bill monitor did not start"));
    }
    void impressora()
    {
        Station &s = estacao();
        s.writeBanco(m_banco.settings());
        if (!s.start(processo(), QStringLiteral(IMPRESSORA_EXE)))
            falha(QStringLiteral("the ticket printer did not start"));
    }
    // Waits until every desk is logged in with its window up.
    void esperaFrentes()
    {
        QElapsedTimer t;
        t.start();
        for (QProcess *p : std::as_const(m_frentes)) {
            while (!p->readAllStandardOutput().contains("pronto")) {
                if (p->state() != QProcess::Running || t.elapsed() > 120000)
                    falha(QStringLiteral("a front desk did not come up (exit code %1)").arg(p->exitCode()));
                p->waitForReadyRead(500);
            }
        }
        m_frentes.clear();
    }
    // Waits until `total` programs are connected.
    void esperaConexoes(int total)
    {
        QElapsedTimer t;
        t.start();
        while (programas().size() < total) {
            for (auto &p : m_processos)
                if (p->state() != QProcess::Running)
                    falha(QStringLiteral("a program of the motel ended (exit code %1)").arg(p->exitCode()));
            if (t.elapsed() > 60000)
                falha(QStringLiteral("the programs did not connect"));
            espera(200);
        }
    }

    // Connection ids of the programs.
    QSet<qint64> programas() { return conexoes(m_banco.admin(), m_banco.name()) - m_proprias; }

private:
    Station &estacao() { return *m_estacoes.emplace_back(std::make_unique<Station>()); }
    QProcess &processo() { return *m_processos.emplace_back(std::make_unique<QProcess>()); }

    TestDb &m_banco;
    QSet<qint64> m_proprias;
    std::vector<std::unique_ptr<Station>> m_estacoes;
    std::vector<std::unique_ptr<QProcess>> m_processos;
    QList<QProcess *> m_frentes;
};

// The desks are started five at a time: each login hashes the password.
void sobe(Motel &motel, int frentes, int monitores, bool impressora)
{
    for (int i = 0; i < frentes; ++i) {
        motel.frente();
        if (i % 5 == 4 || i == frentes - 1)
            motel.esperaFrentes();
    }
    for (int i = 0; i < monitores; ++i)
        motel.monitor();
    if (impressora)
        motel.impressora();
    motel.esperaConexoes(frentes + monitores + (impressora ? 1 : 0));
    // Start-up reads are over once every program has ticked a few times.
    espera(5000);
}

struct Medicao {
    double cpu = 0;          // % of one core
    double comandos = 0;     // protocol commands a second
    double questions = 0;    // statements a second (Questions)
    double syncs = 0;        // disk syncs a second
    double syncsLog = 0;     // of which the redo log's
    QList<QPair<QString, double>> porTipo;
    QStringList porDigest;   // server time by kind of statement, with MOTEL_BENCH_DIGESTS
};

// The statement statistics start again from nothing.
void zeraDigests(QSqlDatabase admin)
{
    if (!digests())
        return;
    Db::exec(admin, "truncate table performance_schema.events_statements_summary_by_digest");
    Db::exec(admin, "truncate table performance_schema.prepared_statements_instances");
}

// What the server spent on each kind of statement of the programs since the
// statistics were emptied, the costliest first.
QStringList leDigests(QSqlDatabase admin, const QString &banco, double segundos)
{
    QStringList r;
    if (!digests())
        return r;
    // Prepared statements' runs are counted apart from the digests, per statement.
    QSqlQuery q = Db::exec(admin, QStringLiteral(
        "select sum(n), sum(t) / 1e9, sum(t) / 1e6 / sum(n), sum(e) / sum(n), sum(s) / sum(n), texto from ("
        "select count_star as n, sum_timer_wait as t, sum_rows_examined as e, sum_rows_sent as s, "
        "digest_text as texto from performance_schema.events_statements_summary_by_digest where schema_name = :b "
        "union all select count_execute, sum_timer_execute, sum_rows_examined, sum_rows_sent, "
        "concat('(prepared) ', sql_text) from performance_schema.prepared_statements_instances "
        "where count_execute > 0 and sql_text not like '%_schema.%') x group by texto order by 2 desc"),
        {{"b", banco}});
    double total = 0;
    while (q.next()) {
        total += q.value(1).toDouble();
        r << QStringLiteral("    %1/s %2 ms/s %3 us each, %4 rows examined, %5 sent: %6")
                 .arg(q.value(0).toDouble() / segundos, 6, 'f', 2)
                 .arg(q.value(1).toDouble() / segundos, 6, 'f', 3)
                 .arg(q.value(2).toDouble(), 7, 'f', 1)
                 .arg(q.value(3).toDouble(), 6, 'f', 1)
                 .arg(q.value(4).toDouble(), 5, 'f', 1)
                 .arg(q.value(5).toString().simplified().left(160));
    }
    r.prepend(QStringLiteral("    statements' own server time: %1 ms a second (%2 % of a core)")
                  .arg(total / segundos, 0, 'f', 3)
                  .arg(total / segundos / 10.0, 0, 'f', 3));
    return r;
}

Medicao mede(Servidor &servidor, TestDb &banco, int segundos)
{
    zeraDigests(banco.admin());
    const QMap<QString, qint64> a = estado(banco.admin());
    const double c0 = servidor.cpu();
    QElapsedTimer t;
    t.start();
    espera(segundos * 1000);
    const double c1 = servidor.cpu();
    const double s = t.nsecsElapsed() / 1e9;
    const QMap<QString, qint64> b = estado(banco.admin());
    auto delta = [&](const QString &k) { return double(b.value(k) - a.value(k)); };
    Medicao m;
    m.cpu = 100.0 * (c1 - c0) / s;
    // The second status reading counts itself.
    m.questions = (delta("Questions") - 1) / s;
    m.comandos = m.questions + (delta("Com_stmt_prepare") + delta("Com_stmt_close") + delta("Com_stmt_reset")) / s;
    m.syncs = delta("Innodb_data_fsyncs") / s;
    m.syncsLog = delta("Innodb_os_log_fsyncs") / s;
    m.porDigest = leDigests(banco.admin(), banco.name(), s);
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (it.key().startsWith("Com_") && delta(it.key()) > 0 && it.key() != "Com_show_status")
            m.porTipo << qMakePair(it.key().mid(4), delta(it.key()) / s);
    std::sort(m.porTipo.begin(), m.porTipo.end(), [](const auto &x, const auto &y) { return x.second > y.second; });
    return m;
}

void relata(int n, int atualizaconta, const Medicao &m)
{
    std::printf("  %2d desks + %2d monitors + printer, monitor every %2d s: server CPU %5.2f %% of a core, "
                "%6.1f commands/s (%6.1f statements/s), %5.2f disk syncs/s (redo log %5.2f)\n",
                n, n, atualizaconta, m.cpu, m.comandos, m.questions, m.syncs, m.syncsLog);
    QStringList tipos;
    for (const auto &[tipo, porSegundo] : m.porTipo)
        tipos << QStringLiteral("%1 %2").arg(tipo).arg(porSegundo, 0, 'f', 1);
    std::printf("      by command a second: %s\n", qPrintable(tipos.join(", ")));
    if (!m.porDigest.isEmpty())
        std::printf("%s\n", qPrintable(m.porDigest.join('\n')));
    std::fflush(stdout);
}

// One desk, one monitor and the printer with the general log on: what each
// program sends a minute, statements with their values replaced by "?".
void perfil(TestDb &banco, int segundos)
{
    preparaNoite(banco.db(), 10);
    QSqlDatabase admin = banco.admin();
    Motel motel(banco);
    QMap<qint64, QString> programa;
    auto novas = [&](const char *nome, int total) {
        motel.esperaConexoes(total);
        for (qint64 id : motel.programas())
            if (!programa.contains(id))
                programa.insert(id, QString::fromLatin1(nome));
    };
    motel.frente();
    motel.esperaFrentes();
    novas("front desk", 1);
    motel.monitor();
    novas("bill monitor", 2);
    motel.impressora();
    novas("ticket printer", 3);
    espera(5000);

    Db::exec(admin, "truncate table mysql.general_log");
    Db::exec(admin, "set global log_output = 'TABLE'");
    Db::exec(admin, "set global general_log = 1");
    espera(segundos * 1000);
    Db::exec(admin, "set global general_log = 0");
    std::printf("\nwhat each program sends a minute, idle (monitor every 10 s), from the server's log of %d s:\n",
                segundos);
    for (const QString &nome : {QStringLiteral("front desk"), QStringLiteral("bill monitor"), QStringLiteral("ticket printer")}) {
        QStringList ids;
        for (auto it = programa.cbegin(); it != programa.cend(); ++it)
            if (it.value() == nome)
                ids << QString::number(it.key());
        QSqlQuery q = Db::exec(admin, QStringLiteral(
            "select count(*), command_type, regexp_replace(regexp_replace(convert(argument using utf8mb4), "
            "'''[^'']*''', '?'), '\\\\b[0-9]+(\\\\.[0-9]+)?\\\\b', '?') as texto from mysql.general_log "
            "where thread_id in (%1) group by command_type, texto order by 1 desc, 3").arg(ids.join(',')));
        std::printf("  %s:\n", qPrintable(nome));
        double total = 0;
        QStringList linhas;
        while (q.next()) {
            const double porMinuto = q.value(0).toDouble() * 60.0 / segundos;
            total += porMinuto;
            linhas << QStringLiteral("    %1  %2 %3").arg(porMinuto, 6, 'f', 1).arg(q.value(1).toString(),
                                                                                   q.value(2).toString().simplified().left(150));
        }
        std::printf("    %6.1f commands a minute in all\n%s\n", total, qPrintable(linhas.join('\n')));
    }
    Db::exec(admin, "truncate table mysql.general_log");
    std::fflush(stdout);
}

int roda(int segundos, const QList<int> &ns)
{
    Servidor servidor;
    TestDb banco(QStringLiteral("ociosas"));
    semeia(banco.db());
    std::printf("idle stations on a private durable server, 40 rooms (13 occupied, 4 being cleaned), "
                "a year of history (%d stays); %d s a measurement\n",
                Db::scalar(banco.db(), "select count(*) from movaptos").toInt(), segundos);
    const Medicao vazio = mede(servidor, banco, segundos);
    std::printf("  no program: server CPU %5.2f %% of a core, %5.1f commands/s, %5.2f disk syncs/s (redo log %5.2f)\n",
                vazio.cpu, vazio.comandos, vazio.syncs, vazio.syncsLog);
    QList<QPair<int, int>> rodadas;
    for (int n : std::as_const(ns))
        rodadas << qMakePair(n, 10);
    if (!ns.isEmpty())
        rodadas << qMakePair(ns.last(), 1);
    for (const auto &[n, atualizaconta] : std::as_const(rodadas)) {
        preparaNoite(banco.db(), atualizaconta);
        Motel motel(banco);
        sobe(motel, n, n, true);
        relata(n, atualizaconta, mede(servidor, banco, segundos));
    }
    perfil(banco, segundos);
    // What the server spends on its own, with every program gone.
    const Medicao depois = mede(servidor, banco, segundos);
    std::printf("\n  no program, at the end: server CPU %5.2f %% of a core, %5.1f commands/s, %5.2f disk syncs/s "
                "(redo log %5.2f)\n",
                depois.cpu, depois.comandos, depois.syncs, depois.syncsLog);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int segundos = inteiroDoAmbiente("MOTEL_BENCH_SEGUNDOS", 60);
    QList<int> ns;
    for (const QString &n : qEnvironmentVariable("MOTEL_BENCH_N", QStringLiteral("1,5,20")).split(','))
        if (n.toInt() > 0)
            ns << n.toInt();

    try {
        return roda(segundos, ns);
    } catch (const Falha &e) {
        std::fprintf(stderr, "bench_ociosas: %s\n", e.what());
    } catch (const DbError &e) {
        std::fprintf(stderr, "bench_ociosas: %s\n", qPrintable(e.text()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_ociosas: %s\n", e.what());
    }
    return 1;
}
