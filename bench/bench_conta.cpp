// The cost of one "&Fechar Conta" under each charging mode, for a stay of 3
// hours and one of 3 days, over a class with 50 price rows: the commands the
// bill sends (prices, class, holidays and the room's switch are read once, the
// hour walk runs in memory) and its time, beside the round trip of SELECT 1
// measured in the same run. Every bill renews the exit time, hands its copy to
// the bill monitor and commits.
#include "conta.h"
#include "database.h"
#include "dialogs.h"
#include "inifile.h"
#include "medida.h"
#include "stationsettings.h"
#include "testdb.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using operacao::Conta;
using namespace Bench;

namespace {
// The operator says Yes to everything: renew the exit time, charge as overnight.
class SempreSim : public Dialogs {
public:
    int show(const Message &) override { return Yes; }
    std::optional<QString> input(const QString &, const QString &, const QString &, bool, int) override { return {}; }
};
} // namespace

int main(int argc, char *argv[])
{
    Bench::ambiente(true);
    QApplication app(argc, argv);
    TestDb base("bench_conta");
    QSqlDatabase db = base.db();
    SempreSim sim;
    Dialogs::set(&sim);

    QTemporaryDir home;
    QFile ini(home.filePath("sistema.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write("[CONFIG]\nMostraPergMonitorExterno=0\n");
    ini.close();
    IniFile arquivo(home.filePath("sistema.ini"));
    StationSettings config(arquivo);

    Db::exec(db, "insert into classif (codigo, descricao, valhextra, valhextra1) values ('00001', 'Luxo', 10, 8)");
    // 50 rows: packages of 1, 2, 3, 4, 6 and 12 hours on every day code, less four.
    int linhas = 0;
    for (int d = 1; d <= 9; ++d)
        for (int h : {1, 2, 3, 4, 6, 12})
            if (linhas < 50) {
                Db::exec(db, "insert into precos (cod_class, diasemana, qtdHora, valor) values ('00001', :d, :h, :v)",
                         {{"d", QString::number(d)}, {"h", h}, {"v", 20.0 + 9.5 * h}});
                ++linhas;
            }
    for (int i = 0; i < 20; ++i)
        Db::exec(db, "insert into feriados (dia, descricao) values (:d, 'Feriado')",
                 {{"d", QDate(2026, 1, 1).addDays(i * 17)}});
    Db::exec(db, "insert into aptos (numero, descricao, classificacao, situacao, cortesia, usarporta, adiantamento) "
                 "values ('101', 'Suíte', '00001', '1', 'S', -1, 0)");
    const int codigo = Db::scalar(db, "select codigo from aptos").toInt();
    for (int i = 0; i < 3; ++i)
        Db::exec(db, "insert into consumo (numero, produto, descricao, quantidade, valor) values (:n, :p, 'Item', 1, 12.5)",
                 {{"n", codigo}, {"p", i + 1}});
    Db::commit(db);

    const Medida select1 = Bench::select1(db);
    std::printf("One bill (\"&Fechar Conta\") of a room with 3 consumption lines, 50 price rows, median times\n");
    relata("SELECT 1 round trip", select1, select1.ms);

    Conta bill(db, config, sim);
    const QDateTime saida(QDate(2026, 5, 4), QTime(16, 0));
    for (const char *modo : {"01", "02", "03", "04", "06", "07"}) {
        for (const auto &[nome, segundos] : {std::pair{"3 h", 3 * 3600}, std::pair{"3 days", 3 * 86400}}) {
            const auto antes = [&] {
                Db::exec(db, "update aptos set datahora_e = :e, datahora_s = null where codigo = :c",
                         {{"e", saida.addSecs(-segundos)}, {"c", codigo}});
                Db::commit(db);
            };
            Conta::Pedido p;
            p.codigo = codigo;
            p.entrada = saida.addSecs(-segundos);
            p.tabelaPrecos = modo;
            p.horaEncerramento = 6;
            p.tolerancia = 15;
            p.agora = saida;
            const Medida m = mede(db, 100, antes, [&] { bill.FecharConta(p); });
            const QByteArray rotulo = QStringLiteral("mode %1, stay of %2").arg(modo, nome).toUtf8();
            relata(rotulo.constData(), m, select1.ms);
        }
    }
    Dialogs::set(nullptr);
    return 0;
}
