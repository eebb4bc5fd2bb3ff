#pragma once
#include "consumo.h"
#include "gridquery.h"

#include <QObject>
#include <QTimer>
#include <functional>

class QLineEdit;
class QTableView;

namespace operacao {

// The incremental search of the pickers: every change of the typed text starts
// the one-shot `Timer1` again, and its tick requeries the list. The first search
// runs at once with the empty text.
class BuscaConsumo : public QObject {
    Q_OBJECT
public:
    using Sql = std::function<QString(const QString &texto)>;
    BuscaConsumo(const QSqlDatabase &db, QLineEdit *pesquisa, QTableView *grade, const QString &nomeQuery, Sql sql,
                 QObject *parent);

    GridQuery query;
    QTimer Timer1;

    // The item of the current row; empty (code 0) without rows. `preco` names the price column.
    ItemConsumo item(const QString &preco) const;

public slots:
    void Timer1Timer();

private:
    QLineEdit *m_pesquisa;
    Sql m_sql;
};

} // namespace operacao
