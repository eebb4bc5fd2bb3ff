// The cost of the room board's change detection (one Timer4 tick) on a motel of
// 200 rooms, idle and after a change, beside the round trip of SELECT 1 measured
// in the same run, before and after a year of closed stays is loaded.
#include "database.h"
#include "medida.h"
#include "quadroquartos.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>

using operacao::QuadroQuartos;

using namespace Bench;

namespace {

void semeiaQuartos(const QSqlDatabase &db)
{
    Db::exec(db, "insert into classif (codigo, descricao) values ('00001', 'Standard')");
    for (int n = 1; n <= 200; ++n) {
        const QString situacao = n <= 120 ? "0" : n <= 180 ? "1" : "2";
        Db::exec(db, "insert into aptos (numero, descricao, classificacao, situacao, porta, usarporta, "
                     "situacaodaporta, descricaoparaportas, data_rodizio, datahora_e) "
                     "values (:n, :d, '00001', :s, :p, 0, :sp, :dp, now() - interval :p minute, "
                     "if(:s = '1', now() - interval 1 hour, null))",
                 {{"n", QString::asprintf("%03d", n)}, {"d", QString::asprintf("Suíte %03d", n)}, {"s", situacao},
                  {"p", n}, {"sp", situacao == "1" ? "F" : "A"}, {"dp", QString::asprintf("%02d", n % 100)}});
    }
    Db::commit(db);
}

// A year of closed stays: 40 a day over the 200 rooms.
void semeiaAno(const QSqlDatabase &db)
{
    const QDateTime inicio = QDateTime::currentDateTime().addDays(-365);
    for (int dia = 0; dia < 365; ++dia) {
        QStringList valores;
        for (int i = 0; i < 40; ++i) {
            const QDateTime e = inicio.addDays(dia).addSecs(i * 1800);
            valores << QString("('%1', '%2', '%3', '00001', 2, 40, 0, 40, 40)")
                           .arg(QString::asprintf("%03d", (dia * 40 + i) % 200 + 1),
                                e.toString("yyyy-MM-dd HH:mm:ss"), e.addSecs(7200).toString("yyyy-MM-dd HH:mm:ss"));
        }
        // Our own generated numbers and dates only: no outside text reaches this statement.
        Db::exec(db, "insert into movaptos (numero, datahora_e, datahora_s, classificacao, qtd_horas, v_hospedagem, "
                     "v_consumo, total_conta, dinheiro) values " + valores.join(','));
    }
    Db::commit(db);
}

void rodada(TestDb &base, const char *titulo)
{
    QSqlDatabase db = base.db();
    QSqlDatabase outra = base.second();
    QuadroQuartos board(db);
    board.qyOcupados.open();
    board.qyDesocupados.open();
    board.qyArrumando.open();
    board.qyConsumo.open();
    board.MontaListaPortas();
    board.verificaMudancas(false);
    Db::commit(db);

    const auto nada = [] {};
    const Medida select1 = Bench::select1(db);
    const Medida ocioso = mede(db, 300, nada, [&] { board.verificaMudancas(false); });
    bool ocupa = true;
    const Medida mudanca = mede(db, 100,
        [&] {
            // Another station checks a room in (or frees it again) and commits.
            Db::exec(outra, "update aptos set situacao = :s where numero = '001'", {{"s", ocupa ? "1" : "0"}});
            Db::commit(outra);
            ocupa = !ocupa;
        },
        [&] { board.verificaMudancas(false); });
    std::printf("%s\n", titulo);
    relata("SELECT 1 round trip", select1, select1.ms);
    relata("idle tick (nothing changed)", ocioso, select1.ms);
    relata("tick after a room changed state", mudanca, select1.ms);
    Db::commit(db);
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::ambiente(false);
    QCoreApplication app(argc, argv);
    TestDb base("bench_board");
    semeiaQuartos(base.db());
    std::printf("Room board change detection, 200 rooms (120 free, 60 occupied, 20 cleaning), median times\n");
    rodada(base, "without closed stays:");
    semeiaAno(base.db());
    const int stays = Db::scalar(base.db(), "select count(*) from movaptos").toInt();
    Db::commit(base.db());
    rodada(base, qPrintable(QString("with a year of closed stays (%1 rows in movaptos):").arg(stays)));
    return 0;
}
