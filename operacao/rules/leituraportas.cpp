#include "leituraportas.h"

#include "database.h"
#include "estadia.h"
#include "formats.h"
#include "modulodados.h"

#include <QList>
#include <QSqlQuery>

namespace operacao {

namespace {

QVariant nulo() { return QVariant(QMetaType(QMetaType::QDateTime)); }
QVariant ouNulo(const QVariant &v) { return v.isNull() ? nulo() : v; }

} // namespace

struct LeituraPortas::Sala {
    int codigo = 0;
    QString numero, situacao, situacaodaporta;
    int porta = 0, usarporta = 0;
    QVariant datahora_e, datahora_s;
};

LeituraPortas::Resultado LeituraPortas::roda(const QString &portas, const QDateTime &T, const Opcoes &o)
{
    Resultado res;
    if (portas.isEmpty())
        return res;
    for (const Sala &s : leSalas(int(portas.size()))) {
        const QString c = portas.mid(s.porta - 1, 1);
        const bool virou = s.situacaodaporta != c;
        if (virou)
            seguePorta(s, c, T, res);
        if (s.usarporta != 0)
            continue;
        const bool livreOuArrumando = s.situacao == QLatin1String("0") || s.situacao == QLatin1String("2");
        if (livreOuArrumando && c == QLatin1String("F"))
            entrada(s, virou, T, o, res);
        else if (livreOuArrumando && o.modulomesa)
            chaveDevolvida(s, virou, T, o, res);
        else if (s.situacao == QLatin1String("1") && c == QLatin1String("A") && s.situacaodaporta == QLatin1String("F"))
            portaAberta(s, T, o, res);
    }
    return res;
}

// One row per position: the first room when several share it. Read at every
// poll, from the server's query cache while the rooms stay as they are.
QList<LeituraPortas::Sala> LeituraPortas::leSalas(int posicoes)
{
    QList<Sala> salas;
    QSqlQuery r = Db::exec(m_db,
                           QStringLiteral("select sql_cache codigo, numero, situacao, situacaodaporta, porta, usarporta, "
                                          "datahora_e, datahora_s from aptos where porta between 1 and :n "
                                          "order by porta, codigo"),
                           {{"n", posicoes}});
    int ultima = 0;
    while (r.next()) {
        Sala s;
        s.porta = r.value(4).toInt();
        if (s.porta == ultima)
            continue;
        ultima = s.porta;
        s.codigo = r.value(0).toInt();
        s.numero = r.value(1).toString();
        s.situacao = r.value(2).toString().trimmed();
        s.situacaodaporta = r.value(3).toString();
        s.usarporta = r.value(5).toInt();
        s.datahora_e = r.value(6);
        s.datahora_s = r.value(7);
        salas.append(s);
    }
    return salas;
}

bool LeituraPortas::muda(QSqlQuery &&q, Resultado &res)
{
    const bool mudou = q.numRowsAffected() > 0;
    res.gravacoes += mudou;
    return mudou;
}

// The door columns follow the sensor whatever the room's state.
void LeituraPortas::seguePorta(const Sala &s, const QString &c, const QDateTime &T, Resultado &res)
{
    muda(Db::exec(m_db,
                  QStringLiteral("update aptos set situacaodaporta = :c, "
                                 "aberturadaporta = if(:c = 'A', :t, aberturadaporta), "
                                 "fechamentodaporta = if(:c <> 'A' and fechamentodaporta is null, :t, fechamentodaporta) "
                                 "where codigo = :cod and (situacaodaporta <> :c or situacaodaporta is null)"),
                  {{"c", c}, {"t", T}, {"cod", s.codigo}}),
         res);
}

void LeituraPortas::entrada(const Sala &s, bool virou, const QDateTime &T, const Opcoes &o, Resultado &res)
{
    // On a key-table station a room in cleaning stays in cleaning when its
    // key is taken: the entry steps run once, as the key leaves the table.
    if (o.modulomesa && s.situacao == QLatin1String("2") && !virou)
        return;
    const QString nova = o.modulomesa && s.situacao == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    // The entry time re-checked: on a key table a room in cleaning keeps its
    // state, so another station working from the same read must find it changed.
    if (!muda(Db::exec(m_db,
                       QStringLiteral("update aptos set situacaodaporta = 'F', situacao = :nova, datahora_e = :t, "
                                      "datahora_s = null, fechamentodaporta = :t "
                                      "where codigo = :cod and situacao = :velha and datahora_e <=> :e"),
                       {{"nova", nova}, {"t", T}, {"cod", s.codigo}, {"velha", s.situacao},
                        {"e", ouNulo(s.datahora_e)}}),
              res))
        return;
    Estadia(m_db).preparaEstadia(s.codigo, s.numero, T, o.tempo);
    res.desocupados = res.ocupados = true;
    if (!o.modulomesa && dmDados) {
        const QString texto = s.numero + QLatin1Char(' ') + Formats::formataData(QStringLiteral("dd/mm/yy hh:nn"), T);
        dmDados->GravaAnormal(m_db, QStringLiteral("UH saiu de arrumando para ocupado ") + texto, o.operador,
                              QStringLiteral("O"), QStringLiteral("003"));
        dmDados->GravaAnormal(m_db, QStringLiteral("Entrada UH ") + texto, o.operador, QStringLiteral("O"),
                              QStringLiteral("003"));
    }
}

// A key put back on the table of a key-table station.
void LeituraPortas::chaveDevolvida(const Sala &s, bool virou, const QDateTime &T, const Opcoes &o, Resultado &res)
{
    if (s.situacao == QLatin1String("0")) {
        if (virou)
            muda(Db::exec(m_db,
                          QStringLiteral("update aptos set situacaodaporta = 'A', situacao = '0', datahora_e = null, "
                                         "datahora_s = null, fechamentodaporta = :t where codigo = :cod and situacao = '0'"),
                          {{"t", T}, {"cod", s.codigo}}),
                 res);
        return;
    }
    // A room in cleaning is processed once: as its key comes back, or while
    // it still holds the exit time of the stay that ended.
    if (!virou && s.datahora_s.isNull())
        return;
    if (!muda(Db::exec(m_db,
                       QStringLiteral("update aptos set situacao = :nova, observacao = '', data_rodizio = :t, "
                                      "datahora_s = null, fechamentodaporta = null, chamar = null, chamar1 = null, "
                                      "aberturadaporta = null where codigo = :cod and situacao = '2' and datahora_s <=> :s"),
                       {{"nova", o.jogaArrumando ? "2" : "0"}, {"t", T}, {"cod", s.codigo},
                        {"s", ouNulo(s.datahora_s)}}),
              res))
        return;
    Estadia estadia(m_db);
    estadia.registraArrumacao(s.numero, s.datahora_s.toDateTime(), T, o.tempoArrumacao, o.operador);
    estadia.apagaConsumo(s.codigo);
    res.desocupados = res.arrumando = true;
}

// An occupied room whose door went from closed to open.
void LeituraPortas::portaAberta(const Sala &s, const QDateTime &T, const Opcoes &o, Resultado &res)
{
    const QDateTime entrada = s.datahora_e.toDateTime();
    if (entrada.isValid() && T <= entrada.addSecs(300)) {
        // Opened within five minutes of the entry: nobody stayed.
        if (muda(Db::exec(m_db,
                          QStringLiteral("update aptos set situacao = :nova, data_rodizio = :t, datahora_s = null, "
                                         "observacao = '', fechamentodaporta = null, chamar = null, chamar1 = null, "
                                         "aberturadaporta = null, situacaodaporta = 'A' "
                                         "where codigo = :cod and situacao = '1' and datahora_e = :e"),
                          {{"nova", o.jogaArrumando ? "2" : "0"}, {"t", T}, {"cod", s.codigo}, {"e", entrada}}),
                 res))
            res.ocupados = res.desocupados = true;
    } else if (s.datahora_s.isNull() && !o.reciboHabilitado) {
        if (muda(Db::exec(m_db,
                          QStringLiteral("update aptos set datahora_s = :t where codigo = :cod and situacao = '1' "
                                         "and datahora_e <=> :e and datahora_s is null"),
                          {{"t", T}, {"cod", s.codigo}, {"e", ouNulo(s.datahora_e)}}),
                 res))
            res.ocupados = res.desocupados = true;
    }
}

} // namespace operacao
