#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// A read-only query that grids show, with a current row as the windows' data
// sets have: handlers read the selected room from it, and reopening it keeps the
// current row on the same key so the operator's choice stays where it was.
class GridQuery : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString caption;
        QString field;
        // A date pattern ("dd/mm/yyyy hh:nn") for dates, "R$" for money, "0.00" for two decimals.
        QString format = {};
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        bool bold = false;
        int width = 0; // pixels while the grid is empty; 0 shares the grid by content
        // The text shown for a value, when not the value's own text.
        std::function<QString(const QString &)> display = {};
    };

    explicit GridQuery(const QString &name, QObject *parent = nullptr);

    void setConnection(const QSqlDatabase &db) { m_db = db; }
    QSqlDatabase connection() const { return m_db; }
    void setSql(const QString &sql) { m_sql = sql; }
    QString sql() const { return m_sql; }
    void setParam(const QString &name, const QVariant &value) { m_params[name] = value; }
    QVariant param(const QString &name) const { return m_params.value(name); }

    void setColumns(const QList<Column> &columns);
    const QList<Column> &columns() const { return m_columns; }

    // Runs the query; the first row becomes current. Throws DbError (the query is then closed).
    void open();
    void close();
    bool isOpen() const { return m_open; }
    // Close and open again, moving to the row whose `keyField` holds the value it
    // had before (the first row when that row is gone).
    void reopen(const QString &keyField);
    // The field reopen() keeps the current row by.
    void setKeyField(const QString &field) { m_key = field; }
    QString keyField() const { return m_key; }
    void refresh() { reopen(m_key); }

    // For a list the operator acts on (the rooms): the current row is the
    // operator's choice, held by `keyField` together with the `identity` fields
    // (the stay). A reopen keeps it only on the row with the same key and the same
    // identity; when that row is gone or holds another identity, no row is current
    // (-1) rather than another row, until a row is chosen again (setCurrent,
    // locate) or the list is opened afresh (open).
    void holdChoice(const QString &keyField, const QStringList &identity);
    // The list, read, no longer holds the held choice, and nothing was chosen since
    // (a list a failed read left closed has lost nothing).
    bool choiceLost() const { return m_open && m_choice.has_value() && m_current < 0; }

    // Moves on each time the rows are read again or dropped: a list whose
    // generation is the one seen before still holds the rows it held then.
    int generation() const { return m_generation; }

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // -1 when empty.
    int current() const { return m_current; }
    void setCurrent(int row);
    // Moves to the first row whose `field` equals `value`; false (and no move) when none does.
    bool locate(const QString &field, const QVariant &value);
    // A field of the current row; invalid when there is none.
    QVariant value(const QString &field) const { return value(m_current, field); }
    QVariant value(int row, const QString &field) const;
    QSqlRecord record(int row) const { return m_rows.value(row); }

    // A detail query follows the current row of `master`: when that moves or
    // reopens, `paramName` takes the master's `masterField` and this query reopens.
    void setMaster(GridQuery *master, const QString &masterField, const QString &paramName);
    // Holds the detail on a fixed parameter value instead of the master's row
    // (the counter sale's lines); nullopt follows the master again. Reopens.
    void fixaParametro(const std::optional<QVariant> &valor);

    // Text colour of a cell; an invalid QVariant leaves the grid's own colour.
    std::function<QVariant(const QSqlRecord &, const Column &)> cellColor;

    // The windows' tag of the query.
    int tag = 0;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The text a cell shows.
    QString text(int row, int column) const;

signals:
    // The current row moved, or the query opened, closed or reopened.
    void currentChanged();

private:
    void fetch();
    // The key and identity values of a row, as the held choice compares them.
    QVariantList choiceOf(int row) const;
    void choose(int row);
    QSqlDatabase m_db;
    QString m_sql;
    QMap<QString, QVariant> m_params;
    QList<Column> m_columns;
    QList<QSqlRecord> m_rows;
    QString m_key;
    bool m_open = false;
    int m_current = -1;
    int m_generation = 0;
    GridQuery *m_master = nullptr;
    QString m_masterField;
    QString m_masterParam;
    std::optional<QVariant> m_fixo;
    QStringList m_choiceFields;
    std::optional<QVariantList> m_choice;
};

// The front desk names it in its own namespace.
namespace operacao {
using ::GridQuery;
} // namespace operacao
