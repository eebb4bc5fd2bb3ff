/*
 * Builds a bill in memory as a finished "&Fechar Conta" leaves it, without running the click. For
 * a room, it reads the stay through Estadia and fixes its exit and guest. It then loads the room's
 * consumo rows in contador order and sets lodging, totals and cash. Finally it shows those amounts
 * in the panel fields, so a closing step can start from a ready bill.
 */
#pragma once
#include "conta.h"
#include "database.h"
#include "dialogs.h"
#include "estadia.h"

#include <QSqlQuery>
#include <memory>

// A bill as "&Fechar Conta" leaves it for room `codigo` (0: the counter sale):
// the room as read, its consumption lines, `hospedagem` for 3 hours, paid in cash.
inline std::unique_ptr<operacao::Conta> contaPronta(const QSqlDatabase &db, StationSettings &config, int codigo,
                                                   const QDateTime &saida, Dinheiro hospedagem)
{
    using namespace operacao;
    auto b = std::make_unique<Conta>(db, config, Dialogs::get());
    // Code 0 is the counter sale: no room is read, and lodging stays zero below.
    b->soConsumo = codigo == 0;
    if (codigo) {
        // The result of le is dereferenced as it comes, so codigo must name a room le can read.
        const Quarto q = *Estadia(db).le(codigo);
        b->quarto = q;
        b->saida = saida;
        b->IdHospedeConta = q.idhospede;
    }
    QSqlQuery l = Db::exec(db, "select contador, quantidade, cast(valor as double), produto, operador, prato "
                               "from consumo where numero = :n order by contador", {{"n", codigo}});
    while (l.next()) {
        LinhaConsumo x;
        x.contador = l.value(0).toInt();
        x.numero = codigo;
        // The query selects no descricao, so every line carries this same text.
        x.descricao = "CERVEJA";
        x.quantidade = l.value(1).toInt();
        x.valor = Dinheiro::fromReais(l.value(2).toDouble());
        x.produto = l.value(3).toInt();
        x.operador = l.value(4).toString();
        x.prato = l.value(5).toString();
        b->consumo << x;
        b->ValorConsumo += x.valor;
    }
    b->HorasUso = 3;
    b->ValorHospedagem = codigo ? hospedagem : Dinheiro();
    b->ValorTotal = b->ValorHospedagem + b->ValorConsumo;
    // Cash is whatever the advance leaves. For example, 50,00 lodging plus 10,00 consumption with
    // a 20,00 advance leaves 40,00 in cash.
    b->ValorDinheiro = b->ValorTotal - b->adiantamento();
    b->painel.edTotal.mostra(b->ValorTotal);
    b->painel.edDinheiro.mostra(b->ValorDinheiro);
    b->painel.edAdiantamento.mostra(b->adiantamento());
    b->painel.edValHosp.mostra(b->ValorHospedagem);
    b->painel.edConsumo.mostra(b->ValorConsumo);
    // The exit button is left enabled, as a bill ready to close has it.
    b->painel.buSair = true;
    return b;
}
