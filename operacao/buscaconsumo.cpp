/*
 * Ties a search box to a grid query. Each text change restarts a 200 ms single-shot timer, so a
 * burst of keystrokes gives one requery 200 ms after the last; the tick builds the SQL from the
 * text, binds the same pattern as texto and codigo, and opens the query in a unit of work of its
 * own. item() reads the current row of that query.
 */
#include "buscaconsumo.h"

#include "dados.h"
#include "gridview.h"

#include <QLineEdit>
#include <QTableView>

namespace operacao {

BuscaConsumo::BuscaConsumo(const QSqlDatabase &db, QLineEdit *pesquisa, QTableView *grade, const QString &nomeQuery,
                           Sql sql, QObject *parent)
    : QObject(parent), query(nomeQuery, this), m_pesquisa(pesquisa), m_sql(std::move(sql))
{
    query.setConnection(db);
    query.setKeyField(QStringLiteral("contador"));
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setSingleShot(true);
    Timer1.setInterval(200);
    connect(&Timer1, &QTimer::timeout, this, &BuscaConsumo::Timer1Timer);
    // The timer is the context object, so the connection goes when the timer does.
    connect(pesquisa, &QLineEdit::textChanged, &Timer1, [this] { Timer1.start(); });
    ligaGrade(grade, &query);
    Timer1Timer();
}

void BuscaConsumo::Timer1Timer()
{
    // Stopping it lets a direct call also cancel a tick still pending.
    Timer1.stop();
    const QString texto = m_pesquisa->text();
    query.setSql(m_sql(texto));
    query.setParam(QStringLiteral("texto"), ListaConsumo::padrao(texto));
    query.setParam(QStringLiteral("codigo"), ListaConsumo::padrao(texto));
    // Each requery is a unit of work of its own, so a lost server is said once,
    // in the data module's words, and a later keystroke reconnects.
    executaUnidade([this] { query.open(); });
}

ItemConsumo BuscaConsumo::item(const QString &preco) const
{
    ItemConsumo i;
    // No current row: the default item, code 0.
    if (query.current() < 0)
        return i;
    i.codigo = query.value(QStringLiteral("contador")).toInt();
    i.descricao = query.value(QStringLiteral("descricao")).toString();
    i.preco = Dinheiro::fromReais(query.value(preco).toDouble());
    // A null imprimir would give 0 from toInt, so the isNull test keeps such rows out of the
    // kitchen.
    i.cozinha = query.value(QStringLiteral("imprimir")).toInt() == 0 && !query.value(QStringLiteral("imprimir")).isNull();
    return i;
}

} // namespace operacao
