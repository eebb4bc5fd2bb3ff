#pragma once
#include "estadia.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace operacao {

// Moving a running stay from an occupied room to a free one.
class Transferencia {
public:
    explicit Transferencia(const QSqlDatabase &db) : m_db(db) {}

    // The guest must first be seen leaving the old room and shut in the new one,
    // unless neither room follows its door.
    static bool precisaEsperar(const Quarto &antigo, const Quarto &novo)
    {
        return antigo.segueAPorta() || novo.segueAPorta();
    }

    // One room's check in the waiting window: the character its sensor must read
    // ("A" for the old room, "F" for the new), at its 1-based position.
    struct Verificacao {
        bool ativa = false; // the room follows its door
        int posicao = 0;
        QChar esperado;
        enum Estado { Pronto, Ok, Aguardando };
        // A position beyond the door string is not yet satisfied.
        Estado estado(const QString &portas) const;
    };
    static Verificacao verificacaoAntigo(const Quarto &antigo) { return {antigo.segueAPorta(), antigo.porta, QLatin1Char('A')}; }
    static Verificacao verificacaoNovo(const Quarto &novo) { return {novo.segueAPorta(), novo.porta, QLatin1Char('F')}; }

    // Moves the stay with its guest, advance, wake-up calls and consumption lines
    // to the new room and puts the old room to cleaning. A call booked on the new
    // room stays there instead, turned at `agora` into the call it books (as a
    // check-in does, `tempo` the lead time). Both rooms are checked again first:
    // the new one still free, the old one still holding the stay decided on;
    // otherwise the unit is rolled back and the refusal returned. Does not commit.
    std::optional<Recusa> transfere(const Quarto &antigo, const Quarto &novo, const QDateTime &agora,
                                    const QString &tempo);
    // The refusal when the rooms no longer are as the transfer was decided on.
    static std::optional<Recusa> recusa(bool antigoConfere, bool novoConfere);

private:
    QSqlDatabase m_db;
};

} // namespace operacao
