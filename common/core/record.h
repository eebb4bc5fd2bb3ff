#pragma once
#include "recusa.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>

// A value the record cannot take (a typed text that is no number or no date) or
// an operation in the wrong state: refused with the error box.
class RecordError : public Recusada {
public:
    explicit RecordError(const QString &text) : Recusada(Recusa::Erro, text) {}
    QString text() const { return texto(); }
};

// An editable dataset over one table: holds the rows selected by one parameter
// (usually a single row found by its key) and writes one row at a time back.
// Inserts leave out the columns nobody set, so the schema's defaults apply; an
// update writes only the columns that changed (and, when the window declared
// them, only those it shows); the key of a new row comes from the insert itself
// and the row is read back from the server after every save.
class Record : public QObject {
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };
    enum Kind { Integer, Float, Text, Date, DateTime, Time, Blob };

    struct Column {
        QString name;           // as the schema spells it
        Kind kind = Text;
        int width = 0;          // characters a text may hold (0: no limit)
        bool nullable = true;
        bool hasDefault = false; // a default other than NULL
        bool autoIncrement = false;
        bool lookup = false;    // read-only value from another table
        bool single = false;    // FLOAT: about seven significant digits
    };

    using Hook = std::function<void(Record &)>;
    using Check = std::function<std::optional<Recusa>(const Record &)>; // a refusal stops the save
    using AfterPost = std::function<void(Record &, bool inserted)>;

    struct Lookup {
        QString alias;          // name of the value in the record
        QString expression;     // SQL over the table's own columns
        Kind kind = Text;
    };

    struct Definition {
        QString name;           // the dataset's name, used in the audit log ("tbHospede")
        QString table;
        QStringList key;        // identifies a row for update and delete
        QString parameter;      // the column the selection compares; empty: every row
        QVariant parameterValue; // the parameter before anyone sets it (NULL selects nothing)
        QStringList writable;   // empty: every column but an auto-increment one
        QList<Lookup> lookups;
        QHash<QString, int> widths; // narrower than the column
        QStringList money;      // shown as "0,00", kept to the centavo and to the largest amount
        QHash<QString, QString> masks; // input masks of the edits (Qt syntax)
        Hook onNewRecord;       // a new row was created, before afterInsert
        Hook afterInsert;
        Check beforePost;
        AfterPost afterPost;    // inside the save, before the row is read back
    };

    struct Snapshot {
        State state = Inactive;
        QList<QVariantList> rows;
        int current = -1;
        QVariantList buffer;
        QSet<int> modified;
        QVariant parameter;
    };

    Record(const Definition &def, QSqlDatabase db, QObject *parent = nullptr);

    // A FLOAT column's value (selected through Db::dinheiro) kept to the seven
    // significant digits the column holds: 12345.669921875 gives 12345.67.
    static double singleValue(double d);

    const Definition &definition() const { return m_def; }
    QString name() const { return m_def.name; }
    QString table() const { return m_def.table; }
    QSqlDatabase database() const { return m_db; }

    // Columns of the table (from the server's catalogue) followed by the lookups.
    const QList<Column> &columns() const;
    // nullptr for a name the record does not have (compared without case).
    const Column *column(const QString &name) const;
    int width(const QString &name) const;
    bool isMoney(const QString &name) const;

    // Selects the rows whose parameter column equals `parameter`. Throws DbError.
    void open(const QVariant &parameter);
    // The same selection again (the current parameter).
    void open();
    void close();
    QVariant parameter() const { return m_parameter; }

    State state() const { return m_state; }
    bool isActive() const { return m_state != Inactive; }
    bool isBrowsing() const { return m_state == Browse; }
    bool isEditing() const { return m_state == Edit || m_state == Insert; }

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int row);
    void first() { setCurrentIndex(0); }
    void next() { setCurrentIndex(m_current + 1); }
    void prior() { setCurrentIndex(m_current - 1); }

    // The value of the current row (or the row being edited); NULL without one.
    QVariant value(const QString &name) const;
    QVariant value(int index) const;
    bool isNull(const QString &name) const { return value(name).isNull(); }
    // The value as shown in an edit: "0,00" for money, "dd/mm/yyyy" for dates.
    QString text(const QString &name) const;
    QString text(int index) const;

    // Only while editing. Texts are cut to the column's width.
    void setValue(const QString &name, const QVariant &value);
    // A typed text converted to the column's type: empty gives NULL; a text that
    // is not a number, date or time throws RecordError.
    void setText(const QString &name, const QString &text);
    bool isModified(const QString &name) const;
    QStringList modifiedColumns() const;

    // Columns an update may write (the window writes back only what it shows);
    // empty: every writable column.
    void setUpdateColumns(const QStringList &names) { m_updateColumns = names; }
    QStringList updateColumns() const { return m_updateColumns; }

    // A new row with every column NULL; runs onNewRecord and afterInsert. A rule
    // that throws cancels the insert and the exception goes on.
    void insert();
    void edit();
    void cancel();
    // Writes the row being edited. The state changes only once every statement
    // succeeded. Throws Recusada when beforePost refuses it (nothing written, the
    // record stays in edit), DbError / RecordError (an update that finds its row
    // no more). Does not commit.
    void post();
    // Deletes the current row by its key. Throws DbError, or RecordError when no
    // row was deleted. Does not commit.
    void remove();
    // The refusal of a save or deletion whose row another station changed or deleted
    // since it was read: the caller's unit is rolled back with it.
    static QString alteradoPorOutraEstacao();

    Snapshot snapshot() const;
    void restore(const Snapshot &s);
    // Whether the save that left `saved` (the snapshot after post(), before the unit's
    // COMMIT) stands on the server: a row whose key its own insert drew is found by that
    // key; any other row holds the values saved in the columns a save writes. Throws DbError.
    bool stands(const Snapshot &saved, bool inserted) const;

signals:
    void stateChanged();
    // Another row, new values or a new state: everything shown may be stale.
    void dataChanged();
    void fieldChanged(const QString &name);

private:
    void loadColumns() const;
    int indexOf(const QString &name) const;
    int requireIndex(const QString &name) const;
    QString selectList() const;
    QVariantList readRow(const class QSqlQuery &q) const;
    QVariant normalize(int index, const QVariant &v) const;
    bool writable(int index) const;
    QList<QVariantList> select(const QString &where, const QVariantMap &binds) const;
    QVariant insertRow();
    void updateRow();
    QVariantMap keyBinds(const QVariantList &row, QString &where) const;
    void setState(State s);

    Definition m_def;
    QSqlDatabase m_db;
    mutable QList<Column> m_columns;
    mutable int m_tableColumns = 0;
    mutable bool m_loaded = false;
    QVariant m_parameter;
    State m_state = Inactive;
    QList<QVariantList> m_rows;
    int m_current = -1;
    QVariantList m_buffer;
    QSet<int> m_modified;
    QStringList m_updateColumns;
};
