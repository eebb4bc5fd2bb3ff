#include "moduloexterno.h"

#include "database.h"
#include "formats.h"

#include <QSqlQuery>

namespace operacao {

namespace {
QString data(const QVariant &v)
{
    return v.isNull() ? QString() : Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn"), v.toDateTime());
}
QString valor(const QVariant &v) { return Formats::numero(Dinheiro::fromReais(v.toDouble())); }
} // namespace

EstadoMonitor ModuloExterno::le()
{
    // The last column: whether some row still lacks the heartbeat this station writes.
    QSqlQuery q = Db::exec(m_db, QStringLiteral("select ativo, situacao, numero, datahora_e, datahora_s, qtd_horas, %1, %2, %3, "
                                                "exists (select 1 from tmovaptos t where not (t.ativo <=> -1)) "
                                                "from tmovaptos where numeromonitor = 1")
                                     .arg(Db::dinheiro("v_hospedagem"), Db::dinheiro("v_consumo"),
                                          Db::dinheiro("total_conta")));
    const bool linha = q.next();
    m_sinalPendente = !linha || q.value(9).toBool();
    auto campo = [&](int i) { return linha ? q.value(i) : QVariant(); };
    EstadoMonitor e;
    e.comunicando = campo(0).toInt() == 0;
    if (!e.comunicando) {
        e.lbComunicaExterno = QStringLiteral("Sem comunicação...");
        return e;
    }
    e.lbComunicaExterno = QStringLiteral("Comunicando...");
    switch (campo(1).toInt()) {
    case 0:
        e.lbAguardando1 = QStringLiteral("Aguardando  Conta...");
        break;
    case 1:
        e.lbQuarto1 = QStringLiteral("QUARTO:     ") + campo(2).toString();
        e.lbentrada1 = QStringLiteral("ENTRADA:    ") + data(campo(3));
        e.lbSaida1 = QStringLiteral("SAÍDA:      ") + data(campo(4));
        e.lbUso1 = QStringLiteral("USO (HORAS):") + campo(5).toString();
        e.lbValorUso1 = QStringLiteral("VALOR:   R$ ") + valor(campo(6));
        e.lbConsumo1 = QStringLiteral("CONSUMO: R$ ") + valor(campo(7));
        e.lbTotal1 = QStringLiteral("TOTAL    R$ ") + valor(campo(8));
        break;
    case 2:
        e.lbAguardando1 = QStringLiteral("Agradecendo  Visita!");
        break;
    default:
        break;
    }
    return e;
}

void ModuloExterno::sinalDeVida()
{
    if (!m_sinalPendente)
        return;
    Db::exec(m_db, QStringLiteral("update tmovaptos set ativo = -1"));
}

} // namespace operacao
