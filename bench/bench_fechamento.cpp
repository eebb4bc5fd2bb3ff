// The cost of "E&ncerrar Conta" for a stay with 10 consumption lines: the
// commands and time of the closing's one unit of work, beside the round trip
// of SELECT 1 measured in the same run.
#include "conta.h"
#include "caixa.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "fechamento.h"
#include "inifile.h"
#include "medida.h"
#include "stationsettings.h"
#include "testdb.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace operacao;
using namespace Bench;

int main(int argc, char *argv[])
{
    Bench::ambiente(true);
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("MOTEL_HOME", home.path().toLocal8Bit());
    qputenv("MOTEL_DRIVE_C", home.path().toLocal8Bit());
    TestDb base("bench_fechamento");
    // The test database's connection settings are written to the folder's sistema.ini, which
    // IniFile and StationSettings then read.
    base.writeSettings(home.filePath("sistema.ini"));
    IniFile ini(home.filePath("sistema.ini"));
    StationSettings config(ini);
    TdmDados dm(Login::Program::Operacao);
    dm.abreConfiguracao();
    // Without a connection there is nothing to measure, so the program ends with 1.
    if (!dm.conecta())
        return 1;
    dm.NomeOperador = "ANA";
    QSqlDatabase db = dm.ConexaoBD();
    Db::exec(db, "insert into classif (codigo, descricao, pontuacaoporvisita) values ('00001', 'Standard', 10)");
    Db::exec(db, "insert into estoque (codigo, descricao, venda, quantidade, minimo) values ('001', 'CERVEJA', 5, "
                 "1000000, 0)");
    // The new product's id is used by every consumption line below.
    const int produto = Db::scalar(db, "select last_insert_id()").toInt();
    Db::commit(db);
    // Whole seconds, as the column keeps them.
    const QDateTime entrada =
        QDateTime::fromSecsSinceEpoch(QDateTime::currentDateTime().addSecs(-3 * 3600).toSecsSinceEpoch());

    std::unique_ptr<Conta> conta;
    // Runs before each timed closing and rebuilds the stay from nothing: one room, a new Conta and
    // ten consumption rows.
    const auto prepara = [&] {
        Db::exec(db, "delete from aptos");
        Db::exec(db, "insert into aptos (numero, classificacao, situacao, datahora_e, idhospede, hospede, tipohosp, "
                     "adiantamento, usarporta) values ('101', '00001', '1', :e, 0, 'JOAO', '', 0, -1)",
                 {{"e", entrada}});
        const int codigo = Db::scalar(db, "select last_insert_id()").toInt();
        conta = std::make_unique<Conta>(db, config, Dialogs::get());
        Quarto q;
        q.codigo = codigo;
        q.numero = "101";
        q.datahora_e = entrada;
        q.hospede = "JOAO";
        q.classificacao = "00001";
        conta->quarto = q;
        conta->saida = entrada.addSecs(3 * 3600);
        for (int i = 0; i < 10; ++i) {
            Db::exec(db, "insert into consumo (numero, produto, descricao, quantidade, valor, operador, prato) "
                         "values (:n, :p, 'CERVEJA', 1, 5, 'ANA', 'N')",
                     {{"n", codigo}, {"p", produto}});
            LinhaConsumo l;
            // Each in-memory line carries the contador of the row just inserted, so the closing
            // can find the row again.
            l.contador = Db::scalar(db, "select last_insert_id()").toInt();
            l.numero = codigo;
            l.descricao = "CERVEJA";
            l.quantidade = 1;
            l.valor = Dinheiro::centavos(500);
            l.produto = produto;
            l.operador = "ANA";
            l.prato = "N";
            conta->consumo << l;
        }
        // Ten lines of 500 centavos make 5000 of consumption; adding 5000 of lodging gives a total
        // of 10000, all paid in cash.
        conta->ValorConsumo = Dinheiro::centavos(5000);
        conta->ValorHospedagem = Dinheiro::centavos(5000);
        conta->ValorTotal = conta->ValorDinheiro = Dinheiro::centavos(10000);
        conta->painel.edTotal.mostra(conta->ValorTotal);
        conta->painel.edDinheiro.mostra(conta->ValorDinheiro);
        conta->painel.buSair = true;
        // Committing here keeps the setup's writes out of the closing's unit of work.
        Db::commit(db);
    };
    const auto nada = [] {};
    // SELECT 1 is timed 500 times with no setup, as the baseline the closing is compared with.
    const Medida select1 = mede(db, 500, nada, [&] { Db::scalar(db, "select 1"); });
    const Medida fecha = mede(db, 50, prepara, [&] {
        Caixa caixa(db);
        // Caixa and Fechamento are built inside the timed part, so their construction counts
        // toward the 50 measured closings.
        Fechamento f(db, config, *conta, caixa);
        // A refused closing is printed but still timed.
        if (!f.buSairClick("ANA", QDateTime::currentDateTime()).gravou)
            std::printf("closing refused\n");
    });
    std::printf("Closing a stay with 10 consumption lines\n");
    relata("SELECT 1", select1, select1.ms);
    relata("E&ncerrar Conta (one unit of work)", fecha, select1.ms);
    return 0;
}
