#include "gridquery.h"

#include "database.h"
#include "formats.h"

#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <algorithm>

GridQuery::GridQuery(const QString &name, QObject *parent) : QAbstractTableModel(parent)
{
    setObjectName(name);
}

void GridQuery::setColumns(const QList<Column> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void GridQuery::fetch()
{
    ++m_generation;
    m_rows.clear();
    m_open = false;
    // Values always travel bound; only the parameters the text names are bound.
    QVariantMap binds;
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        if (m_sql.contains(QRegularExpression(QStringLiteral(":%1\\b").arg(QRegularExpression::escape(it.key())))))
            binds.insert(it.key(), it.value());
    QSqlQuery q(m_db);
    if (binds.isEmpty()) {
        // One round trip for the polled lists.
        q.setForwardOnly(true);
        if (!q.exec(m_sql))
            throw DbError::from(q.lastError());
    } else {
        q = Db::exec(m_db, m_sql, binds);
    }
    while (q.next())
        m_rows.append(q.record());
    m_open = true;
}

void GridQuery::open() { reopen(QString()); }

void GridQuery::close()
{
    if (!m_open && m_rows.isEmpty())
        return;
    beginResetModel();
    ++m_generation;
    m_rows.clear();
    m_open = false;
    m_current = -1;
    endResetModel();
    emit currentChanged();
}

void GridQuery::reopen(const QString &keyField)
{
    const QVariant key = keyField.isEmpty() ? QVariant() : value(keyField);
    beginResetModel();
    try {
        fetch();
    } catch (...) {
        m_current = -1;
        endResetModel();
        emit currentChanged();
        throw;
    }
    m_current = m_rows.isEmpty() ? -1 : 0;
    if (key.isValid() && !key.isNull()) {
        const QString k = key.toString();
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].value(keyField).toString() == k) {
                m_current = i;
                break;
            }
    }
    endResetModel();
    emit currentChanged();
}

void GridQuery::setCurrent(int row)
{
    if (row < 0 || row >= m_rows.size() || row == m_current)
        return;
    m_current = row;
    emit currentChanged();
}

bool GridQuery::locate(const QString &field, const QVariant &v)
{
    const QString k = v.toString();
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].value(field).toString() == k) {
            setCurrent(i);
            return true;
        }
    return false;
}

QVariant GridQuery::value(int row, const QString &field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].value(field);
}

void GridQuery::setMaster(GridQuery *master, const QString &masterField, const QString &paramName)
{
    m_master = master;
    m_masterField = masterField;
    m_masterParam = paramName;
    setParam(paramName, master->value(masterField));
    connect(master, &GridQuery::currentChanged, this, [this] {
        if (m_fixo)
            return;
        setParam(m_masterParam, m_master->value(m_masterField));
        if (m_open)
            reopen(m_key);
    });
}

void GridQuery::fixaParametro(const std::optional<QVariant> &valor)
{
    m_fixo = valor;
    setParam(m_masterParam, valor ? *valor : m_master->value(m_masterField));
    close();
    open();
}

int GridQuery::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int GridQuery::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QString GridQuery::text(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    const Column &c = m_columns[column];
    const QVariant v = m_rows[row].value(c.field);
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return c.format.isEmpty() ? Formats::dataHora(v.toDateTime()) : Formats::formataData(c.format, v.toDateTime());
    case QMetaType::QDate:
        return c.format.isEmpty() ? Formats::data(v.toDate()) : Formats::formataData(c.format, v.toDate());
    case QMetaType::Double:
    case QMetaType::Float:
        if (c.format == QLatin1String("R$"))
            return Formats::reais(Dinheiro::fromReais(v.toDouble()));
        if (c.format == QLatin1String("0.00"))
            return Formats::numero(v.toDouble(), 2);
        return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

QVariant GridQuery::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const Column &c = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.align);
    case Qt::FontRole:
        if (c.bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::ForegroundRole:
        return cellColor ? cellColor(m_rows[index.row()], c) : QVariant();
    default:
        return {};
    }
}

QVariant GridQuery::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

