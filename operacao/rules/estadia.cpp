#include "estadia.h"

#include "database.h"
#include "formats.h"
#include "modulodados.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTime>
#include <QtDebug>

namespace operacao {

namespace {

QVariant dataOuNulo(const QDateTime &t) { return t.isValid() ? QVariant(t) : QVariant(QMetaType(QMetaType::QDateTime)); }

void grava(const QSqlDatabase &db, const QString &descricao, const QString &operador, const char *tipo,
           const char *codigo)
{
    if (dmDados)
        dmDados->GravaAnormal(db, descricao, operador, QString::fromLatin1(tipo), QString::fromLatin1(codigo));
}

QString dataCurta(const QDateTime &t) { return Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn"), t); }

} // namespace

bool Estadia::segura(int codigo, const QString &situacao, const QDateTime &entrada)
{
    QString sql = QStringLiteral("select codigo from aptos where codigo = :c and situacao = :s");
    QVariantMap binds{{"c", codigo}, {"s", situacao}};
    if (situacao == QLatin1String("1")) {
        sql += QStringLiteral(" and datahora_e <=> :e");
        binds.insert(QStringLiteral("e"), dataOuNulo(entrada));
    }
    return Db::exec(m_db, sql + QStringLiteral(" for update"), binds).next();
}

std::optional<Quarto> Estadia::le(int codigo)
{
    QSqlQuery r = Db::exec(m_db,
                           QStringLiteral("select codigo, numero, situacao, porta, usarporta, permitelimpeza, "
                                          "datahora_e, datahora_s, iniciofaxina, descricao, classificacao, hospede, "
                                          "tipohosp, observacao, idhospede, %1 from aptos where codigo = :c")
                               .arg(Db::dinheiro(QStringLiteral("adiantamento"))),
                           {{"c", codigo}});
    if (!r.next())
        return std::nullopt;
    Quarto q;
    q.codigo = r.value(0).toInt();
    q.numero = r.value(1).toString();
    q.situacao = r.value(2).toString().trimmed();
    q.porta = r.value(3).toInt();
    q.portaNula = r.value(3).isNull();
    q.usarporta = r.value(4).toInt();
    q.permitelimpeza = r.value(5).isNull() ? -1 : r.value(5).toInt();
    q.datahora_e = r.value(6).toDateTime();
    q.datahora_s = r.value(7).toDateTime();
    q.iniciofaxina = r.value(8).toDateTime();
    q.descricao = r.value(9).toString();
    q.classificacao = r.value(10).toString();
    q.hospede = r.value(11).toString();
    q.tipohosp = r.value(12).toString();
    q.observacao = r.value(13).toString();
    q.idhospede = r.value(14).toInt();
    q.adiantamento = Dinheiro::fromReais(r.value(15).toDouble());
    return q;
}

std::optional<int> Estadia::segundos(const QString &tempo)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const auto m = re.match(tempo.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt(), min = m.captured(2).toInt(), s = m.captured(3).toInt();
    if (h > 23 || min > 59 || s > 59)
        return std::nullopt;
    return h * 3600 + min * 60 + s;
}

QString Estadia::posicao(const QString &portas, int i)
{
    return i >= 1 && i <= portas.size() ? portas.mid(i - 1, 1) : QString();
}

std::optional<QString> Estadia::convertePreset(const QString &valor, const QDateTime &entrada, const QString &tempo)
{
    // Only a preset still waiting for its stay starts with "&"; anything else was
    // converted already or typed as it is, and keeps its text.
    if (!valor.startsWith(QLatin1Char('&')))
        return valor;
    if (valor == QStringLiteral("& Não chamar"))
        return QStringLiteral("* Não chamar");
    if (valor.mid(1, 1) == QLatin1String("$")) {
        const QString hora = valor.mid(2, 5);
        if (hora.size() != 5 || hora[2] != QLatin1Char(':'))
            return std::nullopt;
        const auto depois = segundos(hora);
        if (!depois)
            return std::nullopt;
        const int antecedencia = segundos(tempo).value_or(0);
        return Formats::formataData(QStringLiteral("yyyy/mm/dd hh:nn"), entrada.addSecs(*depois - antecedencia));
    }
    return valor.mid(1);
}

int Estadia::proximoRecibo()
{
    // Atomic on the server: two stations never get the same number.
    Db::exec(m_db, QStringLiteral("update parametr set idrecibo = LAST_INSERT_ID(idrecibo + 1)"));
    return Db::scalar(m_db, QStringLiteral("select LAST_INSERT_ID()")).toInt();
}

void Estadia::apagaConsumo(int codigo)
{
    Db::exec(m_db, QStringLiteral("delete from consumo where numero = :c"), {{"c", codigo}});
}

void Estadia::convertePresets(int codigo, const QString &numero, const QDateTime &entrada, const QString &tempo)
{
    QSqlQuery r = Db::exec(m_db, QStringLiteral("select chamar, chamar1 from aptos where codigo = :c"), {{"c", codigo}});
    if (!r.next())
        return;
    const QVariant antes[2] = {r.value(0), r.value(1)};
    QVariant depois[2] = {antes[0], antes[1]};
    bool muda = false;
    for (int i = 0; i < 2; ++i) {
        if (antes[i].isNull())
            continue;
        const auto v = convertePreset(antes[i].toString(), entrada, tempo);
        if (!v) {
            qWarning().noquote() << "UH" << numero << ": despertador com hora inválida mantido:" << antes[i].toString();
            continue;
        }
        if (*v != antes[i].toString()) {
            depois[i] = *v;
            muda = true;
        }
    }
    if (muda)
        Db::exec(m_db, QStringLiteral("update aptos set chamar = :a, chamar1 = :b where codigo = :c"),
                 {{"a", depois[0]}, {"b", depois[1]}, {"c", codigo}});
}

void Estadia::preparaEstadia(int codigo, const QString &numero, const QDateTime &entrada, const QString &tempo)
{
    const int recibo = proximoRecibo();
    Db::exec(m_db, QStringLiteral("update aptos set idrecibo = :r where codigo = :c"), {{"r", recibo}, {"c", codigo}});
    apagaConsumo(codigo);
    convertePresets(codigo, numero, entrada, tempo);
}

bool Estadia::abre(const Quarto &q, const QDateTime &agora, const QString &tempo, const QString &operador)
{
    QSqlQuery u = Db::exec(m_db,
                           QStringLiteral("update aptos set situacao = '1', observacao = '', adiantamento = 0, "
                                          "datahora_e = :e, datahora_s = null where codigo = :c and situacao = '0'"),
                           {{"e", agora}, {"c", q.codigo}});
    if (u.numRowsAffected() < 1)
        return false;
    preparaEstadia(q.codigo, q.numero, agora, tempo);
    grava(m_db, QStringLiteral("Entrada UH ") + q.numero + QLatin1Char(' ')
              + Formats::formataData(QStringLiteral("dd/mm/yy hh:nn:ss"), agora),
          operador, "O", "003");
    return true;
}

namespace {
// Refused when the room follows its door and its position reads `estado`; the
// key table has its own text. A room that follows a door it has not (no
// position, or one the door string does not reach) is refused as well: its
// door cannot be checked.
std::optional<Recusa> recusaPorta(const Quarto &q, const QString &portas, const char *estado, bool modulomesa,
                                  const QString &textoChave, const QString &textoPorta)
{
    if (!q.segueAPorta())
        return std::nullopt;
    if (q.portaNula || q.porta < 1 || q.porta > portas.size())
        return Recusa{Recusa::Erro, QStringLiteral("'%1' não é um valor inteiro válido")
                                        .arg(q.portaNula ? QString() : QString::number(q.porta))};
    if (Estadia::posicao(portas, q.porta) == QLatin1String(estado))
        return Recusa{Recusa::Informacao, modulomesa ? textoChave : textoPorta};
    return std::nullopt;
}
} // namespace

std::optional<Recusa> Estadia::recusaEntrada(const Quarto &q, const QString &portas, bool modulomesa)
{
    return recusaPorta(q, portas, "A", modulomesa, QStringLiteral("Chave está na mesa. Impossível confirmar entrada"),
                       QStringLiteral("Porta do quarto está aberta. Impossível confirmar entrada"));
}

std::optional<Recusa> Estadia::recusaTempo(const Quarto &q, const QDateTime &agora, int tempoCancelamento,
                                           Recusa::Tipo tipo)
{
    const qint64 passados = q.datahora_e.isValid() ? q.datahora_e.secsTo(agora) : 0;
    if (passados > qint64(tempoCancelamento) * 60)
        return Recusa{tipo, QStringLiteral("Tempo (%1min) esgotado!").arg(passados / 60)};
    return std::nullopt;
}

std::optional<Recusa> Estadia::recusaCancelamento(const Quarto &q, const QDateTime &agora, int tempoCancelamento,
                                                  const QString &portas, bool modulomesa)
{
    if (auto r = recusaTempo(q, agora, tempoCancelamento, Recusa::Aviso))
        return r;
    return recusaPorta(q, portas, "F", modulomesa, QStringLiteral("Chave está fora da mesa, impossível cancelar a conta"),
                       QStringLiteral("Porta do quarto está fechada. Impossível cancelar a conta"));
}

std::optional<Recusa> Estadia::recusaLimpeza(const Quarto &q, const QDateTime &agora, int tempoCancelamento,
                                             const QString &portas, bool modulomesa)
{
    if (auto r = recusaTempo(q, agora, tempoCancelamento, Recusa::Simples))
        return r;
    return recusaPorta(q, portas, "F", modulomesa, QStringLiteral("Chave está fora da mesa. Impossível marcar como limpo"),
                       QStringLiteral("Porta do quarto está fechada. Impossível marcar como limpo"));
}

bool Estadia::cancela(const Quarto &q, const QDateTime &agora, const QString &operador)
{
    QSqlQuery u = Db::exec(m_db,
                           QStringLiteral("update aptos set situacao = '2', adiantamento = 0, datahora_e = null, "
                                          "datahora_s = :s, chamar = null, chamar1 = null, idhospede = 0, "
                                          "fechamentodaporta = null, aberturadaporta = null, hospede = '', tipohosp = '' "
                                          "where codigo = :c and situacao = '1' and datahora_e <=> :e"),
                           {{"s", agora}, {"c", q.codigo}, {"e", dataOuNulo(q.datahora_e)}});
    if (u.numRowsAffected() < 1)
        return false;
    grava(m_db, QStringLiteral("Cancelamento do apto.: ") + q.numero, operador, "O", "003");
    apagaConsumo(q.codigo);
    return true;
}

bool Estadia::liberaOcupado(const Quarto &q, const QString &operador)
{
    QSqlQuery u = Db::exec(m_db,
                           QStringLiteral("update aptos set situacao = '0', datahora_e = null, observacao = '', "
                                          "datahora_s = null, chamar = null, chamar1 = null, idhospede = 0, "
                                          "fechamentodaporta = null, aberturadaporta = null, hospede = '', tipohosp = '' "
                                          "where codigo = :c and situacao = '1' and datahora_e <=> :e"),
                           {{"c", q.codigo}, {"e", dataOuNulo(q.datahora_e)}});
    if (u.numRowsAffected() < 1)
        return false;
    grava(m_db, QStringLiteral("Limpeza do apto.: ") + q.numero, operador, "O", "003");
    apagaConsumo(q.codigo);
    return true;
}

void Estadia::registraArrumacao(const QString &numero, const QDateTime &inicio, const QDateTime &fim,
                                int tempoArrumacao, const QString &operador)
{
    if (!inicio.isValid() || inicio.secsTo(fim) <= qint64(tempoArrumacao) * 60)
        return;
    grava(m_db, QStringLiteral("UH %1 arrumando de %2 a %3").arg(numero, dataCurta(inicio), dataCurta(fim)), operador, "A",
          "001");
}

bool Estadia::liberaArrumacao(const Quarto &q, const QDateTime &agora, int tempoArrumacao, const QString &operador)
{
    QSqlQuery u = Db::exec(m_db,
                           QStringLiteral("update aptos set situacao = '0', observacao = '', adiantamento = 0, "
                                          "data_rodizio = :t, datahora_s = null, "
                                          "usarporta = if(usarporta = -2, 0, usarporta), fechamentodaporta = null, "
                                          "chamar = null, chamar1 = null, aberturadaporta = null "
                                          "where codigo = :c and situacao = '2' and datahora_s <=> :s "
                                          "and iniciofaxina <=> :i"),
                           {{"t", agora},
                            {"c", q.codigo},
                            {"s", dataOuNulo(q.datahora_s)},
                            {"i", dataOuNulo(q.iniciofaxina)}});
    if (u.numRowsAffected() < 1)
        return false;
    registraArrumacao(q.numero, q.datahora_s.isValid() ? q.datahora_s : q.iniciofaxina, agora, tempoArrumacao,
                      operador);
    apagaConsumo(q.codigo);
    return true;
}

bool Estadia::iniciaFaxina(const Quarto &q, const QDateTime &relogio, const QString &operador)
{
    QSqlQuery u = Db::exec(m_db,
                           QStringLiteral("update aptos set usarporta = -2, situacao = 2, iniciofaxina = :inicio "
                                          "where codigo = :pcod and situacao = '0' and coalesce(usarporta, 0) = 0"),
                           {{"inicio", relogio}, {"pcod", q.codigo}});
    if (u.numRowsAffected() < 1)
        return false;
    grava(m_db, QStringLiteral("UH %1 entrou em faxina em %2").arg(q.numero, dataCurta(relogio)), operador, "A", "004");
    return true;
}

bool Estadia::encerraFaxina(const Quarto &q, const QDateTime &relogio, const QString &operador)
{
    QSqlQuery u = Db::exec(m_db,
                           QStringLiteral("update aptos set usarporta = 0 where codigo = :pcod and situacao = '0' "
                                          "and usarporta <> 0"),
                           {{"pcod", q.codigo}});
    if (u.numRowsAffected() < 1)
        return false;
    grava(m_db, QStringLiteral("UH %1 finalizou faxina em %2").arg(q.numero, dataCurta(relogio)), operador, "A", "005");
    return true;
}

bool Estadia::faxinaVencida(const QDateTime &inicio, const QDateTime &relogio, const QString &tempoFaxina)
{
    return inicio.isValid() && inicio.secsTo(relogio) > segundos(tempoFaxina).value_or(600);
}

int Estadia::encerraFaxinas(const QDateTime &relogio, const QString &tempoFaxina)
{
    struct Item {
        int codigo;
        QVariant inicio, saida;
    };
    QList<Item> quartos;
    QSqlQuery r = Db::exec(m_db, QStringLiteral("select codigo, iniciofaxina, datahora_s from aptos where situacao = 2"));
    while (r.next())
        quartos.append({r.value(0).toInt(), r.value(1), r.value(2)});
    int liberados = 0;
    for (const Item &q : quartos) {
        // The whole time since the cleaning began: from its start when one was
        // recorded, else from the guest's exit; a room with neither waits for the operator.
        const QDateTime inicio = !q.inicio.isNull() ? q.inicio.toDateTime() : q.saida.toDateTime();
        if (!faxinaVencida(inicio, relogio, tempoFaxina))
            continue;
        QSqlQuery u = Db::exec(m_db,
                               QStringLiteral("update aptos set usarporta = 0, situacao = 0 where codigo = :pcod "
                                              "and situacao = '2' and iniciofaxina <=> :i and datahora_s <=> :s"),
                               {{"pcod", q.codigo},
                                {"i", q.inicio.isNull() ? QVariant(QMetaType(QMetaType::QDateTime)) : q.inicio},
                                {"s", q.saida.isNull() ? QVariant(QMetaType(QMetaType::QDateTime)) : q.saida}});
        liberados += u.numRowsAffected() > 0;
    }
    return liberados;
}

} // namespace operacao
