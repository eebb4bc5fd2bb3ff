#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace operacao {

// A registered guest at the desk: who arrives at the gate, with the offer, the
// preferred room and the recent visits, and the binding of a guest to a room.
// Writes on the caller's unit of work; nothing here commits.
class VinculoHospede {
public:
    explicit VinculoHospede(const QSqlDatabase &db) : m_db(db) {}

    struct Cliente {
        int idhospede = 0;
        QString nome, oferta, quartopreferencial;
    };
    // nullopt when no guest has that id.
    std::optional<Cliente> cliente(int idhospede) const;

    // Where each count of visits begins. The previous month ends where the
    // current one begins, so its last day counts in full.
    struct Periodos {
        QDateTime semana;      // excluded: a visit exactly 7 days ago is not counted
        QDateTime mesPassado;  // included
        QDateTime mesCorrente; // included
    };
    static Periodos periodos(const QDateTime &agora);

    struct Visitas {
        int semana = 0;
        int mesPassado = 0;
        int mesCorrente = 0;
    };
    Visitas visitas(int idhospede, const QDateTime &agora) const;

    // The room a guest is bound to, as the operator chose it: still in
    // `situacao`, and for an occupied room still the stay that entered at `entrada`.
    struct Alvo {
        int codigo = 0;
        QString situacao;
        QDateTime entrada;
    };
    // Writes the guest into the room; `tipohosp` (the guest's fixed discount as
    // text) only when given. False, and nothing written, when the room is no
    // longer as chosen.
    bool vincula(const Alvo &alvo, int idhospede, const QString &nome,
                 const std::optional<QString> &tipohosp = std::nullopt);

private:
    QSqlDatabase m_db;
};

} // namespace operacao
