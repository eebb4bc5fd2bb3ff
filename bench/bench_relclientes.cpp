// The guest reports and the expense report over a year of stays: the visits
// per guest report joins every guest with its stays, so it is measured with
// many guests and stays; each report's time to lay out beside its query alone.
// Prints the plan of the visits query, so a join without a key shows.
//
//   bench_relclientes [guests] [stays per day]
#include "database.h"
#include "fmreldespesasq.h"
#include "fmrelhosp.h"
#include "fmrellistagemvip.h"
#include "fmrelvisitashospede.h"
#include "medida.h"
#include "testdb.h"

#include <QApplication>
#include <QSqlRecord>
#include <cstdio>

namespace {

const Reports::HeaderData cabecalho{QStringLiteral("Motel Lua Azul"), QStringLiteral("Campinas - SP"),
                                    QStringLiteral("2.1.57")};

void lote(const QSqlDatabase &db, const QString &insert, QStringList &valores, bool tudo)
{
    if (valores.size() >= 1000 || (tudo && !valores.isEmpty())) {
        Db::exec(db, insert + valores.join(','));
        valores.clear();
    }
}

// `hospedes` guests, each with two VIP rows; `porDia` stays a day over 2025,
// two of three with a guest; ten expenses a day.
void semeia(const QSqlDatabase &db, int hospedes, int porDia)
{
    QStringList linhas;
    const QString hosp = QStringLiteral("insert into hospedes (idhospede, nome, documento, desconto, cartao) values ");
    const QString vip = QStringLiteral("insert into vippontuacao (idhospede, pontuacao, pontuacaodisponivel) values ");
    for (int h = 1; h <= hospedes; ++h) {
        linhas << QStringLiteral("(%1, 'HOSPEDE %1', 'ABC%1', 5, 'C%1')").arg(h);
        lote(db, hosp, linhas, h == hospedes);
    }
    for (int h = 1; h <= hospedes; ++h) {
        linhas << QStringLiteral("(%1, 10, %2), (%1, 10, -3)").arg(h).arg(h % 7);
        lote(db, vip, linhas, h == hospedes);
    }
    const QString est = QStringLiteral("insert into movaptos (numero, datahora_e, datahora_s, idhospede) values ");
    const QDate primeiro(2025, 1, 1);
    int n = 0;
    for (int d = 0; d < 365; ++d) {
        for (int i = 0; i < porDia; ++i, ++n) {
            const QDateTime entrada(primeiro.addDays(d), QTime(0, 0).addSecs(i * 86400 / porDia));
            const QString e = entrada.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            linhas << QStringLiteral("('%1', '%2', '%2', %3)")
                          .arg(100 + i % 40)
                          .arg(e)
                          .arg(n % 3 ? QString::number(1 + (n * 7919) % hospedes) : QStringLiteral("null"));
            lote(db, est, linhas, d == 364 && i == porDia - 1);
        }
    }
    const QString desp = QStringLiteral("insert into tbdespesa (idgrupodespesa, idsubgrupodespesa, datavencimento, "
                                        "valor, quitada, arquivomorto, obs) values ");
    Db::exec(db, "insert into tbgrupodespesa (idgrupodespesa, descricao) values (1, 'Utilidades'), (2, 'Pessoal')");
    Db::exec(db, "insert into tbsubgrupodespesa (idsubgrupodespesa, idgrupodespesa, descricao) values (1, 1, 'Luz')");
    for (int d = 0; d < 365; ++d) {
        for (int i = 0; i < 10; ++i)
            linhas << QStringLiteral("(%1, %2, '%3', %4.37, 'S', 'N', 'Despesa %5')")
                          .arg(1 + i % 2)
                          .arg(i % 2 ? 0 : 1)
                          .arg(primeiro.addDays(d).toString(Qt::ISODate))
                          .arg(10 + i)
                          .arg(d * 10 + i);
        lote(db, desp, linhas, d == 364);
    }
    Db::commit(db);
    Db::exec(db, "analyze table hospedes, vippontuacao, movaptos, tbdespesa");
}

void plano(const QSqlDatabase &db, Reports::SqlSource &fonte, const QVariantMap &binds)
{
    QSqlQuery q = Db::exec(db, QStringLiteral("explain ") + fonte.sql(), binds);
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < q.record().count(); ++i)
            campos << q.record().fieldName(i) + "=" + q.value(i).toString();
        std::printf("    %s\n", qPrintable(campos.join(QStringLiteral(" "))));
    }
}

template <class Form>
void mede(const QSqlDatabase &db, const char *nome, double select1, const std::function<void(Form &)> &prepara,
          Reports::SqlSource Form::*fonte)
{
    int paginas = 0;
    const Bench::Medida consulta = Bench::mede(db, 3, [] {}, [&] {
        Form f(db, cabecalho);
        prepara(f);
        Reports::SqlSource &s = f.*fonte;
        s.open();
        while (s.next()) {
        }
    });
    const Bench::Medida relatorio = Bench::mede(db, 3, [] {}, [&] {
        Form f(db, cabecalho);
        prepara(f);
        paginas = f.QuickRep1.prepare();
    });
    std::printf("%s (%d pages)\n", nome, paginas);
    Bench::relata("query alone", consulta, select1);
    Bench::relata("query and layout", relatorio, select1);
}

} // namespace

int main(int argc, char **argv)
{
    Bench::ambiente(true);
    QApplication app(argc, argv);
    const int hospedes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    const int porDia = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 200;
    TestDb database(QStringLiteral("bench_relclientes"));
    const QSqlDatabase db = database.db();
    const Bench::Medida s1 = Bench::mede(db, 21, [] {}, [&] { Db::scalar(db, "select 1"); });
    std::printf("guest and expense reports, %d guests, %d stays a day over 2025; SELECT 1: %.3f ms\n", hospedes,
                porDia, s1.ms);
    semeia(db, hospedes, porDia);

    const QDate hoje(2025, 12, 31);
    {
        TFmRelVisitasHospede f(db, cabecalho);
        std::printf("  plan of the visits query:\n");
        plano(db, f.qyRelatorio, {{"dias", hoje.addDays(-30)}, {"meses", hoje.addMonths(-6)}, {"ano", hoje.addYears(-1)}});
    }
    mede<TFmRelVisitasHospede>(db, "visits per guest, every guest", s1.ms, [&](auto &f) { f.hoje = hoje; },
                               &TFmRelVisitasHospede::qyRelatorio);
    mede<TFmRelVisitasHospede>(db, "visits per guest, one guest", s1.ms,
                               [&](auto &f) { f.hoje = hoje; f.hospede(hospedes / 2); },
                               &TFmRelVisitasHospede::qyRelatorio);
    mede<TFmRelListagemVIP>(db, "VIP points, every guest", s1.ms, [](auto &) {}, &TFmRelListagemVIP::qyRelatorio);
    mede<TfmRelHosp>(db, "guest data, every guest", s1.ms, [](auto &) {}, &TfmRelHosp::qySQL);
    mede<TfmRelDespesasQ>(db, "expenses of the year by group", s1.ms,
                          [](auto &f) {
                              FiltroDespesas filtro;
                              filtro.inicio = QDate(2025, 1, 1);
                              filtro.fim = QDate(2025, 12, 31);
                              filtro.ordem = 1;
                              f.filtra(filtro, {});
                          },
                          &TfmRelDespesasQ::qyRelatorio);
    return 0;
}
