/*
 * Reads every access point whose sensor position lies inside the string, keeping the first per
 * position, then compares each stored state with its character. A change is written with a guarded
 * update, and only when that update changed a row is it counted and, for an 'F', logged as a
 * passage with the opening time read before the update.
 */
#include "locaisacesso.h"

#include "database.h"

#include <QList>
#include <QSqlQuery>

namespace operacao {

int LocaisAcesso::roda(const QString &sensores, const QDateTime &agora)
{
    // An empty string reads nothing, writes nothing and reports zero changes.
    if (sensores.isEmpty())
        return 0;
    struct Local {
        int id, sensor;
        QString situacao;
        QVariant abertura;
    };
    QList<Local> locais;
    {
        QSqlQuery r = Db::exec(m_db,
                               QStringLiteral("select idacesso, numerosensor, situacao, datahoraabertura from locaisacesso "
                                              "where numerosensor between 1 and :n order by numerosensor, idacesso"),
                               {{"n", int(sensores.size())}});
        int ultimo = 0;
        while (r.next()) {
            const int sensor = r.value(1).toInt();
            if (sensor == ultimo)
                continue; // the first access point of a shared position
            ultimo = sensor;
            locais.append({r.value(0).toInt(), sensor, r.value(2).toString(), r.value(3)});
        }
    }
    int mudados = 0;
    for (const Local &l : locais) {
        // Position p is character p - 1: sensor 3 of "AFA" reads 'F'.
        const QString c = sensores.mid(l.sensor - 1, 1);
        if (l.situacao == c)
            continue;
        // The where clause repeats the comparison, so a row another station already moved affects
        // no row here and is neither counted nor logged.
        QSqlQuery u = Db::exec(m_db,
                               QStringLiteral("update locaisacesso set situacao = :c, "
                                              "datahoraabertura = if(:c = 'A', :t, datahoraabertura) "
                                              "where idacesso = :id and (situacao <> :c or situacao is null)"),
                               {{"c", c}, {"t", agora}, {"id", l.id}});
        if (u.numRowsAffected() < 1)
            continue;
        ++mudados;
        // l.abertura was read before the update, and an 'F' update leaves datahoraabertura as it
        // was, so the passage pairs this closing with the last stored opening.
        if (c == QLatin1String("F"))
            Db::exec(m_db,
                     QStringLiteral("insert into logportas (localacesso, aberturaporta, fechamentoporta) "
                                    "values (:id, :a, :f)"),
                     {{"id", l.id},
                      {"a", l.abertura.isNull() ? QVariant(QMetaType(QMetaType::QDateTime)) : l.abertura},
                      {"f", agora}});
    }
    return mudados;
}

} // namespace operacao
