/*
 * Keeps the rows of one table selected by a parameter column and edits them one at a time. The
 * column list is read lazily from information_schema and cached for every Record on the same
 * connection, database and table. Each row is a QVariantList in catalogue order followed by the
 * lookup values, and each value is normalized to its column kind. Reads use the current row; edits
 * use a buffer copy plus a set of modified indexes. open() fills the rows, edit() or insert() fill
 * the buffer, setValue()/setText() change it, and post() or cancel() end it; post() writes, reads
 * the row back by key and restores a snapshot on any failure.
 */
#include "record.h"

#include "modulodados.h"
#include "database.h"
#include "formats.h"

#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace {

// The catalogue is read once per table and connection.
QHash<QString, QList<Record::Column>> &columnCache()
{
    // Shared by every Record in the process and keyed in loadColumns by connection, database and
    // table. Nothing in this file removes an entry, so once a table's catalogue has been read it
    // is not queried again for that key.
    static QHash<QString, QList<Record::Column>> cache;
    return cache;
}

// Maps the lowercased DATA_TYPE to a Kind. Any name not listed, such as varchar, char, enum or
// json, falls through to Text; DECIMAL, FLOAT and DOUBLE all become Float.
Record::Kind kindOf(const QString &dataType)
{
    static const QSet<QString> integers = {"int", "integer", "tinyint", "smallint", "mediumint", "bigint", "year", "bit"};
    static const QSet<QString> floats = {"float", "double", "decimal", "real"};
    static const QSet<QString> blobs = {"blob", "tinyblob", "mediumblob", "longblob", "binary", "varbinary"};
    const QString t = dataType.toLower();
    if (integers.contains(t)) return Record::Integer;
    if (floats.contains(t)) return Record::Float;
    if (blobs.contains(t)) return Record::Blob;
    if (t == "date") return Record::Date;
    if (t == "datetime" || t == "timestamp") return Record::DateTime;
    if (t == "time") return Record::Time;
    return Record::Text;
}

// setText treats a date or time text without any digit as NULL, so the separators an empty input
// mask leaves clear the field instead of failing to parse.
bool hasDigit(const QString &s)
{
    for (QChar c : s)
        if (c.isDigit())
            return true;
    return false;
}

QString q(const QString &name) { return Db::quoteIdentifier(name); }

} // namespace

// Touches no database: the catalogue is read on first use of the columns, and the parameter is the
// definition's parameterValue until open(parameter) replaces it.
Record::Record(const Definition &def, QSqlDatabase db, QObject *parent)
    : QObject(parent), m_def(def), m_db(db), m_parameter(def.parameterValue)
{
    setObjectName(def.name);
}

QString Record::alteradoPorOutraEstacao()
{
    return QStringLiteral("O registro foi alterado ou excluído por outra estação. Localize-o novamente.");
}

// Rounds by printing seven significant digits and parsing the text back; zero, infinities and NaN
// are returned untouched.
double Record::singleValue(double d)
{
    if (d == 0 || !std::isfinite(d))
        return d;
    return QString::number(d, 'g', 7).toDouble();
}

