/*
 * Query rows are kept in memory as QSqlRecords and shown as a read-only table model. fetch() reads
 * them. reopen() wraps fetch() in a model reset and then puts the current row back, either by the
 * held choice or by a key field. currentChanged drives detail queries bound with setMaster(). The
 * generation counter moves on each read and each close. Cell text is formatted in text() from each
 * Column's format or display function.
 */
#include "gridquery.h"

#include "database.h"
#include "formats.h"

#include <QFont>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

GridQuery::GridQuery(const QString &name, QObject *parent) : QAbstractTableModel(parent)
{
    setObjectName(name);
}

void GridQuery::setColumns(const QList<Column> &columns)
{
    // A reset makes views ask for the column count and headers again.
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void GridQuery::fetch()
{
    // Bumped and cleared before the query runs, so a failing read leaves the list closed, empty
    // and on a new generation.
    ++m_generation;
    m_rows.clear();
    m_open = false;
    // Values always travel bound; only the parameters the text names are bound.
    QVariantMap binds;
    // E.g. with params "apto" and "data" and SQL naming only ":apto", only apto is bound; \b also
    // keeps ":apto" from matching ":apto2".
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

// An empty key field forgets any held choice, so the first row becomes current.
void GridQuery::open() { reopen(QString()); }

void GridQuery::close()
{
    // Already closed and empty: nothing changes, so no reset or signal is sent.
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

void GridQuery::holdChoice(const QString &keyField, const QStringList &identity)
{
    m_key = keyField;
    // The key field also becomes m_key, so refresh() reopens by it; the current row is captured at
    // once.
    m_choiceFields = QStringList{keyField} + identity;
    m_choice.reset();
    choose(m_current);
}

QVariantList GridQuery::choiceOf(int row) const
{
    QVariantList l;
    for (const QString &f : m_choiceFields)
        l << value(row, f);
    return l;
}

void GridQuery::choose(int row)
{
    // An out-of-range row, including -1, leaves the previous choice held, which is what
    // choiceLost() relies on.
    if (!m_choiceFields.isEmpty() && row >= 0 && row < m_rows.size())
        m_choice = choiceOf(row);
}

void GridQuery::reopen(const QString &keyField)
{
    const bool segura = !m_choiceFields.isEmpty();
    // An opening afresh forgets the choice; a refresh looks for it again.
    if (segura && keyField.isEmpty())
        m_choice.reset();
    // Read before fetch(), which clears the rows that value() reads from.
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
    if (segura && m_choice) {
        // The same row, or none: the choice never passes to another row.
        m_current = -1;
        for (int i = 0; i < m_rows.size(); ++i)
            if (choiceOf(i) == *m_choice) {
                m_current = i;
                break;
            }
    } else if (key.isValid() && !key.isNull()) {
        const QString k = key.toString();
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].value(keyField).toString() == k) {
                m_current = i;
                break;
            }
    }
    // With -1, choose() does nothing, so a lost choice stays held and reported.
    choose(m_current);
    endResetModel();
    emit currentChanged();
}

void GridQuery::setCurrent(int row)
{
    // Reselecting the current row emits nothing.
    if (row < 0 || row >= m_rows.size() || row == m_current)
        return;
    m_current = row;
    choose(row);
    emit currentChanged();
}

bool GridQuery::locate(const QString &field, const QVariant &v)
{
    // Compared as text, like reopen(); when the match is already current, true is returned without
    // a signal.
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
    // The parameter is taken from the master at once, before any of its moves.
    setParam(paramName, master->value(masterField));
    connect(master, &GridQuery::currentChanged, this, [this] {
        // While a fixed value is set, the master's moves are ignored.
        if (m_fixo)
            return;
        setParam(m_masterParam, m_master->value(m_masterField));
        // A closed detail stays closed; an open one reopens, keeping its row by m_key.
        if (m_open)
            reopen(m_key);
    });
}

void GridQuery::fixaParametro(const std::optional<QVariant> &valor)
{
    m_fixo = valor;
    // setMaster() must have run first, since nullopt reads the master's current row. Close and
    // open forget the held choice.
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
    // NULL shows as an empty cell, before any display function or format.
    if (v.isNull())
        return {};
    if (c.display)
        return c.display(v.toString());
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
        // Other doubles use pt-BR with 15 significant digits, e.g. 2.5 shows as "2,5".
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
        // With no cellColor, an invalid value leaves the grid's colour.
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
