#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace operacao {

// The text of a room's entry ticket.
namespace Ticket {

// Written to the printer device: company, room, a rule of `tracos` dashes, the
// entry time, one empty line, then `linefeed` empty lines.
QStringList arquivo(const QString &empresa, const QString &numero, const QDateTime &entrada, int tracos, int linefeed);
// Queued: the same with 50 dashes and without the empty line before the feed.
QStringList fila(const QString &empresa, const QString &numero, const QDateTime &entrada, int linefeed);

} // namespace Ticket

} // namespace operacao
