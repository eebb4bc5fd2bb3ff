/*
 * Tells whether a typed password already matches the stored password of another operator in
 * controle.
 */
#include "senhasoperadores.h"

#include "database.h"
#include "password.h"

#include <QSqlQuery>

namespace administracao {

namespace SenhasOperadores {

bool repetida(const QSqlDatabase &db, qlonglong idcontrole, const QString &digitada)
{
    QSqlQuery q = Db::exec(db, "SELECT idcontrole, senha FROM controle");
    // Each row is read and compared through Password::matches. The operator's own row is skipped,
    // so keeping one's current password does not count as a repeat.
    while (q.next())
        if (q.value(0).toLongLong() != idcontrole && Password::matches(q.value(1).toString(), digitada))
            return true;
    return false;
}

} // namespace SenhasOperadores

} // namespace administracao
