#include "despertador.h"

#include "database.h"
#include "estadia.h"
#include "formats.h"
#include "modulodados.h"

#include <QSqlQuery>
#include <QtDebug>
#include <algorithm>

namespace operacao {

namespace {

// Column names of each call, our own.
const char *colunaHora(Chamada c) { return c == Chamada::Primeira ? "chamar" : "chamar1"; }
const char *colunaDescricao(Chamada c) { return c == Chamada::Primeira ? "descricaochamar" : "descricaochamar1"; }

constexpr int larguraChamar = 20;
constexpr int larguraDescricao = 200;

} // namespace

QString Despertador::forma(const QDateTime &t) { return Formats::formataData(QStringLiteral("yyyy/mm/dd hh:nn"), t); }

std::optional<QDateTime> Despertador::hora(const QString &chamar)
{
    // "yyyy/mm/dd hh:mm" read as "dd/mm/yyyy hh:mm".
    if (chamar.size() != 16 || chamar[4] != QLatin1Char('/') || chamar[7] != QLatin1Char('/'))
        return std::nullopt;
    const QDateTime t = Formats::paraDataHora(chamar.mid(8, 2) + chamar.mid(4, 4) + chamar.mid(0, 4) + chamar.mid(10, 6));
    if (!t.isValid())
        return std::nullopt;
    return t;
}

QString Despertador::curto(const QString &chamar)
{
    const qsizetype marca = chamar.startsWith(QLatin1Char('*')) || chamar.startsWith(QLatin1Char('&')) ? 1 : 0;
    const auto t = hora(chamar.mid(marca));
    return t ? chamar.left(marca) + Formats::formataData(QStringLiteral("dd/mm hh:nn"), *t) : chamar;
}

QDateTime Despertador::aposHoras(bool preAgendamento, const QDateTime &entrada, const QDateTime &agora, int horas,
                                 const QString &tempo)
{
    const int antecedencia = Estadia::segundos(tempo).value_or(0);
    if (preAgendamento)
        return agora.addSecs(2 * 3600 - antecedencia);
    return entrada.addSecs(qint64(horas) * 3600 - antecedencia);
}

QString Despertador::texto(Escolha escolha, const QDateTime &hora, const QString &horas, bool preAgendamento)
{
    if (escolha == NaoDespertar)
        return preAgendamento ? QStringLiteral("& Não chamar") : QStringLiteral("* Não chamar");
    if (preAgendamento && escolha == AposHoras)
        return QStringLiteral("&$") + horas;
    return (preAgendamento ? QStringLiteral("&") : QString()) + forma(hora);
}

// The server counts changed rows, and booking the call a room already holds
// changes none: the room's state is read under the row's lock instead.
bool Despertador::marcaOcupado(const Quarto &q, Chamada c, const QString &chamar, const QString &descricao)
{
    if (!Estadia(m_db).segura(q.codigo, QStringLiteral("1"), q.datahora_e))
        return false;
    Db::exec(m_db,
             QStringLiteral("update aptos set %1 = :cham, %2 = :desc where codigo = :cod")
                 .arg(QLatin1String(colunaHora(c)), QLatin1String(colunaDescricao(c))),
             {{"cham", cortaTexto(chamar, larguraChamar)}, {"desc", cortaTexto(descricao, larguraDescricao)},
              {"cod", q.codigo}});
    return true;
}

bool Despertador::marcaLivre(const Quarto &q, const QString &chamar, const QString &descricao)
{
    if (!Estadia(m_db).segura(q.codigo, QStringLiteral("0")))
        return false;
    Db::exec(m_db, QStringLiteral("update aptos set chamar = :cham, descricaochamar = :desc where codigo = :cod"),
             {{"cham", cortaTexto(chamar, larguraChamar)}, {"desc", cortaTexto(descricao, larguraDescricao)},
              {"cod", q.codigo}});
    return true;
}

QList<ChamadaDevida> Despertador::devidas(Chamada c, const QDateTime &agora)
{
    // Compared as text: "*" and "&" sort before every time, so those rows come too and are passed over.
    QSqlQuery q = Db::exec(m_db,
                           QStringLiteral("select codigo, numero, %1, %2 from aptos where %1 <> '' and %1 <= :hora "
                                          "order by codigo")
                               .arg(QLatin1String(colunaHora(c)), QLatin1String(colunaDescricao(c))),
                           {{"hora", forma(agora)}});
    QList<ChamadaDevida> out;
    while (q.next()) {
        ChamadaDevida d;
        d.codigo = q.value(0).toInt();
        d.numero = q.value(1).toString();
        d.chamar = q.value(2).toString();
        d.descricao = q.value(3).toString();
        if (d.chamar.startsWith(QLatin1Char('*')) || d.chamar.startsWith(QLatin1Char('&')))
            continue;
        const auto t = hora(d.chamar);
        if (!t) {
            qWarning().noquote() << QStringLiteral("UH %1: despertador com hora ilegível ignorado: %2").arg(d.numero, d.chamar);
            continue;
        }
        d.hora = *t;
        out << d;
    }
    return out;
}

bool Despertador::reivindica(Chamada c, const ChamadaDevida &d)
{
    QSqlQuery u = Db::exec(m_db,
                           QStringLiteral("update aptos set %1 = concat('*', %1) where codigo = :c and %1 = :due")
                               .arg(QLatin1String(colunaHora(c))),
                           {{"c", d.codigo}, {"due", d.chamar}});
    return u.numRowsAffected() > 0;
}

QString Despertador::adiada(const ChamadaDevida &d, const QDateTime &agora)
{
    return forma(std::max(d.hora, agora).addSecs(5 * 60));
}

bool Despertador::devolve(Chamada c, const ChamadaDevida &d, const QString &chamar)
{
    QSqlQuery u = Db::exec(m_db,
                           QStringLiteral("update aptos set %1 = :cham where codigo = :c and %1 = :raised")
                               .arg(QLatin1String(colunaHora(c))),
                           {{"cham", chamar}, {"c", d.codigo}, {"raised", QStringLiteral("*") + d.chamar}});
    return u.numRowsAffected() > 0;
}

} // namespace operacao
