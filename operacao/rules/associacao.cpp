/*
 * Keeps room associations in the observation column of aptos. associa writes on each room a text
 * naming the other room. desassocia clears the association of `a` and each matching text of
 * another room that names `a`. Every write goes through escreve, which cuts the text to 500
 * characters. The checked writes first lock each stay with Estadia::segura, against situacao 1 and
 * the entry time it was read with.
 */
#include "associacao.h"

#include "database.h"
#include "modulodados.h"

#include <QSqlQuery>
#include <QTime>
#include <algorithm>

namespace operacao {

QString Associacao::texto(const QString &numero, const QString &outro)
{
    return QStringLiteral("Quarto ") + numero + QStringLiteral(" ocupado juntamente com o quarto ") + outro;
}

QList<Associacao::Opcao> Associacao::quartosParaAssociar(const QString &numero)
{
    QList<Opcao> l;
    QSqlQuery r = Db::exec(m_db,
                           QStringLiteral("select codigo, numero, datahora_e from aptos where situacao = '1' "
                                          "and numero <> :n order by numero"),
                           {{"n", numero}});
    while (r.next())
        l.append({r.value(0).toInt(), r.value(1).toString(), r.value(2).toDateTime()});
    return l;
}

void Associacao::escreve(int codigo, const QString &observacao)
{
    Db::exec(m_db, QStringLiteral("update aptos set observacao = :pobs where codigo = :c"),
             {{"pobs", cortaTexto(observacao, 500)}, {"c", codigo}});
}

bool Associacao::gravaObservacao(const Quarto &q, const QString &observacao)
{
    // Writing the texts a row already holds changes no row: the stay is checked under the lock.
    if (!Estadia(m_db).segura(q.codigo, QStringLiteral("1"), q.datahora_e))
        return false;
    escreve(q.codigo, observacao);
    return true;
}

bool Associacao::associa(const Quarto &a, const Opcao &b)
{
    // Both rows locked in key order, so two stations never wait on each other.
    QList<std::pair<int, QDateTime>> estadias{{a.codigo, a.datahora_e}};
    // With codigo 0 only `a` is locked and written, and its text names b.numero as given.
    if (b.codigo > 0)
        estadias.append({b.codigo, b.entrada});
    // Example: a with codigo 12 and b with codigo 7 are locked 7 first, then 12. A failed lock
    // returns false before anything is written.
    std::sort(estadias.begin(), estadias.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    Estadia estadia(m_db);
    for (const auto &[codigo, entrada] : std::as_const(estadias))
        if (!estadia.segura(codigo, QStringLiteral("1"), entrada))
            return false;
    escreve(a.codigo, texto(a.numero, b.numero));
    if (b.codigo > 0)
        escreve(b.codigo, texto(b.numero, a.numero));
    return true;
}

bool Associacao::desassocia(const Quarto &a)
{
    // texto(numero, "") is the start of any association of `a`, so a different note on `a` is
    // kept. A failed lock returns before any partner row is touched.
    if (a.observacao.startsWith(texto(a.numero, QString())) && !gravaObservacao(a, QString()))
        return false;
    struct Outro {
        int codigo;
        QString observacao;
    };
    QList<Outro> outros;
    QSqlQuery r = Db::exec(m_db,
                           QStringLiteral("select codigo, numero, observacao from aptos where situacao = '1' "
                                          "and codigo <> :c"),
                           {{"c", a.codigo}});
    while (r.next())
        if (r.value(2).toString() == texto(r.value(1).toString(), a.numero))
            outros.append({r.value(0).toInt(), r.value(2).toString()});
    for (const Outro &o : std::as_const(outros))
        Db::exec(m_db, QStringLiteral("update aptos set observacao = '' where codigo = :c and observacao = :o"),
                 {{"c", o.codigo}, {"o", o.observacao}});
    return true;
}

QList<Lembretes::Quarto> Lembretes::fechados()
{
    QList<Quarto> l;
    QSqlQuery r = Db::exec(m_db,
                           QStringLiteral("select numero, descricao, situacao, datahora_s, porta, situacaodaporta "
                                          "from aptos where situacao = '1' and datahora_s is not null "
                                          "and situacaodaporta = 'A' order by numero"));
    while (r.next())
        l.append({r.value(0).toString(), r.value(3).toDateTime()});
    return l;
}

bool Lembretes::vencido(const Quarto &q, const QDateTime &relogio, const QVariant &tempoencerra)
{
    const QTime atraso = tempoencerra.toTime();
    // Example: a tempoencerra of 00:30 gives 1800 s, so an exit at 10:00 is due from 10:30. An
    // invalid time counts as 0, and a room without an exit time is never due.
    const qint64 segundos = atraso.isValid() ? QTime(0, 0).secsTo(atraso) : 0;
    return q.datahora_s.isValid() && relogio.addSecs(-segundos) >= q.datahora_s;
}

} // namespace operacao
