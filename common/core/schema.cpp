/*
 * Builds and maintains the suite's MySQL database from SQL scripts kept as Qt resources under
 * :/sql/. splitStatements cuts a script into statements, and runScript executes them one at a
 * time, binding only the named values each statement uses. createTables and insertDefaults feed it
 * the creation and default scripts. upgrade reads information_schema and alters only what is still
 * old. createDatabase ties these together: it creates the database over a separate server
 * connection, fills it through `db`, and on any failure drops it again before throwing
 * CreationError.
 */
#include "schema.h"
#include "password.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <functional>
#include <optional>

namespace Schema {

// Walks the script once, copying into `cur` everything except comments and the delimiter. Quoted
// text is copied whole, so a separator or comment sign inside quotes never cuts a statement.
// Example: "DELIMITER $$\nCREATE PROCEDURE p() BEGIN SELECT 1; END$$\nDELIMITER ;\n" yields one
// statement ending at END, with its inner ";" kept, and ";" is the separator again afterwards.
QStringList splitStatements(const QString &script)
{
    QStringList out;
    QString delimiter = ";";
    QString cur;
    const int n = script.size();
    int i = 0;
    // A DELIMITER command is recognised only at the start of a line, after spaces or tabs; this
    // starts true so the first line counts.
    bool lineStart = true;
    // Empty pieces are dropped, so consecutive separators or a trailing one add no statement.
    auto flush = [&] {
        const QString s = cur.trimmed();
        if (!s.isEmpty())
            out << s;
        cur.clear();
    };
    while (i < n) {
        if (lineStart) {
            int j = i;
            while (j < n && (script[j] == ' ' || script[j] == '\t')) ++j;
            if (script.mid(j, 10).compare("DELIMITER ", Qt::CaseInsensitive) == 0) {
                int e = script.indexOf('\n', j);
                if (e < 0) e = n;
                // The text before the DELIMITER line is closed as a statement, and the line is
                // consumed up to its newline without being copied. lineStart stays true, so a
                // DELIMITER on the very next line is seen too.
                flush();
                delimiter = script.mid(j + 10, e - j - 10).trimmed();
                i = e + 1;
                continue;
            }
        }
        const QChar c = script[i];
        lineStart = false;
        if (c == '\'' || c == '"' || c == '`') {
            int j = i + 1;
            while (j < n) {
                // Inside single or double quotes, a backslash skips the character after it. A
                // doubled quote character is an escaped quote, and the string goes on. An unclosed
                // quote runs to the end of the script.
                if (script[j] == '\\' && c != '`') { j += 2; continue; }
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            // j is at the closing quote, so both quotes are copied.
            cur += script.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == '-' && i + 1 < n && script[i + 1] == '-') {
            int e = script.indexOf('\n', i);
            if (e < 0) e = n;
            // The newline itself is kept and processed next, so it still marks the start of the
            // following line.
            i = e;
            continue;
        }
        if (c == '#') {
            int e = script.indexOf('\n', i);
            if (e < 0) e = n;
            i = e;
            continue;
        }
        if (c == '/' && i + 1 < n && script[i + 1] == '*') {
            int e = script.indexOf("*/", i + 2);
            // An unclosed block comment swallows the rest of the script.
            i = e < 0 ? n : e + 2;
            continue;
        }
        // The delimiter is compared as a whole string, so a multi-character one such as "$$" must
        // appear exactly; it is never copied into the statement.
        if (script.mid(i, delimiter.size()) == delimiter) {
            flush();
            i += delimiter.size();
            continue;
        }
        if (c == '\n')
            lineStart = true;
        cur += c;
        ++i;
    }
    // Text after the last delimiter still becomes a statement.
    flush();
    return out;
}

void runScript(const QSqlDatabase &db, const QString &script, const QVariantMap &binds,
               const std::function<void()> &afterStatement)
{
    // A bind name must start with a letter or underscore, so a time such as "10:30" inside a
    // statement is not taken for one.
    static const QRegularExpression param(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    for (const QString &stmt : splitStatements(script)) {
        // Each statement receives only the binds whose name appears in its own text; one that
        // names none runs without binds.
        QVariantMap used;
        for (auto it = param.globalMatch(stmt); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (binds.contains(name))
                used.insert(name, binds.value(name));
        }
        if (used.isEmpty())
            Db::exec(db, stmt);
        else
            Db::exec(db, stmt, used);
        // The callback runs after each statement has executed, so a progress count equals the
        // statements done.
        if (afterStatement)
            afterStatement();
    }
}

namespace {
QString resource(const QString &name)
{
    // A missing script throws std::runtime_error, which createDatabase turns into a CreationError
    // with number 0.
    QFile f(":/sql/" + name);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("missing resource " + name).toStdString());
    return QString::fromUtf8(f.readAll());
}

int columnLength(const QSqlDatabase &db, const char *table, const char *column)
{
    QVariant v = Db::scalar(db,
        "select character_maximum_length from information_schema.columns "
        "where table_schema = database() and table_name = :t and column_name = :c",
        {{"t", table}, {"c", column}});
    // An invalid result, such as no such table or column, gives -1, which upgrade reads as absent.
    return v.isValid() ? v.toInt() : -1;
}

QString columnType(const QSqlDatabase &db, const char *table, const char *column)
{
    // An unknown column gives an empty string, which upgrade uses to test for a missing column or
    // a missing table.
    return Db::scalar(db,
        "select data_type from information_schema.columns "
        "where table_schema = database() and table_name = :t and column_name = :c",
        {{"t", table}, {"c", column}}).toString();
}
} // namespace

QString creationScript() { return resource("create.sql"); }
QString defaultsScript() { return resource("defaults.sql"); }

void createTables(const QSqlDatabase &db, const std::function<void()> &afterTable)
{
    runScript(db, creationScript(), {}, afterTable);
}

void insertDefaults(const QSqlDatabase &db, const QString &initialPassword, const std::function<void()> &afterRow)
{
    runScript(db, defaultsScript(), {{"senha_inicial", Password::hash(initialPassword)}}, afterRow);
}

void upgrade(const QSqlDatabase &db)
{
    // Each step first checks the current layout and changes only what is still old, so a second
    // run finds nothing to do. A check on an absent table gives -1 or "" and skips the step.
    if (columnLength(db, "controle", "senha") >= 0 && columnLength(db, "controle", "senha") < 255)
        Db::exec(db, "ALTER TABLE controle MODIFY senha varchar(255) NOT NULL DEFAULT ''");
    // The mail password is kept sealed: a 100-character password takes up to 592.
    if (columnLength(db, "confmail", "mailsenha") >= 0 && columnLength(db, "confmail", "mailsenha") < 600)
        Db::exec(db, "ALTER TABLE confmail MODIFY mailsenha varchar(600)");
    for (const char *col : {"imagemdigital", "digital"}) {
        const QString t = columnType(db, "digital", col);
        // A column already mediumblob or longblob is left alone, so a longblob is never shrunk.
        if (!t.isEmpty() && t != "mediumblob" && t != "longblob")
            Db::exec(db, QStringLiteral("ALTER TABLE digital MODIFY `%1` mediumblob NOT NULL").arg(col));
    }
    // Prints of guests deleted before their prints went with them: a reader would
    // still recognise a guest who no longer exists.
    if (columnLength(db, "hospedes", "nome") >= 0 && !columnType(db, "digital", "idhospede").isEmpty())
        Db::exec(db, "DELETE FROM digital WHERE NOT EXISTS "
                     "(SELECT 1 FROM hospedes h WHERE h.idhospede = digital.idhospede)");
    // The length of hospedes.nome stands for the table existing; saldo is added only when it is
    // absent.
    if (columnLength(db, "hospedes", "nome") >= 0 && columnType(db, "hospedes", "saldo").isEmpty())
        Db::exec(db, "ALTER TABLE hospedes ADD COLUMN saldo double(10,2) NOT NULL DEFAULT '0'");
    if (columnLength(db, "aptos", "numero") >= 0 && columnType(db, "aptos", "versaorecibo").isEmpty())
        Db::exec(db, "ALTER TABLE aptos ADD COLUMN versaorecibo int(11)");
    // A door difference of 100 hours or more ("hhh:mm:ss", a stay left for days) must fit.
    for (const char *col : {"diferencaabre", "diferencafecha"}) {
        const int largura = columnLength(db, "logportas", col);
        if (largura >= 0 && largura < 16)
            Db::exec(db, QStringLiteral("ALTER TABLE logportas MODIFY `%1` char(16)").arg(col));
    }
    // The reports select these tables by period; without an index every report
    // would read the whole history. The sale lines' index holds what the product
    // sales report sums, so a month is read from the index alone.
    const char *const indices[][3] = {{"movsocon", "datahora_e", "(datahora_e)"},
                                      {"movest", "numero_datahora_e", "(numero, datahora_e)"},
                                      {"movest", "datahora_e", "(datahora_e, idproduto, quantidade, valortot, prato)"},
                                      {"tbdespesa", "datavencimento", "(datavencimento)"},
                                      {"logportas", "abreconta", "(abreconta, contador)"},
                                      {"logportas", "aberturaporta", "(aberturaporta, contador)"},
                                      {"logportas", "localacesso_aberturaporta", "(LOCALACESSO, aberturaporta)"},
                                      // A check-in deletes the room's old lines while a closing holds its own.
                                      {"consumo", "numero", "(numero)"},
                                      // A guest's visits are counted from the index alone, whatever the history.
                                      {"movaptos", "idhospede", "(idhospede, datahora_e)"}};
    // falta is 1 only when the table exists and has no index of that name. So a missing table gets
    // no index, and a present index is never added twice. Indexes are recognised by name alone.
    for (const auto &[tabela, nome, colunas] : indices) {
        const int falta = Db::scalar(db,
            "select count(*) from information_schema.tables t where t.table_schema = database() "
            "and t.table_name = :t and not exists (select 1 from information_schema.statistics s "
            "where s.table_schema = t.table_schema and s.table_name = t.table_name and s.index_name = :i)",
            {{"t", tabela}, {"i", nome}}).toInt();
        if (falta)
            Db::exec(db, QStringLiteral("ALTER TABLE %1 ADD INDEX %2 %3").arg(tabela, nome, colunas));
    }
    if (QFile::exists(":/sql/procedures.sql")) {
        // An older procedure stopped its day list at the server's recursion limit.
        const QVariant has = Db::scalar(db,
            "select count(*) from information_schema.routines where routine_schema = database() "
            "and routine_name = 'spSomasemana' and routine_definition like '%max_recursive_iterations%'");
        // When the stored spSomasemana lacks that text, or does not exist, the whole procedures
        // script runs.
        if (has.toInt() == 0)
            runScript(db, resource("procedures.sql"));
    }
}

QStringList missingTables(const QSqlDatabase &db)
{
    // The anchor holds because splitStatements has trimmed each statement and dropped its
    // comments.
    static const QRegularExpression table(QStringLiteral("^CREATE TABLE\\s+`?(\\w+)`?"),
                                          QRegularExpression::CaseInsensitiveOption);
    QSet<QString> present;
    // Names are compared in lower case on both sides; the result keeps the script's order and
    // spelling.
    QSqlQuery q = Db::exec(db, "select lower(table_name) from information_schema.tables where table_schema = database()");
    while (q.next())
        present.insert(q.value(0).toString());
    QStringList missing;
    for (const QString &stmt : splitStatements(creationScript())) {
        const QRegularExpressionMatch m = table.match(stmt);
        if (m.hasMatch() && !present.contains(m.captured(1).toLower()))
            missing << m.captured(1);
    }
    return missing;
}

namespace {
// A connection of its own to the server, outside any database, that creates the
// new database and can still drop it when the connection to the database fails.
class ServerConnection {
public:
    // The clone carries the host, port, user and password of `like` under its own connection name,
    // with no database. It can therefore create or drop the target while `db` is closed.
    ServerConnection(const QSqlDatabase &like, Db::Mode mode) : m_name(like.connectionName() + "_servidor")
    {
        QSqlDatabase s = QSqlDatabase::cloneDatabase(like, m_name);
        s.setDatabaseName(QString());
        try {
            Db::open(s, mode);
        } catch (...) {
            // The local handle is released before removeDatabase, since Qt keeps a connection that
            // a handle still uses; the original error then reaches the caller.
            s.close();
            s = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw;
        }
    }
    ~ServerConnection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // Passing `false` looks the connection up without reopening it.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

// The comment of a database whose creation has not come to its end.
const char *const creationMark = "motel: creation in progress";
} // namespace

void createDatabase(QSqlDatabase &db, Db::Mode mode, const QString &name, const QString &initialPassword,
                    const std::function<void(const QString &step)> &step, bool marked)
{
    const QString target = Db::quoteIdentifier(name);
    auto stepDone = [&](const char *done) {
        if (step)
            step(QString::fromLatin1(done));
    };
    db.close();
    // The server connection lives in an optional so the failure handler below can still reach it
    // after the creating block.
    std::optional<ServerConnection> server;
    try {
        server.emplace(db, mode);
        // The mark comes with the database itself: there is no moment when the
        // database is there without it.
        Db::exec(server->db(), "CREATE DATABASE " + target + " CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci" +
                                   (marked ? QStringLiteral(" COMMENT '%1'").arg(creationMark) : QString()));
    } catch (const DbError &e) {
        // Nothing was created yet, so this failure needs no drop and is reported with inDefaults
        // false.
        throw CreationError(e, false);
    }
    // This turns true just before the default rows, so a failure in insertDefaults, upgrade or the
    // commit is reported with inDefaults set.
    bool inDefaults = false;
    // Leave nothing half-built that a later confirmation could take for a database:
    // whatever failed, the database this call created goes again.
    auto discard = [&] {
        db.close(); // its open transaction would hold the drop back
        try {
            // An error from the drop is swallowed, so the caller sees the failure that caused it.
            // server is always engaged here, because a failed construction threw before this
            // point.
            Db::exec(server->db(), "DROP DATABASE IF EXISTS " + target);
        } catch (const DbError &) {
        }
    };
    try {
        db.setDatabaseName(name);
        Db::open(db, mode);
        stepDone("database");
        createTables(db, [&] { stepDone("table"); });
        stepDone("tables");
        // The explicit USE makes the new database current for the default rows, whatever the
        // creation script selected.
        Db::exec(db, "USE " + target);
        inDefaults = true;
        insertDefaults(db, initialPassword, [&] { stepDone("default"); });
        stepDone("defaults");
        upgrade(db);
        Db::commit(db);
    } catch (const DbError &e) {
        discard();
        throw CreationError(e, inDefaults);
    } catch (const std::exception &e) {
        discard();
        // Any other standard exception, such as a missing resource, becomes a CreationError with
        // number 0 and its message.
        throw CreationError(DbError(0, QString::fromLocal8Bit(e.what())), inDefaults);
    } catch (...) {
        discard();
        // Anything else is rethrown unchanged, after the drop.
        throw;
    }
}

bool isMarked(const QSqlDatabase &db)
{
    // True only when the schema comment equals the creation mark exactly.
    return Db::scalar(db, "select schema_comment from information_schema.schemata where schema_name = database()")
               .toString() == QLatin1String(creationMark);
}

void unmark(const QSqlDatabase &db)
{
    Db::exec(db, "ALTER DATABASE " + Db::quoteIdentifier(db.databaseName()) + " COMMENT ''");
}

} // namespace Schema
