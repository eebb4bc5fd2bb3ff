/*
 * Implements the door board twice and keeps one board for the whole process. The simulated board
 * stores the door string and a clock offset in a text file; every call rereads the file through
 * read() and saves through write(), so outside edits show up on the next call. Its clock is the
 * station clock plus that offset: AcertaDatahora stores the difference and LeDataHora adds it
 * back. The library board resolves its four functions once, in its constructor, and each call goes
 * ahead only if its function was found. Doors::board() builds the board on first use unless
 * setBoard installed one.
 */
#include "doorboard.h"
#include "clock.h"
#include "paths.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

QString DoorBoard::clockText(const QDateTime &t)
{
    // The digit after the twelve clock digits counts from Sunday: Qt gives Sunday 7, so 7 % 7 + 1
    // = 1, and Saturday gives 6 % 7 + 1 = 7.
    return t.toString(QStringLiteral("ddMMyyHHmmss")) + QString::number(t.date().dayOfWeek() % 7 + 1);
}

// ---------------------------------------------------------------- simulated

SimulatedDoorBoard::SimulatedDoorBoard(const QString &file) : m_file(file) {}

QString SimulatedDoorBoard::defaultFile() { return Paths::findNoCase(Paths::stationFolder(), "placa.txt"); }

// Fails only when the file cannot be opened. An empty file gives an empty door string, and a file
// without a "relogio=" line leaves the offset as it came in s, which is 0 for a new State.
bool SimulatedDoorBoard::read(State &s) const
{
    QFile f(m_file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromLatin1(f.readAll()).split('\n');
    s.doors = lines.value(0).trimmed();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        // The match ignores case, and mid(8) skips the eight characters of "relogio=". When
        // several such lines exist the last one wins, and text that is not a number reads as 0.
        if (line.startsWith(QLatin1String("relogio="), Qt::CaseInsensitive))
            s.offset = line.mid(8).trimmed().toLongLong();
    }
    return true;
}

bool SimulatedDoorBoard::write(const State &s) const
{
    // Written whole and renamed into place, so a reader never sees half a file.
    QSaveFile f(m_file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Always writes exactly these two lines, so any other line a person added to the file is lost
    // on the next write.
    f.write(s.doors.toLatin1() + "\nrelogio=" + QByteArray::number(s.offset) + "\n");
    return f.commit();
}

// The arguments are ignored. An existing file is left alone, so doors and clock edited by hand
// survive a restart.
void SimulatedDoorBoard::Prepara(int, int, int)
{
    if (QFileInfo::exists(m_file))
        return;
    State s;
    s.doors = QString(sensors, QLatin1Char('A'));
    // Position 24 counts from 1, so it is index 23.
    s.doors[lineCheck - 1] = QLatin1Char('F');
    write(s);
}

QString SimulatedDoorBoard::LePortas()
{
    State s;
    // An unreadable file gives the empty string that stands for a board that does not answer.
    return read(s) ? s.doors : QString();
}

QString SimulatedDoorBoard::LeDataHora()
{
    State s;
    if (!read(s))
        return {};
    // This dd/MM/yyyy text is not the ddMMyyHHmmss form that AcertaDatahora takes.
    return Clock::get().now().addSecs(s.offset).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

void SimulatedDoorBoard::AcertaDatahora(const QString &dataHora)
{
    // A text the board cannot read leaves its clock as it was.
    if (dataHora.size() < 12)
        return;
    // Only the first twelve characters are parsed; the weekday digit that clockText appends is
    // ignored.
    const QDateTime t = QDateTime::fromString(dataHora.left(12), QStringLiteral("ddMMyyHHmmss"));
    if (!t.isValid())
        return;
    // Qt reads a two-digit year into 1900–1999, so 100 years are added to place it in 2000–2099.
    const QDateTime board(t.date().addYears(t.date().year() < 2000 ? 100 : 0), t.time());
    State s;
    // A missing file is first created with the default doors and then read again, so setting the
    // clock also works before Prepara has been called.
    if (!read(s)) {
        Prepara(0, 0, 0);
        if (!read(s))
            return;
    }
    // A board set 90 seconds ahead of the station stores 90, and LeDataHora then shows now + 90 s.
    s.offset = Clock::get().now().secsTo(board);
    write(s);
}

void SimulatedDoorBoard::setDoors(const QString &doors)
{
    State s;
    // If the file cannot be read the offset stays 0, so the clock is kept only when the file
    // already exists.
    read(s);
    s.doors = doors;
    write(s);
}

// ---------------------------------------------------------------- library

LibraryDoorBoard::LibraryDoorBoard(const QString &path) : m_lib(path)
{
    m_loaded = m_lib.load();
    if (!m_loaded) {
        m_error = m_lib.errorString();
    } else {
        m_prepara = reinterpret_cast<void (*)(int, int, int)>(m_lib.resolve("Prepara"));
        m_lePortas = reinterpret_cast<const char *(*)()>(m_lib.resolve("LePortas"));
        m_leDataHora = reinterpret_cast<const char *(*)()>(m_lib.resolve("LeDataHora"));
        m_acerta = reinterpret_cast<void (*)(const char *)>(m_lib.resolve("AcertaDatahora"));
        // A missing function only records an error; the functions that were found are still called
        // and the others stay null.
        if (!m_prepara || !m_lePortas || !m_leDataHora || !m_acerta)
            m_error = QStringLiteral("%1: a board function is missing").arg(path);
    }
    if (!m_error.isEmpty())
        std::fprintf(stderr, "door board: %s\n", qPrintable(m_error));
}

void LibraryDoorBoard::Prepara(int a, int b, int c)
{
    if (m_prepara)
        m_prepara(a, b, c);
}

QString LibraryDoorBoard::LePortas()
{
    const char *s = m_lePortas ? m_lePortas() : nullptr;
    // The text is copied into a QString at once; a missing function or a null answer gives the
    // empty string.
    return s ? QString::fromLatin1(s) : QString();
}

QString LibraryDoorBoard::LeDataHora()
{
    const char *s = m_leDataHora ? m_leDataHora() : nullptr;
    return s ? QString::fromLatin1(s) : QString();
}

void LibraryDoorBoard::AcertaDatahora(const QString &dataHora)
{
    // The temporary QByteArray lives until the end of this statement, so the pointer stays valid
    // for the whole call.
    if (m_acerta)
        m_acerta(dataHora.toLatin1().constData());
}

// ---------------------------------------------------------------- station board

namespace Doors {
namespace {
std::unique_ptr<DoorBoard> &current()
{
    static std::unique_ptr<DoorBoard> b;
    return b;
}
} // namespace

std::unique_ptr<DoorBoard> create()
{
    // Any non-empty value is taken as the library path; when the library or a function is missing,
    // only an error printed to stderr shows it.
    const QString lib = qEnvironmentVariable("MOTEL_DOORBOARD");
    if (!lib.isEmpty())
        return std::make_unique<LibraryDoorBoard>(lib);
    return std::make_unique<SimulatedDoorBoard>(SimulatedDoorBoard::defaultFile());
}

DoorBoard &board()
{
    // Also runs after setBoard(nullptr), so the next call builds the station's board again.
    if (!current())
        current() = create();
    return *current();
}

// The previous board is destroyed here, so a reference taken from board() before this call must
// not be used afterwards.
void setBoard(std::unique_ptr<DoorBoard> board) { current() = std::move(board); }
} // namespace Doors
