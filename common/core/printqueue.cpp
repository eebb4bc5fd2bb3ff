#include "printqueue.h"

#include "modulodados.h"
#include "database.h"

#include <QSqlQuery>

namespace PrintQueue {

void GravaImpressao(const QSqlDatabase &db, const QStringList &linhas)
{
    if (linhas.isEmpty())
        return;
    QString sql = QStringLiteral("insert into impressao (texto) values ");
    QVariantMap binds;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString nome = QStringLiteral("t%1").arg(i);
        sql += (i ? QStringLiteral(", (:") : QStringLiteral("(:")) + nome + QLatin1Char(')');
        binds.insert(nome, cortaTexto(linhas[i], larguraLinha));
    }
    Db::exec(db, sql, binds);
}

} // namespace PrintQueue
