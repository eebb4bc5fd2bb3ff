#include "vinculohospede.h"

#include "database.h"
#include "estadia.h"

#include <QSqlQuery>

namespace operacao {

std::optional<VinculoHospede::Cliente> VinculoHospede::cliente(int idhospede) const
{
    QSqlQuery q = Db::exec(m_db, QStringLiteral("select idhospede, oferta, nome, quartopreferencial from hospedes "
                                                "where idhospede = :id"),
                           {{"id", idhospede}});
    if (!q.next())
        return std::nullopt;
    return Cliente{q.value(0).toInt(), q.value(2).toString(), q.value(1).toString(), q.value(3).toString()};
}

VinculoHospede::Periodos VinculoHospede::periodos(const QDateTime &agora)
{
    const QDate d = agora.date();
    const QDate inicioMes(d.year(), d.month(), 1);
    return {agora.addDays(-7), QDateTime(inicioMes.addMonths(-1), QTime(0, 0)), QDateTime(inicioMes, QTime(0, 0))};
}

VinculoHospede::Visitas VinculoHospede::visitas(int idhospede, const QDateTime &agora) const
{
    const Periodos p = periodos(agora);
    // visitas.hospede holds the guest's id as text.
    const QString hosp = QString::number(idhospede);
    auto conta = [&](const QString &filtro, QVariantMap binds) {
        binds.insert(QStringLiteral("hosp"), hosp);
        QSqlQuery q = Db::exec(m_db, QStringLiteral("select count(*) as total from visitas where (hospede = :hosp) and ") + filtro,
                               binds);
        return q.next() ? q.value(0).toInt() : 0;
    };
    Visitas v;
    v.semana = conta(QStringLiteral("(data > :dat)"), {{"dat", p.semana}});
    v.mesPassado = conta(QStringLiteral("(data >= :de) and (data < :ate)"), {{"de", p.mesPassado}, {"ate", p.mesCorrente}});
    v.mesCorrente = conta(QStringLiteral("(data >= :de)"), {{"de", p.mesCorrente}});
    return v;
}

bool VinculoHospede::vincula(const Alvo &alvo, int idhospede, const QString &nome, const std::optional<QString> &tipohosp)
{
    // Locked until the commit, so the room cannot change between the check and the write.
    if (!Estadia(m_db).segura(alvo.codigo, alvo.situacao, alvo.entrada))
        return false;
    QVariantMap valores{{"id", idhospede}, {"nome", nome.left(60)}, {"c", alvo.codigo}};
    QString campos = QStringLiteral("idhospede = :id, hospede = :nome");
    if (tipohosp) {
        campos += QStringLiteral(", tipohosp = :tipo");
        valores.insert(QStringLiteral("tipo"), tipohosp->left(10));
    }
    Db::exec(m_db, QStringLiteral("update aptos set %1 where codigo = :c").arg(campos), valores);
    return true;
}

} // namespace operacao
