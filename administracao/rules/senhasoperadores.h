#pragma once
#include <QSqlDatabase>
#include <QString>

namespace administracao {

// The operators' passwords, which the login tells apart by the password alone.
namespace SenhasOperadores {
// Whether an operator other than `idcontrole` (0: none, a new operator) has
// `digitada` as password. Hold the registration lock from this check to the save.
bool repetida(const QSqlDatabase &db, qlonglong idcontrole, const QString &digitada);
} // namespace SenhasOperadores

} // namespace administracao
