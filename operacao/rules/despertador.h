#pragma once
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace operacao {

struct Quarto;

// A room's two wake-up calls: `chamar`/`descricaochamar` and `chamar1`/`descricaochamar1`.
enum class Chamada { Primeira, Segunda };

// A call found due by the alarm pass.
struct ChamadaDevida {
    int codigo = 0;
    QString numero;
    QString chamar;    // as stored, "yyyy/mm/dd hh:mm"
    QString descricao;
    QDateTime hora;    // read from `chamar`
};

// A call raised here whose answer is still to be written: `chamar` is what it gets.
struct RespostaDevida {
    Chamada c;
    ChamadaDevida d;
    QString chamar;
};

// The wake-up calls as they are stored in `aptos`, booked and raised. Stored
// forms: "yyyy/mm/dd hh:mm" (due then), "*" before a call already raised,
// "* Não chamar"; on a free room, waiting for its stay, "&" before a time,
// "&$hh:mm" (hours after the check-in) and "& Não chamar". Nothing here commits.
class Despertador {
public:
    explicit Despertador(const QSqlDatabase &db) : m_db(db) {}

    enum Escolha { Hora, AposHoras, NaoDespertar };

    // "yyyy/mm/dd hh:mm".
    static QString forma(const QDateTime &t);
    // The time of a stored call; nullopt when the text is not one.
    static std::optional<QDateTime> hora(const QString &chamar);
    // A call as the room lists show it: its time "dd/mm hh:nn", after the
    // "*" or "&" it carries; any other text as it stands.
    static QString curto(const QString &chamar);
    // The time that "Após X horas:" books: `horas` after the entry of an occupied
    // room, two hours from now on a free room, less the lead time `tempo`.
    static QDateTime aposHoras(bool preAgendamento, const QDateTime &entrada, const QDateTime &agora, int horas,
                               const QString &tempo);
    // The text stored for the dialog's choice; `horas` is the item chosen ("02:00").
    static QString texto(Escolha escolha, const QDateTime &hora, const QString &horas, bool preAgendamento);

    // Books a call on a room that is still occupied by the same stay; false when it is not.
    bool marcaOcupado(const Quarto &q, Chamada c, const QString &chamar, const QString &descricao);
    // Books the preset of a room that is still free; false when it is not.
    bool marcaLivre(const Quarto &q, const QString &chamar, const QString &descricao);

    // The calls of column `c` due at `agora`, in the rooms' order. Raised, refused
    // and preset calls are passed over; a time that cannot be read is logged and passed over.
    QList<ChamadaDevida> devidas(Chamada c, const QDateTime &agora);
    // Marks the call raised, only while it still reads as when it was found: true
    // when this station took it, false when another station (or a change) came first.
    bool reivindica(Chamada c, const ChamadaDevida &d);
    // "Chamar daqui 5 minutos": the call's text five minutes after the later of the
    // call's time and `agora`, for devolve.
    static QString adiada(const ChamadaDevida &d, const QDateTime &agora);
    // Gives a call raised here the text `chamar`: its new time, or its own time so
    // that it rings again. False when the call no longer reads as raised here.
    bool devolve(Chamada c, const ChamadaDevida &d, const QString &chamar);

private:
    QSqlDatabase m_db;
};

} // namespace operacao
