/*
 * Writes the cash book under one lock: every write first locks the first parameters row, then
 * reads the last balance and inserts the next row. Closing copies and deletes the rows up to the
 * highest key read after the lock, then writes an opening entry with zero amounts. Committing, and
 * so releasing the lock, is left to the caller.
 */
#include "cashbook.h"

#include "dados.h"
#include "database.h"

namespace operacao {

// The parameters row is the book's mutex: a lock on the last `caixa` row would
// not stop a second writer from reading that same row as the last once it gets it.
void CashBook::trava()
{
    Db::exec(m_db, QStringLiteral("select idparametro from parametr order by idparametro limit 1 for update"));
}

Dinheiro CashBook::saldo() const
{
    const QVariant s = Db::scalar(m_db, QStringLiteral("select saldo from caixa order by idcaixa desc limit 1"));
    return Dinheiro::fromReais(s.toDouble());
}

void CashBook::LancaCaixa(const QString &descricao, const QString &observacao, Dinheiro entrada, Dinheiro saida,
                          const QString &login, const QDateTime &agora)
{
    if (!ativo)
        return;
    trava();
    // A balance of 150.00 with 20.00 in and 5.00 out gives 165.00.
    const Dinheiro novo = saldo() + entrada - saida;
    // Descrição and login go through cortaTexto with 100 and 20; the observation goes as it is.
    Db::exec(m_db,
             QStringLiteral("insert into caixa (datahora, descricao, observacao, entrada, saida, saldo, login) "
                            "values (:p1, :p2, :p3, :p4, :p5, :p6, :p7)"),
             {{"p1", agora},
              {"p2", cortaTexto(descricao, 100)},
              {"p3", observacao},
              {"p4", entrada.reais()},
              {"p5", saida.reais()},
              {"p6", novo.reais()},
              {"p7", cortaTexto(login, 20)}});
}

int CashBook::encerra(const QString &login, const QDateTime &agora)
{
    trava();
    // Read under the lock, so no writer adds a row before the delete; binding the same :u keeps
    // the copy and the delete on one set of rows. An empty book gives 0: nothing is copied or
    // deleted, yet a closing number is still taken.
    const int ultimo = Db::scalar(m_db, QStringLiteral("select coalesce(max(idcaixa), 0) from caixa")).toInt();
    // A history whose highest number is 41 gives closing 42; an empty one gives 1.
    const int numero =
        Db::scalar(m_db, QStringLiteral("select coalesce(max(idhstcaixa), 0) + 1 from hstcaixa")).toInt();
    // The closing date is the server's date, without the time.
    Db::exec(m_db,
             QStringLiteral("insert into hstcaixa (idhstcaixa, idcaixa, datahorafechamento, datahora, descricao, "
                            "observacao, entrada, saida, saldo, login) "
                            "select :n, idcaixa, date(now()), datahora, descricao, observacao, entrada, saida, saldo, "
                            "login from caixa where idcaixa <= :u"),
             {{"n", numero}, {"u", ultimo}});
    Db::exec(m_db, QStringLiteral("delete from caixa where idcaixa <= :u"), {{"u", ultimo}});
    const bool eraAtivo = ativo;
    // Forced on so the opening row is written even for an operator who does not keep the book,
    // then put back; with every row deleted, saldo() reads 0 and the opening balance is 0.
    ativo = true;
    LancaCaixa(QStringLiteral("Abertura do caixa"), {}, {}, {}, login, agora);
    ativo = eraAtivo;
    return numero;
}

} // namespace operacao
