#include "transferencia.h"

#include "database.h"

#include <QSqlQuery>

namespace operacao {

Transferencia::Verificacao::Estado Transferencia::Verificacao::estado(const QString &portas) const
{
    if (!ativa)
        return Pronto;
    return Estadia::posicao(portas, posicao) == QString(esperado) ? Ok : Aguardando;
}

std::optional<Recusa> Transferencia::recusa(bool antigoConfere, bool novoConfere)
{
    if (!antigoConfere)
        return Estadia::recusaOutraHospedagem();
    if (!novoConfere)
        return Estadia::recusaNaoDesocupado();
    return std::nullopt;
}

std::optional<Recusa> Transferencia::transfere(const Quarto &antigo, const Quarto &novo, const QDateTime &agora,
                                              const QString &tempo)
{
    // Both rows locked in key order, so two stations never wait on each other.
    QSqlQuery r = Db::exec(m_db,
                           QStringLiteral("select codigo, situacao, datahora_e, coalesce(chamar, ''), "
                                          "coalesce(chamar1, '') from aptos where codigo in (:a, :n) "
                                          "order by codigo for update"),
                           {{"a", antigo.codigo}, {"n", novo.codigo}});
    bool antigoConfere = false, novoConfere = false, reservado = false;
    while (r.next()) {
        const QString situacao = r.value(1).toString().trimmed();
        if (r.value(0).toInt() == antigo.codigo) {
            antigoConfere = situacao == QLatin1String("1") && r.value(2).toDateTime() == antigo.datahora_e;
        } else {
            novoConfere = situacao == QLatin1String("0");
            reservado = !r.value(3).toString().isEmpty() || !r.value(4).toString().isEmpty();
        }
    }
    if (antigo.codigo == novo.codigo)
        novoConfere = false;
    if (auto falha = recusa(antigoConfere, novoConfere)) {
        Db::rollback(m_db);
        return falha;
    }
    // The advance is already in the cash book and a call is a guest to wake:
    // both go with the stay, unless a call was booked for whoever takes the new room.
    const QString chamadas = reservado ? QString()
                                       : QStringLiteral("n.chamar = o.chamar, n.chamar1 = o.chamar1, "
                                                        "n.descricaochamar = o.descricaochamar, "
                                                        "n.descricaochamar1 = o.descricaochamar1, ");
    Db::exec(m_db,
             QStringLiteral("update aptos n, aptos o set n.situacao = '1', n.datahora_e = o.datahora_e, "
                            "n.observacao = '', n.adiantamento = o.adiantamento, n.datahora_s = null, "
                            "n.hospede = o.hospede, n.idhospede = o.idhospede, n.tipohosp = o.tipohosp, %1"
                            "n.fechamentodaporta = o.fechamentodaporta, n.aberturadaporta = null "
                            "where n.codigo = :n and o.codigo = :a")
                 .arg(chamadas),
             {{"n", novo.codigo}, {"a", antigo.codigo}});
    if (reservado)
        Estadia(m_db).convertePresets(novo.codigo, novo.numero, agora, tempo);
    // The guest's id goes too: left behind, the next stay of the old room would
    // count as this guest's visit.
    Db::exec(m_db,
             QStringLiteral("update aptos set situacao = '2', datahora_e = null, datahora_s = null, "
                            "fechamentodaporta = null, aberturadaporta = null, chamar = null, chamar1 = null, "
                            "adiantamento = 0, observacao = '', hospede = '', tipohosp = '', idhospede = 0 "
                            "where codigo = :a"),
             {{"a", antigo.codigo}});
    // A line at another time is not this stay's (and a stay without an entry time has none).
    if (antigo.datahora_e.isValid())
        Db::exec(m_db,
                 QStringLiteral("UPDATE consumo SET numero = :nratual, datahora_e = :dhatual "
                                "WHERE ((numero = :nrant) and (datahora_e = :dhant))"),
                 {{"nratual", novo.codigo}, {"dhatual", antigo.datahora_e}, {"nrant", antigo.codigo},
                  {"dhant", antigo.datahora_e}});
    return std::nullopt;
}

} // namespace operacao
