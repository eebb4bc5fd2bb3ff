#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace operacao {

// The access points (gates, service doors) followed through their sensor string:
// each change of state is stored, with the opening time, and each closing
// writes one passage to the door log. Two stations reading the same string log
// one passage: only the station whose update changed the row writes it.
// Nothing here commits.
class LocaisAcesso {
public:
    explicit LocaisAcesso(const QSqlDatabase &db) : m_db(db) {}

    // One pass over the sensor string at time `agora`; gives how many access points changed.
    int roda(const QString &sensores, const QDateTime &agora);

private:
    QSqlDatabase m_db;
};

} // namespace operacao