namespace {

// What a column needs to show its caption and every text whole, as the view's
// own delegate measures a cell, and one pixel more for the grid line.
int larguraDoConteudo(QTableView *grid, const GridQuery *query, int coluna)
{
    QStyleOptionViewItem opcao;
    opcao.initFrom(grid->viewport());
    opcao.widget = grid;
    const int linha = grid->showGrid() ? 1 : 0;
    int largura = grid->horizontalHeader()->sectionSizeHint(coluna);
    for (int r = 0, n = std::min(query->count(), 1000); r < n; ++r)
        largura = std::max(largura, grid->itemDelegate()->sizeHint(opcao, query->index(r, coluna)).width() + linha);
    return largura;
}

// The columns without a width of their own share what the others leave of the
// grid's width by their content: together they fill it, a column whose texts fit
// gets what they need, and when the texts cannot all fit only the widest are cut.
void repartePorConteudo(QTableView *grid, const GridQuery *query)
{
    const QList<GridQuery::Column> &colunas = query->columns();
    int livre = grid->viewport()->width();
    QList<std::pair<int, int>> precisam; // need, column
    for (int i = 0; i < colunas.size(); ++i) {
        if (grid->isColumnHidden(i))
            continue;
        if (colunas[i].width > 0) {
            // A width of its own, unless its texts need more.
            const int w = std::max(colunas[i].width, larguraDoConteudo(grid, query, i));
            grid->setColumnWidth(i, w);
            livre -= w;
        } else
            precisam.append({larguraDoConteudo(grid, query, i), i});
    }
    if (precisam.isEmpty() || livre <= 0)
        return;
    qint64 total = 0;
    for (const auto &p : std::as_const(precisam))
        total += p.first;
    if (total <= livre) {
        // Room to spare: each gets its share of it by its need.
        int resta = livre;
        for (int k = 0; k < precisam.size(); ++k) {
            const auto [precisa, coluna] = precisam[k];
            const int w = k + 1 == precisam.size() ? resta : int(qint64(livre) * precisa / total);
            grid->setColumnWidth(coluna, w);
            resta -= w;
        }
        return;
    }
    // Too little room: the narrow columns keep what they need, the widest share the rest.
    std::sort(precisam.begin(), precisam.end());
    int resta = livre;
    for (int k = 0; k < precisam.size(); ++k) {
        const int quantas = int(precisam.size()) - k;
        const auto [precisa, coluna] = precisam[k];
        const int w = precisa * quantas <= resta ? precisa : resta / quantas;
        grid->setColumnWidth(coluna, w);
        resta -= w;
    }
}

// Shares the widths again whenever the grid's visible width changes (shown, a
// scroll bar came or went).
class LarguraPorConteudo : public QObject {
public:
    LarguraPorConteudo(QTableView *grid, const GridQuery *query) : QObject(grid), m_grid(grid), m_query(query)
    {
        grid->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_grid->viewport() && e->type() == QEvent::Resize)
            repartePorConteudo(m_grid, m_query);
        return false;
    }

private:
    QTableView *m_grid;
    const GridQuery *m_query;
};

} // namespace

void ligaGrade(QTableView *grid, GridQuery *query)
{
    grid->setModel(query);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    // Compact rows of one line each, as a desk grid shows them.
    grid->setWordWrap(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setDefaultSectionSize(90);
    grid->horizontalHeader()->setStretchLastSection(true);
    auto larguras = [grid, query] {
        for (int i = 0; i < query->columns().size(); ++i)
            if (query->columns()[i].width > 0)
                grid->setColumnWidth(i, query->columns()[i].width);
        repartePorConteudo(grid, query);
    };
    new LarguraPorConteudo(grid, query);
    larguras();
    QObject::connect(query, &QAbstractItemModel::modelReset, grid, larguras);
    auto follow = [grid, query] {
        const int row = query->current();
        QItemSelectionModel *sel = grid->selectionModel();
        if (row < 0) {
            sel->clear();
            return;
        }
        if (sel->currentIndex().row() == row && sel->isRowSelected(row, {}))
            return;
        const QModelIndex idx = query->index(row, 0);
        sel->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grid->scrollTo(idx);
    };
    QObject::connect(query, &GridQuery::currentChanged, grid, follow);
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, query,
                     [query](const QModelIndex &cur) {
                         if (cur.isValid())
                             query->setCurrent(cur.row());
                     });
    follow();
}
