// The cost of one door-poll tick (Timer1) on a motel of 200 rooms, 48 of them on
// the board's doors, when nothing changed and when one door closed on a free
// room (a stay opens and the tick commits), beside the round trip of SELECT 1
// measured in the same run.
#include "database.h"
#include "medida.h"
#include "leituraportas.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>

using operacao::LeituraPortas;

using namespace Bench;

int main(int argc, char *argv[])
{
    Bench::ambiente(false);
    QCoreApplication app(argc, argv);
    TestDb base("bench_leituraportas");
    QSqlDatabase db = base.db();
    Db::exec(db, "insert into classif (codigo, descricao) values ('00001', 'Standard')");
    // Rooms 1..48 sit on doors 1..48 (24 is the line check, left without a room);
    // the others have no door. Free rooms stand open, occupied ones closed.
    QString portas;
    for (int n = 1; n <= 200; ++n) {
        const QString situacao = n % 3 == 0 ? "1" : n % 7 == 0 ? "2" : "0";
        const QVariant porta = n <= 48 && n != 24 ? QVariant(n) : QVariant(QMetaType(QMetaType::Int));
        const QString estado = situacao == "1" ? "F" : "A";
        Db::exec(db, "insert into aptos (numero, classificacao, situacao, porta, usarporta, situacaodaporta, "
                     "datahora_e, datahora_s) values (:n, '00001', :s, :p, 0, :sp, "
                     "if(:s = '1', now() - interval 1 hour, null), if(:s = '2', now() - interval 5 minute, null))",
                 {{"n", QString::asprintf("%03d", n)}, {"s", situacao}, {"p", porta}, {"sp", estado}});
        if (n <= 48)
            portas += n == 24 ? "F" : estado;
    }
    Db::commit(db);
    const QString porta5Fechada = portas.left(4) + "F" + portas.mid(5); // room 005 is free

    LeituraPortas poll(db);
    const LeituraPortas::Opcoes o;
    const auto nada = [] {};
    const Medida select1 = Bench::select1(db);
    const Medida ocioso = mede(db, 300, nada, [&] {
        if (poll.roda(portas, QDateTime::currentDateTime(), o).gravacoes > 0)
            Db::commit(db);
    });
    const Medida entrada = mede(db, 100,
        [&] {
            Db::exec(db, "update aptos set situacao = '0', situacaodaporta = 'A', datahora_e = null where numero = '005'");
            Db::commit(db);
        },
        [&] {
            if (poll.roda(porta5Fechada, QDateTime::currentDateTime(), o).gravacoes > 0)
                Db::commit(db);
        });
    std::printf("Door poll tick, 48 doors, 200 rooms, median times (event log off)\n");
    relata("SELECT 1 round trip", select1, select1.ms);
    relata("idle tick (nothing changed)", ocioso, select1.ms);
    relata("tick where one door closed (entry)", entrada, select1.ms);
    return 0;
}
