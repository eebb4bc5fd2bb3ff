/*
 * Inserts test rows straight into movaptos, movsocon and movest through Db::exec with named binds,
 * and sets the closing hour in parametr. Estadia holds defaults so a test names only the fields it
 * needs with designated initializers, and estadia() fills in values for some fields left unset.
 * None of these functions commits: callers insert what they need and then call Db::commit.
 */
#pragma once
// Closed stays, counter sales and sale lines for the management report tests.
#include "database.h"

#include <QDateTime>

namespace Movimento {

// Fields left unset insert room "101", one hour, cortesia "N", a null guest, a -1 problemaporta
// and zero money.
struct Estadia {
    QString numero = QStringLiteral("101");
    QDateTime entrada{};
    QDateTime saida{};
    double total = 0;
    double hospedagem = 0;
    double consumo = 0;
    double desconto = 0;
    double fiado = 0;
    double dinheiro = 0;
    int horas = 1;
    int problemaporta = -1;
    QString cortesia = QStringLiteral("N");
    QString motivo{};
    QVariant idhospede{};
};

inline void estadia(const QSqlDatabase &db, const Estadia &e)
{
    // An invalid entrada becomes one hour before saida, so saida 31/01 06:00 stores entrada 31/01
    // 05:00. A zero dinheiro is replaced by total, so a stay paid in cash needs only total. The
    // cheque, cartao, fiado, troco and perc_desc columns are written as 0.
    Db::exec(db,
             "insert into movaptos (numero, datahora_e, datahora_s, total_conta, v_hospedagem, v_consumo, "
             "v_desconto, v_fiado, dinheiro, cheque, cartao, fiado, troco, qtd_horas, problemaporta, cortesia, "
             "motivodesconto, idhospede, perc_desc) values (:n, :e, :s, :t, :h, :c, :d, :f, :din, 0, 0, 0, 0, "
             ":horas, :p, :cort, :m, :hosp, 0)",
             {{"n", e.numero},
              {"e", e.entrada.isValid() ? e.entrada : e.saida.addSecs(-3600)},
              {"s", e.saida},
              {"t", e.total},
              {"h", e.hospedagem},
              {"c", e.consumo},
              {"d", e.desconto},
              {"f", e.fiado},
              {"din", e.dinheiro ? e.dinheiro : e.total},
              {"horas", e.horas},
              {"p", e.problemaporta},
              {"cort", e.cortesia},
              {"m", e.motivo},
              {"hosp", e.idhospede}});
}

// A counter sale of `total` at `quando`.
inline void venda(const QSqlDatabase &db, const QDateTime &quando, double total, const QVariant &idhospede = {})
{
    // The same total is bound under three names and stored as total_conta, v_consumo and dinheiro,
    // so the sale is all consumption paid in cash, with no discount or credit.
    Db::exec(db,
             "insert into movsocon (datahora_e, total_conta, v_consumo, v_desconto, v_fiado, dinheiro, cheque, "
             "cartao, fiado, troco, idhospede) values (:d, :t, :t2, 0, 0, :t3, 0, 0, 0, 0, :h)",
             {{"d", quando}, {"t", total}, {"t2", total}, {"t3", total}, {"h", idhospede}});
}

// A product line of a stay (`numero` its room) or a counter sale ("0").
inline void produto(const QSqlDatabase &db, const QString &numero, const QDateTime &quando, const QString &descricao,
                    int quantidade, double unitario)
{
    // valortot is worked out here as quantidade × unitario, so 3 at 3.5 stores 10.5.
    Db::exec(db,
             "insert into movest (numero, datahora_e, descricao, quantidade, unitario, valortot) "
             "values (:n, :d, :desc, :q, :u, :v)",
             {{"n", numero}, {"d", quando}, {"desc", descricao}, {"q", quantidade}, {"u", unitario},
              {"v", quantidade * unitario}});
}

// Writes the text as given, with no check; the tests store "6" and also "x", which makes the
// monthly run fail.
inline void horaEncerraDia(const QSqlDatabase &db, const QString &hora)
{
    Db::exec(db, "update parametr set horaencerradia = :h", {{"h", hora}});
}

} // namespace Movimento