void Record::loadColumns() const
{
    // The catalogue and lookups are merged into m_columns once per Record. m_loaded is set only at
    // the end, so after a thrown error the next call tries again.
    if (m_loaded)
        return;
    // The newline separators keep connection "a" with database "bc" apart from connection "ab"
    // with database "c".
    const QString cacheKey = m_db.connectionName() + '\n' + m_db.databaseName() + '\n' + m_def.table;
    auto it = columnCache().constFind(cacheKey);
    QList<Column> cols;
    if (it != columnCache().constEnd()) {
        cols = *it;
    } else {
        // Rows come in ORDINAL_POSITION order, the order selectList emits and readRow stores, so a
        // column's index here is its index in every row. The LEFT JOIN leaves MAXLEN NULL for
        // columns without a character set.
        QSqlQuery r = Db::exec(m_db,
            "SELECT c.COLUMN_NAME, c.DATA_TYPE, c.CHARACTER_MAXIMUM_LENGTH, c.CHARACTER_OCTET_LENGTH, cs.MAXLEN, "
            "c.IS_NULLABLE, c.COLUMN_DEFAULT, c.EXTRA "
            "FROM information_schema.COLUMNS c "
            "LEFT JOIN information_schema.CHARACTER_SETS cs ON cs.CHARACTER_SET_NAME = c.CHARACTER_SET_NAME "
            "WHERE c.TABLE_SCHEMA = DATABASE() AND c.TABLE_NAME = :t ORDER BY c.ORDINAL_POSITION",
            {{"t", m_def.table}});
        while (r.next()) {
            Column c;
            c.name = r.value(0).toString();
            const QString type = r.value(1).toString().toLower();
            c.kind = kindOf(type);
            c.single = type == "float";
            if (c.kind == Text) {
                // TEXT columns are limited in bytes, not characters.
                const bool longText = type.endsWith("text");
                // MAXLEN is the most bytes one character of the column's set takes; NULL or zero
                // reads as 1, so the division cannot fail. A TEXT of 65535 octets in a four-byte
                // set gets width 65535 / 4 = 16383, while other text kinds take
                // CHARACTER_MAXIMUM_LENGTH directly.
                const int maxLen = qMax(1, r.value(4).toInt());
                c.width = longText ? int(r.value(3).toLongLong() / maxLen) : r.value(2).toInt();
            }
            c.nullable = r.value(5).toString() == "YES";
            const QVariant def = r.value(6);
            // A default the catalogue reports as the text NULL, in any case, counts as no default,
            // so updateRow writes NULL rather than DEFAULT into such a column.
            c.hasDefault = !def.isNull() && def.toString().compare("NULL", Qt::CaseInsensitive) != 0;
            c.autoIncrement = r.value(7).toString().contains("auto_increment", Qt::CaseInsensitive);
            cols << c;
        }
        // No column means no such table in the current schema. The error is thrown before the
        // cache insert, so an empty list is never cached.
        if (cols.isEmpty())
            throw RecordError(QStringLiteral("Tabela '%1' não encontrada").arg(m_def.table));
        columnCache().insert(cacheKey, cols);
    }
    // Only catalogue columns count here. The lookups appended below sit at indexes from
    // m_tableColumns on, which keeps them out of the table part of the SELECT and out of every
    // write.
    m_tableColumns = int(cols.size());
    for (Column &c : cols) {
        // Definition widths go onto this copy after caching, so the cache keeps the schema's
        // widths. Because the lookup uses the lowercased name, only lowercase keys in widths take
        // effect.
        auto w = m_def.widths.constFind(c.name.toLower());
        if (w != m_def.widths.constEnd())
            c.width = *w;
    }
    for (const Lookup &l : m_def.lookups) {
        Column c;
        c.name = l.alias;
        c.kind = l.kind;
        c.lookup = true;
        cols << c;
    }
    m_columns = cols;
    m_loaded = true;
}

const QList<Record::Column> &Record::columns() const
{
    loadColumns();
    return m_columns;
}

