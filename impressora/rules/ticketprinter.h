#pragma once
#include "database.h"

#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace impressora {

// DUZAD32.INI [BANCO] and IMPRESSORA.INI [CONFIG] from the Windows directory.
struct PrinterSettings {
    Db::Settings db;
    int porta = 1;
    // "COM" + PORTA.
    QString portName() const;
};
// Throws CredentialsError for an empty USER.
PrinterSettings readSettings(const QString &windowsDir);

// Where the port "COMn" is here: the entry COMn of the Windows directory when
// there is one (a symlink to the device, even a dangling one: an unplugged
// adapter must not send the tickets elsewhere), else /dev/ttyS(n-1).
QString serialDevice(const QString &portName, const QString &windowsDir);

// Drains the print queue `impressao` to the serial printer: every queued line in
// `contador` order as its bytes (Latin-1, one byte per character), then LF, CR.
// The port is open only while a batch is sent; its device is chosen once, when
// the printer is made, so a vanished device keeps the rows instead of sending
// them elsewhere. Each row is deleted by key as soon as its line went out, so a
// row that another station commits late, or adds during a batch, is neither lost
// nor printed twice. A key whose delete failed is kept and deleted before
// anything else is sent: a server that dies during a batch stops it, and the
// lines that went out are not sent again.
class TicketPrinter : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Empty,         // nothing queued; the port was not touched
        Printed,       // every queued line sent and deleted
        NoServer,      // no connection, or a query failed: nothing sent
        PortFailed,    // the port could not be opened: nothing sent
        WriteFailed,   // the port failed during the batch: the lines sent before were deleted
        DeleteFailed,  // a line went out but its row was not deleted: the batch stopped there
                       // and the row is deleted before the next batch, not sent again
    };
    Q_ENUM(Outcome)

    TicketPrinter(const Db::Settings &db, const QString &portName, const QString &windowsDir,
                  QObject *parent = nullptr);
    ~TicketPrinter() override;

    // Opens the connection; throws DbError.
    void connectDb();
    bool isConnected() const;

    // One poll of the queue. Never throws; failures go to stderr once when the
    // state of the server or of the port changes.
    Outcome poll();

    QString portName() const { return m_portName; }
    // The device of the port, as found when the printer was made.
    QString devicePath() const { return m_device; }
    // Rows whose line went out and whose delete has not succeeded yet.
    QList<int> printedNotDeleted() const { return m_printed; }
    // Milliseconds a line may take to leave the port before the batch stops.
    void setWriteTimeout(int ms) { m_writeTimeout = ms; }

signals:
    // A line went out whole (the row is deleted at the end of the batch).
    void lineSent(int contador);

private:
    struct Row {
        int contador;
        QByteArray bytes;
    };

    QList<Row> fetch();
    bool openPort();
    bool send(const Row &row);
    // Throws DbError.
    void deleteRows(const QList<int> &keys);
    void dbFailed(const DbError &e);
    // One line on stderr when a state ("ok" or what failed) changes; the first
    // "ok" is not worth a line.
    static void setState(std::optional<QString> &slot, const QString &state, const QString &line);

    QString m_connection;
    QSqlDatabase m_db;
    QString m_portName;
    QString m_device;
    QList<int> m_printed;
    QSerialPort ComPort1;
    int m_writeTimeout = 5000;
    std::optional<QString> m_serverState;
    std::optional<QString> m_portState;
};

} // namespace impressora
