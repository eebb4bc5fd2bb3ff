/*
 * Reads the printer's settings from the INI files of the Windows directory, maps the COM name to a
 * device, and drains the queue. Each poll reconnects when needed, first deletes the keys owed from
 * an earlier batch, then fetches the queue, opens the port and, row by row, sends the line,
 * records its key in m_printed and deletes it at once. The server and the port each keep their
 * last state in an optional string, so stderr gets one line per change.
 */
#include "ticketprinter.h"
#include "dbcredentials.h"
#include "inifile.h"
#include "paths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariantMap>
#include <cstdio>

namespace impressora {

// For example porta 3 gives "COM3".
QString PrinterSettings::portName() const { return QStringLiteral("COM%1").arg(porta); }

PrinterSettings readSettings(const QString &windowsDir)
{
    PrinterSettings s;
    const IniFile banco(QDir(windowsDir).filePath("DUZAD32.INI"));
    s.db.database = banco.readString("BANCO", "DATABASE", "motel");
    s.db.host = banco.readString("BANCO", "HOSTNAME", "localhost");
    readDbCredentials(banco, s.db, true, QStringLiteral("root"));
    // The server's default port unless the station names another.
    s.db.port = banco.readInteger("BANCO", "PORTA", 3306);
    const IniFile config(QDir(windowsDir).filePath("IMPRESSORA.INI"));
    // Without an entry the port is COM1.
    s.porta = config.readInteger("CONFIG", "PORTA", 1);
    return s;
}

QString serialDevice(const QString &portName, const QString &windowsDir)
{
    const QString entry = Paths::findNoCase(windowsDir, portName);
    const QFileInfo fi(entry);
    // exists() follows the link, so a dangling one fails there; isSymLink keeps it, and the open
    // fails instead of the tickets going to a ttyS device.
    if (fi.exists() || fi.isSymLink())
        return entry;
    bool ok = false;
    // "COM3" gives n = 3 and /dev/ttyS2; "COM0" or "COMX" gets the Windows-directory path back,
    // which does not exist, so the open fails.
    const int n = portName.mid(3).toInt(&ok);
    if (portName.startsWith("COM", Qt::CaseInsensitive) && ok && n >= 1)
        return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    return entry;
}

namespace {

void say(const QString &line)
{
    std::fprintf(stderr, "impressora: %s\n", qPrintable(line));
    std::fflush(stderr);
}

// Keys per delete statement, well under the server's placeholder limit.
constexpr int deleteChunk = 500;

} // namespace

TicketPrinter::TicketPrinter(const Db::Settings &db, const QString &portName, const QString &windowsDir,
                             QObject *parent)
    : QObject(parent),
      m_connection(QStringLiteral("impressora_%1").arg(quintptr(this), 0, 16)),
      m_portName(portName),
      m_device(serialDevice(portName, windowsDir))
{
    m_db = Db::prepare(m_connection, db, Db::Mode::Autocommit);
    ComPort1.setBaudRate(QSerialPort::Baud9600);
    ComPort1.setDataBits(QSerialPort::Data8);
    ComPort1.setParity(QSerialPort::NoParity);
    ComPort1.setStopBits(QSerialPort::OneStop);
    ComPort1.setFlowControl(QSerialPort::NoFlowControl);
}

TicketPrinter::~TicketPrinter()
{
    if (ComPort1.isOpen())
        ComPort1.close();
    m_db.close();
    // The handle is emptied first so no copy of this connection is still held when removeDatabase
    // drops it.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

void TicketPrinter::connectDb()
{
    try {
        Db::open(m_db, Db::Mode::Autocommit);
        // With "ok" already stored, the first successful poll prints nothing; a stored error
        // number means the poll prints only a different failure.
        m_serverState = QStringLiteral("ok");
    } catch (const DbError &e) {
        // The caller reports this one; the poll speaks only when it changes.
        m_serverState = QString::number(e.number());
        throw;
    }
}

bool TicketPrinter::isConnected() const { return m_db.isOpen(); }

TicketPrinter::Outcome TicketPrinter::poll()
{
    QList<Row> rows;
    bool refused = false;
    try {
        if (!m_db.isOpen())
            Db::open(m_db, Db::Mode::Autocommit);
        // Owed deletes go before the fetch so the rows already printed leave the queue before
        // anything else is sent.
        if (!m_printed.isEmpty()) {
            try {
                deleteRows(m_printed);
                m_printed.clear();
            } catch (const DbError &e) {
                // A lost connection goes to the outer catch and the poll ends with NoServer; any
                // other refusal keeps the keys owed and lets the poll go on.
                if (e.isConnectionError())
                    throw;
                // Refused, not lost: the rest of the queue goes on without them.
                dbFailed(e);
                refused = true;
            }
        }
        rows = fetch();
    } catch (const DbError &e) {
        dbFailed(e);
        return Outcome::NoServer;
    }
    // After a refused delete the server state keeps its error instead of going back to "ok".
    if (!refused)
        setState(m_serverState, "ok", "conectado ao servidor de banco de dados");
    if (rows.isEmpty())
        return Outcome::Empty;

    // The port is opened only when there are rows to send.
    if (!openPort())
        return Outcome::PortFailed;
    bool written = true;
    bool deleted = true;
    for (const Row &row : std::as_const(rows)) {
        if (!send(row)) {
            written = false;
            break;
        }
        // The key is recorded before the delete, so when the delete throws it stays owed and the
        // next poll deletes it before sending.
        m_printed << row.contador;
        emit lineSent(row.contador);
        try {
            deleteRows({row.contador});
            m_printed.removeOne(row.contador);
        } catch (const DbError &e) {
            // Sending on would print lines whose rows stay queued.
            dbFailed(e);
            deleted = false;
            break;
        }
    }
    // Read before close and clearError, which would leave no error text for the message.
    const QString portError = ComPort1.errorString();
    ComPort1.close();
    ComPort1.clearError();
    // written stays true when the loop stopped on a failed delete, so the port state speaks only
    // of writing.
    if (written)
        setState(m_portState, "ok", QStringLiteral("porta %1 disponível").arg(m_portName));
    else
        setState(m_portState, "write", QStringLiteral("falha ao enviar para a porta %1 (%2): %3")
                            .arg(m_portName, ComPort1.portName(), portError));

    // A failed delete wins over the write result.
    if (!deleted)
        return Outcome::DeleteFailed;
    return written ? Outcome::Printed : Outcome::WriteFailed;
}

QList<TicketPrinter::Row> TicketPrinter::fetch()
{
    QList<Row> rows;
    QSqlQuery q = Db::exec(m_db, "select contador, texto from impressao order by contador");
    while (q.next()) {
        const int contador = q.value(0).toInt();
        if (!m_printed.contains(contador)) // printed already, its delete still owed
            rows << Row{contador, q.value(1).toString().toLatin1() + "\n\r"};
    }
    return rows;
}

bool TicketPrinter::openPort()
{
    const QString device = devicePath();
    ComPort1.setPortName(device);
    if (!ComPort1.open(QIODevice::ReadWrite)) {
        setState(m_portState, "open", QStringLiteral("porta %1 (%2) indisponível: %3").arg(m_portName, device, ComPort1.errorString()));
        ComPort1.clearError();
        return false;
    }
    // Held off as the printer expects; a pty has no modem lines, which is no fault.
    ComPort1.setDataTerminalReady(false);
    ComPort1.setRequestToSend(false);
    ComPort1.clearError();
    return true;
}

bool TicketPrinter::send(const Row &row)
{
    if (ComPort1.write(row.bytes) != row.bytes.size())
        return false;
    // The deadline covers the whole row, not each wait: with 5000 ms, a first wait of 3000 ms
    // leaves 2000 ms for the rest.
    const QDeadlineTimer deadline(m_writeTimeout);
    while (ComPort1.bytesToWrite() > 0) {
        const int left = int(deadline.remainingTime());
        if (left <= 0 || !ComPort1.waitForBytesWritten(left))
            return false;
    }
    // Also catches an error the port reported while the bytes were leaving.
    return ComPort1.error() == QSerialPort::NoError;
}

void TicketPrinter::deleteRows(const QList<int> &keys)
{
    // 1200 keys run as three statements of 500, 500 and 200, the placeholders :k0 upward starting
    // again in each; keys already gone delete nothing, so sending the whole owed list again does
    // no harm.
    for (qsizetype start = 0; start < keys.size(); start += deleteChunk) {
        const QList<int> chunk = keys.mid(start, deleteChunk);
        QStringList marks;
        QVariantMap binds;
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            const QString mark = QStringLiteral(":k%1").arg(i);
            marks << mark;
            binds.insert(mark, chunk[i]);
        }
        Db::exec(m_db, "delete from impressao where contador in (" + marks.join(", ") + ")", binds);
    }
}

void TicketPrinter::dbFailed(const DbError &e)
{
    if (e.isConnectionError()) {
        // A dropped connection is not reused; the next poll opens a new one.
        m_db.close();
        setState(m_serverState, QString::number(e.number()), QStringLiteral("sem conexão com o servidor de banco de dados (%1): %2")
                                       .arg(e.number()).arg(e.text()));
    } else {
        setState(m_serverState, QString::number(e.number()),
                 QStringLiteral("erro do banco de dados (%1): %2").arg(e.number()).arg(e.text()));
    }
}

void TicketPrinter::setState(std::optional<QString> &slot, const QString &state, const QString &line)
{
    if (slot == state)
        return;
    // Only the very first "ok" of a slot is quiet: the port opening fine on the first batch prints
    // nothing, while coming back from "open" to "ok" prints a line.
    const bool quiet = !slot && state == QLatin1String("ok");
    slot = state;
    if (!quiet)
        say(line);
}

} // namespace impressora
