#pragma once
#include <QString>

// Operator passwords at rest: Argon2id hashes. The typed text is put in capitals
// and its trailing blanks dropped first, so it matches as the old char column did.
namespace Password {

QString normalize(const QString &typed);
QString hash(const QString &typed);
// True for a stored value that is a hash (not a legacy clear-text password).
bool isHash(const QString &stored);
// True when `typed` matches `stored`, a hash or a legacy clear text.
bool matches(const QString &stored, const QString &typed);

// The administrator password of a newly created database: $MOTEL_INITIAL_PASSWORD,
// else the value the suite ships with.
QString initialAdministrator();

} // namespace Password
