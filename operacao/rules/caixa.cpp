#include "caixa.h"

#include "clock.h"
#include "database.h"
#include "login.h"
#include "modulodados.h"
#include "recusa.h"
#include "unitlock.h"

#include <QSqlQuery>

namespace operacao {

// A lock of the book's own: a lock on the last `caixa` row would not stop a
// second writer from reading that same row as the last once it gets it, and a
// shared row (the parameters, which every check-in updates) would let a closing
// and a check-in wait on each other.
void Caixa::trava()
{
    Db::lockUntilEnd(m_db, QStringLiteral("caixa"));
}

std::optional<QString> Caixa::supervisor(const QSqlDatabase &db, const QString &senha, QString *recusa)
{
    // Only the administration right counts: a supervisor need not work the front desk.
    const std::optional<Operator> o = Login(db, Login::Program::Operacao).identify(senha);
    if (!o) {
        recusa->clear();
        return std::nullopt;
    }
    if (!o->granted(QStringLiteral("adm"))) {
        *recusa = QStringLiteral("Operador não autorizado para acessar o módulo operação!");
        return std::nullopt;
    }
    return o->login;
}

Dinheiro Caixa::saldo() const
{
    const QVariant s = Db::scalar(m_db, QStringLiteral("select saldo from caixa order by idcaixa desc limit 1"));
    return Dinheiro::fromReais(s.toDouble());
}

void Caixa::LancaCaixa(const QString &descricao, const QString &observacao, Dinheiro entrada, Dinheiro saida,
                          const QString &login)
{
    if (ativo)
        escreve(descricao, observacao, entrada, saida, login);
}

void Caixa::escreve(const QString &descricao, const QString &observacao, Dinheiro entrada, Dinheiro saida,
                       const QString &login)
{
    trava();
    // Read once the lock is held: the rows follow each other in time as in key.
    const QDateTime agora = Clock::get().now();
    const Dinheiro novo = saldo() + entrada - saida;
    const QString texto = cortaTexto(descricao, 100);
    const QSqlQuery q =
        Db::exec(m_db,
                 QStringLiteral("insert into caixa (datahora, descricao, observacao, entrada, saida, saldo, login) "
                                "values (:p1, :p2, :p3, :p4, :p5, :p6, :p7)"),
                 {{"p1", agora},
                  {"p2", texto},
                  {"p3", observacao.isNull() ? QStringLiteral("") : observacao}, // empty, not NULL
                  {"p4", entrada.reais()},
                  {"p5", saida.reais()},
                  {"p6", novo.reais()},
                  {"p7", cortaTexto(login, 20)}});
    m_lancado = Lancamento{q.lastInsertId().toInt(), texto, entrada > Dinheiro() ? entrada : saida};
}

bool Caixa::consta(const QSqlDatabase &db, const Lancamento &l)
{
    // A key is never given twice, so the row's key and text are the entry's.
    return Db::scalar(db,
                      QStringLiteral("select exists (select 1 from caixa where idcaixa = :c and descricao = :d) "
                                     "or exists (select 1 from hstcaixa where idcaixa = :h and descricao = :e)"),
                      {{"c", l.idcaixa}, {"d", l.descricao}, {"h", l.idcaixa}, {"e", l.descricao}})
        .toBool();
}

int Caixa::encerra(const QString &login)
{
    trava();
    const int ultimo = Db::scalar(m_db, QStringLiteral("select coalesce(max(idcaixa), 0) from caixa")).toInt();
    const int numero =
        Db::scalar(m_db, QStringLiteral("select coalesce(max(idhstcaixa), 0) + 1 from hstcaixa")).toInt();
    Db::exec(m_db,
             QStringLiteral("insert into hstcaixa (idhstcaixa, idcaixa, datahorafechamento, datahora, descricao, "
                            "observacao, entrada, saida, saldo, login) "
                            "select :n, idcaixa, date(now()), datahora, descricao, observacao, entrada, saida, saldo, "
                            "login from caixa where idcaixa <= :u"),
             {{"n", numero}, {"u", ultimo}});
    Db::exec(m_db, QStringLiteral("delete from caixa where idcaixa <= :u"), {{"u", ultimo}});
    escreve(QStringLiteral("Abertura do caixa"), {}, {}, {}, login);
    return numero;
}

QString Caixa::autorizado(const QString &tipo, const QString &descricao, const QString &supervisor)
{
    const QString fim = QStringLiteral(" - Autorizado por ") + supervisor;
    const QString inicio = tipo + QStringLiteral(": ");
    return inicio + descricao.left(qMax(0, 100 - int(inicio.size() + fim.size()))) + fim;
}

std::optional<Dinheiro> Caixa::valor(const QString &texto)
{
    const std::optional<double> v = Formats::paraNumero(texto);
    const std::optional<Dinheiro> d = v ? Dinheiro::limitado(*v) : std::nullopt;
    if (!d || *d <= Dinheiro())
        return std::nullopt;
    return d;
}

bool Caixa::sangria(const QString &descricao, Dinheiro valor, const QString &supervisor, const QString &login)
{
    if (valor <= Dinheiro())
        return false;
    LancaCaixa(autorizado(QStringLiteral("Sangria"), descricao, supervisor), {}, {}, valor, login);
    return true;
}

bool Caixa::reforco(const QString &descricao, Dinheiro valor, const QString &supervisor, const QString &login)
{
    if (valor <= Dinheiro())
        return false;
    LancaCaixa(autorizado(QStringLiteral("Reforço"), descricao, supervisor), {}, valor, {}, login);
    return true;
}

bool Caixa::adiantamento(int codigo, const QDateTime &entrada, Dinheiro valor, const QString &login)
{
    if (valor <= Dinheiro())
        return false;
    // Locked until the commit: the stay the operator chose, not whichever the room holds now.
    QSqlQuery q = Db::exec(m_db,
                           QStringLiteral("select numero, %1 from aptos where codigo = :c and situacao = '1' "
                                          "and datahora_e <=> :e for update")
                               .arg(Db::dinheiro(QStringLiteral("adiantamento"))),
                           {{"c", codigo},
                            {"e", entrada.isValid() ? QVariant(entrada) : QVariant(QMetaType(QMetaType::QDateTime))}});
    if (!q.next())
        return false;
    // The advances of a stay add up; together they stay within the largest amount.
    if (!(Dinheiro::fromReais(q.value(1).toDouble()) + valor).dentroDoLimite())
        throw Recusada(Recusa::Erro, Formats::valorAcimaDoLimite());
    // The room number as a whole number ("012" is 12); one that is not a number stays as it is.
    bool inteiro = false;
    QString numero = q.value(0).toString().trimmed();
    if (const int n = numero.toInt(&inteiro); inteiro)
        numero = QString::number(n);
    Db::exec(m_db, QStringLiteral("update aptos set adiantamento = coalesce(adiantamento, 0) + :valor where codigo = :num"),
             {{"valor", valor.reais()}, {"num", codigo}});
    escreve(QStringLiteral("Adiantamento do quarto ") + numero, {}, valor, {}, login);
    return true;
}

} // namespace operacao
