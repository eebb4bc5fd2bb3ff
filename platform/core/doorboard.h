#pragma once
#include <QDateTime>
#include <QLibrary>
#include <QString>
#include <memory>

// The door-sensor and clock board. The door string has one character per
// sensor, position 1 first: "A" open, "F" closed.
class DoorBoard {
public:
    virtual ~DoorBoard() = default;
    // Starts talking to the board; the arguments are passed on as given.
    virtual void Prepara(int a, int b, int c) = 0;
    // The door string; empty when the board does not answer.
    virtual QString LePortas() = 0;
    // The board clock in the board's own format.
    virtual QString LeDataHora() = 0;
    // Sets the board clock from "ddmmyyhhnnss" followed by the weekday digit (1 Sunday).
    virtual void AcertaDatahora(const QString &dataHora) = 0;

    // The text that AcertaDatahora takes for `t`.
    static QString clockText(const QDateTime &t);
};

// The board of this build: a text file of the station folder that a person or a
// test edits. Its first line is the door string; the line "relogio=N" keeps the
// board clock as N seconds ahead of the station clock. Preparing the board
// creates a missing file with 48 sensors, every door open and the line-check
// input (position 24) closed, as a board with its wiring intact reads.
class SimulatedDoorBoard : public DoorBoard {
public:
    explicit SimulatedDoorBoard(const QString &file);

    // placa.txt of the station folder.
    static QString defaultFile();
    static constexpr int sensors = 48;
    static constexpr int lineCheck = 24;

    QString fileName() const { return m_file; }

    void Prepara(int a, int b, int c) override;
    QString LePortas() override;
    QString LeDataHora() override;
    void AcertaDatahora(const QString &dataHora) override;

    // Writes the door string, keeping the clock (tests and demonstrations).
    void setDoors(const QString &doors);

private:
    struct State {
        QString doors;
        qint64 offset = 0;
    };
    bool read(State &s) const;
    bool write(const State &s) const;
    QString m_file;
};

// A board reached through a shared library that exports, with C linkage:
//   void Prepara(int, int, int);
//   const char *LePortas(void);
//   const char *LeDataHora(void);
//   void AcertaDatahora(const char *);
// A library or a function that cannot be found leaves that call empty: a missing
// board never stops a program.
class LibraryDoorBoard : public DoorBoard {
public:
    explicit LibraryDoorBoard(const QString &path);

    bool isLoaded() const { return m_loaded; }
    QString errorString() const { return m_error; }

    void Prepara(int a, int b, int c) override;
    QString LePortas() override;
    QString LeDataHora() override;
    void AcertaDatahora(const QString &dataHora) override;

private:
    QLibrary m_lib;
    bool m_loaded = false;
    QString m_error;
    void (*m_prepara)(int, int, int) = nullptr;
    const char *(*m_lePortas)() = nullptr;
    const char *(*m_leDataHora)() = nullptr;
    void (*m_acerta)(const char *) = nullptr;
};

namespace Doors {
// The station's board: the library named by $MOTEL_DOORBOARD when set, else the
// simulated board of the station folder. Made on first use.
DoorBoard &board();
// Tests install their own; nullptr goes back to the station's board.
void setBoard(std::unique_ptr<DoorBoard> board);
std::unique_ptr<DoorBoard> create();
} // namespace Doors
