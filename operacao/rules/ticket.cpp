#include "ticket.h"

#include "formats.h"

namespace operacao::Ticket {

namespace {
QStringList corpo(const QString &empresa, const QString &numero, const QDateTime &entrada, int tracos)
{
    return {empresa, QStringLiteral("UH: ") + numero, QString(tracos, QLatin1Char('-')),
            QStringLiteral("Entrada: ") + Formats::formataData(QStringLiteral("dd/mm/yy hh:nn"), entrada)};
}
QStringList avanco(int linefeed) { return QStringList(qMax(0, linefeed), QString()); }
} // namespace

QStringList arquivo(const QString &empresa, const QString &numero, const QDateTime &entrada, int tracos, int linefeed)
{
    return corpo(empresa, numero, entrada, tracos) + QStringList{QString()} + avanco(linefeed);
}

QStringList fila(const QString &empresa, const QString &numero, const QDateTime &entrada, int linefeed)
{
    return corpo(empresa, numero, entrada, 50) + avanco(linefeed);
}

} // namespace operacao::Ticket