// A linear, case-insensitive scan that returns the first match, so a lookup alias spelled like a
// table column is never reached by name.
int Record::indexOf(const QString &name) const
{
    loadColumns();
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Record::requireIndex(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw RecordError(QStringLiteral("%1: Campo '%2' não encontrado").arg(m_def.name, name));
    return i;
}

const Record::Column *Record::column(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &m_columns[i];
}

int Record::width(const QString &name) const
{
    const Column *c = column(name);
    return c ? c->width : 0;
}

bool Record::isMoney(const QString &name) const
{
    return m_def.money.contains(name, Qt::CaseInsensitive);
}

// Lookups are never writable. A non-empty writable list in the definition replaces the
// auto-increment rule, so a listed auto-increment column counts as writable here; insertRow still
// skips it with its own test.
bool Record::writable(int index) const
{
    if (index >= m_tableColumns)
        return false;
    const Column &c = m_columns[index];
    if (!m_def.writable.isEmpty())
        return m_def.writable.contains(c.name, Qt::CaseInsensitive);
    return !c.autoIncrement;
}

QString Record::selectList() const
{
    loadColumns();
    QStringList parts;
    for (int i = 0; i < m_tableColumns; ++i) {
        const QString column = q(m_def.table) + '.' + q(m_columns[i].name);
        // Raw FLOAT values reach the client with six significant digits.
        parts << (m_columns[i].single ? Db::dinheiro(column, q(m_columns[i].name)) : column);
    }
    for (const Lookup &l : m_def.lookups)
        parts << '(' + l.expression + ") AS " + q(l.alias);
    return parts.join(", ");
}

// Brings a value from the server or from setValue to one representation per kind, so equal values
// compare equal. NULL or invalid gives a null QVariant and integers become qlonglong. Single
// FLOATs are rounded to seven digits and money to two decimals. Texts are cut to the column width,
// and unparsable dates or times become NULL.
QVariant Record::normalize(int index, const QVariant &v) const
{
    if (v.isNull() || !v.isValid())
        return {};
    const Column &c = m_columns[index];
    switch (c.kind) {
    case Integer:
        return QVariant::fromValue(v.toLongLong());
    case Float: {
        double d = v.toDouble();
        if (c.single)
            d = singleValue(d);
        if (isMoney(c.name))
            d = Formats::arredonda(d, 2);
        return d;
    }
    case Text:
        return c.width > 0 ? cortaTexto(v.toString(), c.width) : v.toString();
    case Date: {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case DateTime: {
        const QDateTime t = v.toDateTime();
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case Time: {
        const QTime t = v.toTime();
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case Blob:
        return v.toByteArray();
    }
    return v;
}

QVariantList Record::readRow(const QSqlQuery &query) const
{
    QVariantList row;
    // Values are taken by position, so the query must list m_columns in order, as selectList does.
    for (int i = 0; i < m_columns.size(); ++i)
        row << normalize(i, query.value(i));
    return row;
}

QList<QVariantList> Record::select(const QString &where, const QVariantMap &binds) const
{
    // The where text is appended as given, so it must start with a space, as open() and keyBinds
    // build it. Ordering by the key columns gives a stable row order; without a key no ORDER BY is
    // added.
    QString sql = "SELECT " + selectList() + " FROM " + q(m_def.table) + where;
    if (!m_def.key.isEmpty()) {
        QStringList order;
        for (const QString &k : m_def.key)
            order << q(m_def.table) + '.' + q(k);
        sql += " ORDER BY " + order.join(", ");
    }
    QSqlQuery r = Db::exec(m_db, sql, binds);
    QList<QVariantList> rows;
    while (r.next())
        rows << readRow(r);
    return rows;
}

void Record::open(const QVariant &parameter)
{
    m_parameter = parameter;
    open();
}

void Record::open()
{
    QList<QVariantList> rows;
    // Without a parameter column every row is read. With one, a NULL parameter selects nothing,
    // because = against NULL is never true in SQL.
    if (m_def.parameter.isEmpty())
        rows = select({}, {});
    else
        rows = select(" WHERE " + q(m_def.table) + '.' + q(m_def.parameter) + " = :p", {{"p", m_parameter}});
    // Reopening drops any edit in progress without running a hook and moves to the first row, or
    // to -1 when nothing was found.
    m_rows = rows;
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_buffer.clear();
    m_modified.clear();
    setState(Browse);
    emit dataChanged();
}

void Record::close()
{
    m_rows.clear();
    m_current = -1;
    m_buffer.clear();
    m_modified.clear();
    setState(Inactive);
    emit dataChanged();
}

void Record::setCurrentIndex(int row)
{
    // Ignored while editing, so the buffer always belongs to m_current. The row is clamped, so
    // next() on the last row and prior() on the first leave it in place and emit nothing.
    if (isEditing() || m_rows.isEmpty())
        return;
    row = qBound(0, row, int(m_rows.size()) - 1);
    if (row == m_current)
        return;
    m_current = row;
    emit dataChanged();
}

QVariant Record::value(int index) const
{
    // While editing every read comes from the buffer, so hooks and the window see values set but
    // not yet posted; an index past the row gives a null QVariant.
    if (isEditing())
        return m_buffer.value(index);
    if (m_current < 0)
        return {};
    return m_rows[m_current].value(index);
}

QVariant Record::value(const QString &name) const { return value(requireIndex(name)); }

QString Record::text(int index) const
{
    const QVariant v = value(index);
    if (v.isNull())
        return {};
    const Column &c = m_columns[index];
    switch (c.kind) {
    case Integer:
        return QString::number(v.toLongLong());
    case Float:
        if (isMoney(c.name))
            return Formats::numero(v.toDouble());
        // Non-money floats print with the fewest digits that give the value back, without group
        // separators in the C locale, and a comma for the point: 1234.5 gives "1234,5".
        return QLocale::c().toString(v.toDouble(), 'f', QLocale::FloatingPointShortest).replace('.', ',');
    case Date:
        return Formats::data(v.toDate());
    case DateTime:
        return Formats::dataHora(v.toDateTime());
    case Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case Blob:
        return {};
    case Text:
        break;
    }
    return v.toString();
}

QString Record::text(const QString &name) const { return text(requireIndex(name)); }

void Record::setValue(const QString &name, const QVariant &value)
{
    const int i = requireIndex(name);
    if (!isEditing())
        throw RecordError(QStringLiteral("%1: o registro não está em edição").arg(m_def.name));
    if (m_columns[i].lookup)
        throw RecordError(QStringLiteral("%1: o campo '%2' não pode ser alterado").arg(m_def.name, name));
    const QVariant v = normalize(i, value);
    const QVariant old = m_buffer[i];
    // The comparison runs after normalization. A value that normalizes to what the buffer holds,
    // such as a text cut back to its current content or NULL over NULL, is not marked modified and
    // emits no fieldChanged.
    if (v.isNull() == old.isNull() && (v.isNull() || v == old))
        return;
    m_buffer[i] = v;
    m_modified.insert(i);
    emit fieldChanged(m_columns[i].name);
}

void Record::setText(const QString &name, const QString &text)
{
    const int i = requireIndex(name);
    const Column &c = m_columns[i];
    // Texts are stored untrimmed; every other kind is parsed from the trimmed text, so " 12 "
    // reads as 12.
    const QString t = text.trimmed();
    switch (c.kind) {
    case Text:
        setValue(name, text);
        return;
    case Integer: {
        if (t.isEmpty())
            return setValue(name, {});
        const std::optional<int> n = Formats::paraInteiro(t);
        if (!n)
            throw RecordError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
        return setValue(name, *n);
    }
    case Float: {
        if (t.isEmpty())
            return setValue(name, {});
        const std::optional<double> d = Formats::paraNumero(t);
        if (!d)
            throw RecordError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(text));
        // The money limit is checked before the value reaches the buffer, so an amount over it
        // leaves the field unchanged.
        if (isMoney(c.name) && !Dinheiro::limitado(*d))
            throw RecordError(Formats::valorAcimaDoLimite());
        return setValue(name, *d);
    }
    case Date:
    case DateTime: {
        if (!hasDigit(t))
            return setValue(name, {});
        const QDateTime d = Formats::paraDataHora(t);
        if (!d.isValid())
            throw RecordError(c.kind == Date ? QStringLiteral("'%1' não é uma data válida").arg(text)
                                             : QStringLiteral("'%1' não é uma data e hora válida").arg(text));
        // A Date column keeps only the date part of what paraDataHora parsed; a DateTime keeps it
        // whole.
        return c.kind == Date ? setValue(name, d.date()) : setValue(name, d);
    }
    case Time: {
        if (!hasDigit(t))
            return setValue(name, {});
        // Seconds are tried first, then hours and minutes: "7:30" gives 07:30:00 and "7:30:15"
        // gives 07:30:15.
        QTime h = QTime::fromString(t, QStringLiteral("H:mm:ss"));
        if (!h.isValid())
            h = QTime::fromString(t, QStringLiteral("H:mm"));
        if (!h.isValid())
            throw RecordError(QStringLiteral("'%1' não é uma hora válida").arg(text));
        return setValue(name, h);
    }
    case Blob:
        throw RecordError(QStringLiteral("%1: o campo '%2' não aceita texto").arg(m_def.name, name));
    }
}

bool Record::isModified(const QString &name) const
{
    const int i = indexOf(name);
    return i >= 0 && isEditing() && m_modified.contains(i);
}

QStringList Record::modifiedColumns() const
{
    QStringList out;
    if (!isEditing())
        return out;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_modified.contains(i))
            out << m_columns[i].name;
    return out;
}

void Record::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged();
}

void Record::insert()
{
    // Columns are loaded first so the buffer gets one NULL slot per table column and lookup. The
    // snapshot lets a throwing onNewRecord or afterInsert put back the previous state, rows and
    // buffer. Values those hooks set count as modified, since the state is already Insert.
    loadColumns();
    if (isEditing())
        return;
    const Snapshot before = snapshot();
    m_buffer = QVariantList(m_columns.size());
    m_modified.clear();
    setState(Insert);
    emit dataChanged();
    try {
        if (m_def.onNewRecord)
            m_def.onNewRecord(*this);
        if (m_def.afterInsert)
            m_def.afterInsert(*this);
    } catch (...) {
        restore(before);
        throw;
    }
}

void Record::edit()
{
    // Only from Browse with a current row; otherwise nothing happens and no signal is sent. The
    // buffer starts as a copy of the row, so unchanged columns keep their read values.
    if (m_state != Browse || m_current < 0)
        return;
    m_buffer = m_rows[m_current];
    m_modified.clear();
    setState(Edit);
    emit dataChanged();
}

void Record::cancel()
{
    if (!isEditing())
        return;
    m_buffer.clear();
    m_modified.clear();
    setState(Browse);
    emit dataChanged();
}

// Builds the WHERE that finds a row by the definition's key, using the null-safe <=> so a NULL key
// part still matches. A key of id and seq gives " WHERE id <=> :k0 AND seq <=> :k1" with quoted
// names. The k prefix keeps these binds apart from updateRow's v binds when the two are merged.
QVariantMap Record::keyBinds(const QVariantList &row, QString &where) const
{
    QVariantMap binds;
    QStringList parts;
    for (int k = 0; k < m_def.key.size(); ++k) {
        const int i = requireIndex(m_def.key[k]);
        const QString p = QStringLiteral("k%1").arg(k);
        parts << q(m_columns[i].name) + " <=> :" + p;
        binds.insert(p, row.value(i));
    }
    if (parts.isEmpty())
        throw RecordError(QStringLiteral("%1: sem chave").arg(m_def.name));
    where = " WHERE " + parts.join(" AND ");
    return binds;
}

// Leaves out lookups, non-writable and auto-increment columns, and every NULL in the buffer; with
// nothing set the statement is INSERT INTO t () VALUES (). The result is the driver's
// lastInsertId.
QVariant Record::insertRow()
{
    QStringList names, values;
    QVariantMap binds;
    for (int i = 0; i < m_tableColumns; ++i) {
        // Unset columns stay out of the statement so the schema's defaults apply.
        if (!writable(i) || m_columns[i].autoIncrement || m_buffer[i].isNull())
            continue;
        const QString p = QStringLiteral("v%1").arg(i);
        names << q(m_columns[i].name);
        values << ':' + p;
        binds.insert(p, m_buffer[i]);
    }
    const QString sql = "INSERT INTO " + q(m_def.table) + " (" + names.join(", ") + ") VALUES (" +
                        values.join(", ") + ")";
    QSqlQuery r = Db::exec(m_db, sql, binds);
    return r.lastInsertId();
}

// Writes only modified, writable columns, narrowed to m_updateColumns when that list is set; a
// NULL into a column with a non-NULL default writes DEFAULT. The row is found by the stored row's
// key, not the buffer's, so an edited key column still reaches the old row. With nothing to write
// no statement runs.
void Record::updateRow()
{
    QStringList sets;
    QVariantMap binds;
    for (int i = 0; i < m_tableColumns; ++i) {
        if (!writable(i) || !m_modified.contains(i))
            continue;
        if (!m_updateColumns.isEmpty() && !m_updateColumns.contains(m_columns[i].name, Qt::CaseInsensitive))
            continue;
        if (m_buffer[i].isNull() && m_columns[i].hasDefault) {
            sets << q(m_columns[i].name) + " = DEFAULT";
            continue;
        }
        const QString p = QStringLiteral("v%1").arg(i);
        sets << q(m_columns[i].name) + " = :" + p;
        binds.insert(p, m_buffer[i]);
    }
    if (sets.isEmpty())
        return;
    QString where;
    const QVariantMap chave = keyBinds(m_rows[m_current], where);
    binds.insert(chave);
    const QSqlQuery r = Db::exec(m_db, "UPDATE " + q(m_def.table) + " SET " + sets.join(", ") + where, binds);
    // The server counts changed rows: a row found but already holding these values is no conflict.
    if (r.numRowsAffected() == 0 &&
        Db::exec(m_db, "SELECT 1 FROM " + q(m_def.table) + where + " LIMIT 1", chave).next() == false)
        throw RecordError(alteradoPorOutraEstacao());
}

// Order matters. The money limit and beforePost refuse before the snapshot and before anything is
// written; then the row is written, afterPost runs, and the row is read back by key. Any exception
// after the snapshot restores the edit state and buffer and propagates.
void Record::post()
{
    if (!isEditing())
        return;
    // An amount worked out by the window gets the same limit as a typed one.
    for (const int i : std::as_const(m_modified))
        if (isMoney(m_columns[i].name) && !m_buffer[i].isNull() && !Dinheiro::limitado(m_buffer[i].toDouble()))
            throw RecordError(Formats::valorAcimaDoLimite());
    if (m_def.beforePost)
        if (const std::optional<Recusa> recusa = m_def.beforePost(*this))
            throw Recusada(*recusa);
    const Snapshot before = snapshot();
    try {
        const bool inserting = m_state == Insert;
        if (inserting) {
            const QVariant id = insertRow();
            // The drawn id goes into every auto-increment column of the buffer, so keyBinds below
            // finds the new row by it.
            for (int i = 0; i < m_tableColumns; ++i)
                if (m_columns[i].autoIncrement && id.isValid())
                    m_buffer[i] = normalize(i, id);
        } else {
            updateRow();
        }
        if (m_def.afterPost)
            m_def.afterPost(*this, inserting);
        QString where;
        // The key comes from the buffer, so an update that changed a key column reads the row back
        // under its new key.
        const QVariantMap binds = keyBinds(m_buffer, where);
        const QList<QVariantList> found = select(where, binds);
        if (inserting) {
            // An insert the read-back cannot find still shows the buffer, whereas an update that
            // finds nothing throws.
            m_rows << (found.isEmpty() ? m_buffer : found.first());
            m_current = int(m_rows.size()) - 1;
            // The parameter follows the new row: inserting a row whose parameter column holds 7
            // makes a later open() read the rows with 7.
            if (!m_def.parameter.isEmpty())
                m_parameter = m_rows[m_current].value(requireIndex(m_def.parameter));
        } else {
            if (found.isEmpty())
                throw RecordError(alteradoPorOutraEstacao());
            m_rows[m_current] = found.first();
        }
        m_buffer.clear();
        m_modified.clear();
        setState(Browse);
        emit dataChanged();
    } catch (...) {
        restore(before);
        throw;
    }
}

void Record::remove()
{
    if (m_state != Browse || m_current < 0)
        return;
    QString where;
    const QVariantMap binds = keyBinds(m_rows[m_current], where);
    // No row deleted: another station changed or deleted it since it was read, and
    // whatever the unit deleted along with it must go back.
    if (Db::exec(m_db, "DELETE FROM " + q(m_def.table) + where, binds).numRowsAffected() < 1)
        throw RecordError(alteradoPorOutraEstacao());
    // The current index stays on the row that followed, or moves to the new last one: deleting
    // index 2 of three rows leaves 1, and deleting the only row leaves -1.
    m_rows.removeAt(m_current);
    if (m_current >= m_rows.size())
        m_current = int(m_rows.size()) - 1;
    emit dataChanged();
}

// Copies only in-memory state; restore() puts it back and always emits dataChanged, and neither
// touches the server.
Record::Snapshot Record::snapshot() const
{
    return {m_state, m_rows, m_current, m_buffer, m_modified, m_parameter};
}

void Record::restore(const Snapshot &s)
{
    m_rows = s.rows;
    m_current = s.current;
    m_buffer = s.buffer;
    m_modified = s.modified;
    m_parameter = s.parameter;
    setState(s.state);
    emit dataChanged();
}

// Reads the saved current row again by its key, and a missing row fails. An insert whose key has
// an auto-increment column stands once its row is found. Otherwise every column the save could
// write must match, NULL matching only NULL.
bool Record::stands(const Snapshot &saved, bool inserted) const
{
    if (saved.current < 0 || saved.current >= saved.rows.size())
        return false;
    const QVariantList &row = saved.rows[saved.current];
    QString where;
    const QVariantMap binds = keyBinds(row, where);
    const QList<QVariantList> found = select(where, binds);
    if (found.isEmpty())
        return false;
    // A key drawn by the insert is never drawn again: the row is that insert's.
    if (inserted)
        for (const QString &k : m_def.key)
            if (m_columns[requireIndex(k)].autoIncrement)
                return true;
    for (int i = 0; i < m_tableColumns; ++i) {
        // An insert may have written any writable column; an update only those in m_updateColumns
        // when that list is set.
        const bool escrita = writable(i) && (inserted || m_updateColumns.isEmpty() ||
                                             m_updateColumns.contains(m_columns[i].name, Qt::CaseInsensitive));
        if (!escrita)
            continue;
        const QVariant &a = found.first().value(i), &b = row.value(i);
        if (a.isNull() != b.isNull() || (!a.isNull() && a != b))
            return false;
    }
    return true;
}
