// The management reports over a year of stays (200 a day): the monthly, daily,
// billing and analytic reports, time to PDF beside the time of their queries
// alone, then the same after two more years of history outside their periods,
// which must not make their queries slower. Prints the plan of each period
// query, so a full scan shows. The product sales, visits per room, door,
// access-point and consistency reports over one month print the rows the server
// read for them (Handler_read_*), which must not grow with the years kept.
//
//   bench_relatoriosgerenciais [stays per day]
#include "database.h"
#include "fmfaturq.h"
#include "fmrelest.h"
#include "fmrelestatisticaquarto.h"
#include "fmrelhistmovportas.h"
#include "fmrelmovlocais.h"
#include "fmrelmovportq.h"
#include "fmrelanaliticoq.h"
#include "fmreldiarioq.h"
#include "fmrelmensalq.h"
#include "medida.h"
#include "testdb.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const Reports::HeaderData cabecalho{QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"),
                                    QStringLiteral("2.1.57")};

// `porDia` stays a day over the days of `ano`, a tenth as many counter sales,
// two product lines per stay or sale.
void semeia(const QSqlDatabase &db, int ano, int porDia)
{
    const QDate primeiro(ano, 1, 1);
    const int dias = primeiro.daysTo(QDate(ano + 1, 1, 1));
    QStringList estadias, vendas, produtos, portas;
    auto descarrega = [&](bool tudo) {
        if (portas.size() >= 1000 || (tudo && !portas.isEmpty())) {
            Db::exec(db, "insert into logportas (quarto, aberturaporta, fechamentoporta, abreconta, fechaconta, "
                         "diferencaabre, diferencafecha, alertaabre, alertafecha, LOCALACESSO, usuario) values "
                             + portas.join(','));
            portas.clear();
        }
        if (estadias.size() >= 1000 || (tudo && !estadias.isEmpty())) {
            Db::exec(db, "insert into movaptos (numero, datahora_e, datahora_s, idhospede, qtd_horas, v_hospedagem, "
                         "perc_desc, v_desconto, v_consumo, v_fiado, total_conta, dinheiro, cheque, cartao, fiado, "
                         "troco, problemaporta, cortesia, motivodesconto) values "
                             + estadias.join(','));
            estadias.clear();
        }
        if (vendas.size() >= 1000 || (tudo && !vendas.isEmpty())) {
            Db::exec(db, "insert into movsocon (datahora_e, v_desconto, v_consumo, v_fiado, total_conta, dinheiro, "
                         "cheque, cartao, fiado, troco) values " + vendas.join(','));
            vendas.clear();
        }
        if (produtos.size() >= 2000 || (tudo && !produtos.isEmpty())) {
            Db::exec(db, "insert into movest (numero, datahora_e, idproduto, descricao, quantidade, unitario, valortot) "
                         "values "
                             + produtos.join(','));
            produtos.clear();
        }
    };
    for (int d = 0; d < dias; ++d) {
        const QDateTime dia(primeiro.addDays(d), QTime(0, 0));
        for (int i = 0; i < porDia; ++i) {
            const QDateTime saida = dia.addSecs(qint64(i) * 86400 / porDia + 17);
            const QDateTime entrada = saida.addSecs(-7200);
            const QString e = entrada.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            const QString numero = QString::number(100 + i % 40);
            estadias << QStringLiteral("('%1', '%2', '%3', null, 2, 80, 0, 0, 12.5, 0, 92.5, 92.5, 0, 0, 0, 0, -1, "
                                       "'N', '')")
                            .arg(numero, e, saida.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            produtos << QStringLiteral("('%1', '%2', 1, 'Cerveja', 1, 8, 8)").arg(numero, e)
                     << QStringLiteral("('%1', '%2', 2, 'Água', 1, 4.5, 4.5)").arg(numero, e);
            // The room's door around the stay, and a passage through an access point.
            const QString abre = entrada.addSecs(-60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            const QString fecha = saida.addSecs(60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            portas << QStringLiteral("('%1', '%2', '%3', '%4', '%5', '00:01:00', '00:01:00', -1, %6, null, 'ANA')")
                          .arg(numero, abre, fecha, e, saida.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                               i % 50 == 0 ? QStringLiteral("0") : QStringLiteral("-1"))
                   << QStringLiteral("(null, '%1', '%2', null, null, null, null, -1, -1, %3, 'ANA')")
                          .arg(abre, fecha).arg(1 + i % 2);
            if (i % 10 == 0) {
                const QString v = dia.addSecs(qint64(i) * 86400 / porDia + 300).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                vendas << QStringLiteral("('%1', 0, 7.25, 0, 7.25, 7.25, 0, 0, 0, 0)").arg(v);
                produtos << QStringLiteral("('0', '%1', 3, 'Chocolate', 1, 7.25, 7.25)").arg(v);
            }
            descarrega(false);
        }
        Db::exec(db, "insert into tbdespesa (valor, quitada, datavencimento) values (150, 'S', :d)", {{"d", dia.date()}});
    }
    descarrega(true);
    Db::commit(db);
}

// Walks a report's rows without laying anything out: its master query, and
// each sub-detail's query for every master row.
void percorre(Reports::BandSource &mestre, Reports::BandSource *sub = nullptr)
{
    mestre.open();
    while (mestre.next()) {
        if (sub) {
            sub->open();
            while (sub->next()) {
            }
        }
    }
}

struct Relatorio {
    const char *nome;
    std::function<void()> consulta;
    std::function<Reports::Report *()> prepara; // laid out, ready for the PDF
};

void mede(const QSqlDatabase &db, const char *titulo, double select1)
{
    QTemporaryDir dir;
    std::unique_ptr<TfmRelDiarioQ> diario;
    std::unique_ptr<TfmFaturq> fatur;
    std::unique_ptr<TfmRelAnaliticoQ> analitico;
    std::unique_ptr<TfmRelMensalq> mensal;
    const QDate dia(2025, 6, 15);
    const QDateTime ini(dia, QTime(0, 0)), fim(dia.addDays(1), QTime(0, 0));
    const QList<Relatorio> relatorios{
        {"monthly (June)", [&] { Mensal::calcula(db, 6, 2025, 6); },
         [&] {
             mensal = std::make_unique<TfmRelMensalq>(Mensal::calcula(db, 6, 2025, 6), cabecalho);
             mensal->QuickRep1.prepare();
             return &mensal->QuickRep1;
         }},
        {"daily (one day)",
         [&] {
             TfmRelDiarioQ f(db, cabecalho);
             f.periodo(dia, 6);
             percorre(f.qyRelatorio, &f.qyProdutosSoConsumo);
         },
         [&] {
             diario = std::make_unique<TfmRelDiarioQ>(db, cabecalho);
             diario->periodo(dia, 6);
             diario->QuickRep1.prepare();
             return &diario->QuickRep1;
         }},
        {"billing (June)",
         [&] { Gerencial::somaSemana(db, QDateTime(QDate(2025, 6, 1), QTime(0, 0)), QDateTime(QDate(2025, 7, 1), QTime(0, 0))); },
         [&] {
             fatur = std::make_unique<TfmFaturq>(db, cabecalho);
             fatur->periodo(6, 2025);
             fatur->QuickRep1.prepare();
             return &fatur->QuickRep1;
         }},
        {"analytic (one day)",
         [&] {
             TfmRelAnaliticoQ f(db, cabecalho);
             f.periodo(ini, fim, {});
             percorre(f.qyRelatorio, &f.qySubDetail);
         },
         [&] {
             analitico = std::make_unique<TfmRelAnaliticoQ>(db, cabecalho);
             analitico->periodo(ini, fim, {});
             analitico->QuickRep1.prepare();
             return &analitico->QuickRep1;
         }},
    };
    std::printf("%s\n", titulo);
    for (const Relatorio &r : relatorios) {
        const Bench::Medida q = Bench::mede(db, 5, [] {}, r.consulta);
        int paginas = 0;
        const Bench::Medida p = Bench::mede(db, 3, [] {}, [&] {
            Reports::Report *rep = r.prepara();
            paginas = rep->pageCount();
            rep->document().writePdf(dir.filePath(QStringLiteral("r.pdf")));
        });
        std::printf("  %-20s queries %8.2f ms (%6.1f commands)   to PDF %8.2f ms  %4d pages  (%.0f x SELECT 1)\n",
                    r.nome, q.ms, q.commands, p.ms, paginas, p.ms / select1);
    }
}

qint64 leituras(const QSqlDatabase &db)
{
    QSqlQuery q = Db::exec(db, "show session status like 'Handler_read%'");
    qint64 n = 0;
    while (q.next())
        n += q.value(1).toLongLong();
    return n;
}

// Rows the server reads and commands sent for one run of `f`, less what the
// status queries themselves read and send.
std::pair<qint64, qint64> custo(const QSqlDatabase &db, const std::function<void()> &f)
{
    const qint64 v0 = leituras(db), v1 = leituras(db);
    SessionCommands comandos(db);
    const qint64 l0 = leituras(db);
    f();
    const qint64 l1 = leituras(db);
    return {l1 - l0 - (v1 - v0), comandos.count() - 2};
}

// The reports over one month (June 2025) that used to read the whole history.
void leiturasDoMes(const QSqlDatabase &db, const char *titulo)
{
    const QDateTime ini(QDate(2025, 6, 1), QTime(0, 0)), fim(QDate(2025, 6, 30), QTime(23, 59));
    const QString texto = QStringLiteral("01/06/2025 00:00 a 30/06/2025 23:59");
    const QList<std::pair<const char *, std::function<void()>>> relatorios{
        {"product sales", [&] {
             TfmRelEst f(db, cabecalho);
             f.periodo(ini, fim, texto, 0);
             f.QuickRep1.prepare();
         }},
        {"visits per room", [&] {
             TFmRelEstatisticaQuarto f(db, cabecalho);
             f.PdataIni = ini;
             f.PdataFim = fim;
             if (f.temDados())
                 f.QuickRep1.prepare();
         }},
        {"door movements", [&] {
             TfmRelMovPortq f(db, cabecalho);
             f.periodo(ini, fim, texto, false);
             f.QuickRep1.prepare();
         }},
        {"access-point passages", [&] {
             TfmRelMovLocais d(db);
             d.findChild<QLineEdit *>(QStringLiteral("edini"))->setText(QStringLiteral("01/06/2025 00:00"));
             d.findChild<QLineEdit *>(QStringLiteral("edfim"))->setText(QStringLiteral("30/06/2025 23:59"));
             d.btPrevisualizarClick();
         }},
        {"consistency", [&] {
             TfmRelhistmovportas f(db, cabecalho);
             f.periodo(ini, fim, texto);
             f.QuickRep1.prepare();
         }},
    };
    std::printf("%s\n", titulo);
    for (const auto &[nome, f] : relatorios) {
        const auto [linhas, comandos] = custo(db, f);
        QElapsedTimer t;
        t.start();
        f();
        std::printf("  %-22s Handler_read_* %9lld   commands %3lld   %8.1f ms\n", nome, linhas, comandos,
                    t.nsecsElapsed() / 1e6);
    }
}

void planos(const QSqlDatabase &db)
{
    const QList<std::pair<const char *, QString>> consultas{
        {"stays closed in a period", "select count(*) from movaptos where datahora_s >= '2025-06-01 06:00' and datahora_s < '2025-07-01 06:00'"},
        {"counter sales in a period", "select count(*) from movsocon where datahora_e >= '2025-06-01 06:00' and datahora_e < '2025-07-01 06:00'"},
        {"products of a sale", "select * from movest where numero = '0' and datahora_e = '2025-06-15 10:00:00'"},
        {"expenses due in a month", "select sum(valor) from tbdespesa where quitada = 'S' and datavencimento >= '2025-06-01' and datavencimento < '2025-07-01'"}};
    std::printf("plans:\n");
    for (const auto &[nome, sql] : consultas) {
        QSqlQuery q = Db::exec(db, "explain " + sql);
        while (q.next())
            std::printf("  %-28s table %-10s type %-6s key %-22s rows %s\n", nome, qPrintable(q.value("table").toString()),
                        qPrintable(q.value("type").toString()), qPrintable(q.value("key").toString()),
                        qPrintable(q.value("rows").toString()));
    }
}

} // namespace

int main(int argc, char **argv)
{
    Bench::ambiente(true);
    QApplication app(argc, argv);
    const int porDia = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;
    TestDb database(QStringLiteral("bench_gerenciais"));
    const QSqlDatabase db = database.db();
    Db::exec(db, "update parametr set horaencerradia = '6'");
    Db::exec(db, "insert into estoque (contador, descricao) values (1, 'Cerveja'), (2, 'Água'), (3, 'Chocolate')");
    Db::exec(db, "insert into locaisacesso (idacesso, descricao) values (1, 'Garagem'), (2, 'Portão')");
    for (int i = 0; i < 40; ++i)
        Db::exec(db, "insert into aptos (numero, descricao) values (:n, 'Suíte')", {{"n", QString::number(100 + i)}});
    Db::commit(db);
    const Bench::Medida s1 = Bench::mede(db, 21, [] {}, [&] { Db::scalar(db, "select 1"); });
    std::printf("management reports, %d stays a day; SELECT 1: %.3f ms\n", porDia, s1.ms);
    semeia(db, 2025, porDia);
    Db::exec(db, "analyze table movaptos, movsocon, movest, tbdespesa, logportas");
    planos(db);
    mede(db, "one year of history (2025):", s1.ms);
    leiturasDoMes(db, "one month, one year of history (2025):");
    semeia(db, 2023, porDia);
    semeia(db, 2024, porDia);
    Db::exec(db, "analyze table movaptos, movsocon, movest, tbdespesa, logportas");
    mede(db, "three years of history (2023-2025), same periods:", s1.ms);
    leiturasDoMes(db, "one month, three years of history (2023-2025):");
    return 0;
}
