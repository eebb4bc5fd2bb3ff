#pragma once
#include "formats.h"
#include "recusa.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace operacao {

// A room as the stay commands decide on it, read fresh from the database.
struct Quarto {
    int codigo = 0;
    QString numero;
    QString situacao;
    int porta = 0;
    bool portaNula = false;
    int usarporta = 0;
    int permitelimpeza = -1;
    QDateTime datahora_e, datahora_s, iniciofaxina;
    // What the bill reads of the stay.
    QString descricao, classificacao, hospede, tipohosp, observacao;
    int idhospede = 0;
    Dinheiro adiantamento;
    bool existe() const { return codigo > 0; }
    bool segueAPorta() const { return usarporta == 0; }
};

// The steps of a stay that the door poll and the operator's commands share, and
// the operator's commands themselves. Every update names the room by `codigo`
// and re-checks the state it was decided on, so a station working on a row that
// another station changed meanwhile changes nothing. Everything, events included,
// is written on the connection given, the caller's unit of work; nothing here
// commits.
class Estadia {
public:
    explicit Estadia(const QSqlDatabase &db) : m_db(db) {}

    std::optional<Quarto> le(int codigo);
    // Locks the room's row to the end of the unit; true while the room is still
    // in `situacao` and, occupied, still holds the stay that began at `entrada`.
    // The server counts changed rows, so an update that writes what its row
    // already holds cannot tell this by itself.
    bool segura(int codigo, const QString &situacao, const QDateTime &entrada = {});

    // A wake-up preset of a free room as it reads once the stay has begun at
    // `entrada`; `tempo` is the lead time "hh:mm:ss". nullopt for a "&$" preset
    // without a valid "hh:mm".
    static std::optional<QString> convertePreset(const QString &valor, const QDateTime &entrada,
                                                 const QString &tempo);
    // "hh:mm:ss" (or "hh:mm") as seconds; nullopt when it is not a time.
    static std::optional<int> segundos(const QString &tempo);
    // The character of a 1-based position of a door string; empty beyond its end.
    static QString posicao(const QString &portas, int i);

    // Advances the receipt counter and gives the new number.
    int proximoRecibo();
    void apagaConsumo(int codigo);
    // Converts both presets of the room; a malformed one stays as it is and is reported.
    void convertePresets(int codigo, const QString &numero, const QDateTime &entrada, const QString &tempo);

    // What every new stay does once its room row changed: a new receipt number,
    // the last stay's consumption gone, the wake-up presets converted.
    void preparaEstadia(int codigo, const QString &numero, const QDateTime &entrada, const QString &tempo);

    // Check-in by hand: the room must still be free. False when it is not.
    bool abre(const Quarto &q, const QDateTime &agora, const QString &tempo, const QString &operador);

    // Checks of the operator's commands on the door (or key) and the time (`modulomesa` picks the key texts).
    static std::optional<Recusa> recusaEntrada(const Quarto &q, const QString &portas, bool modulomesa);
    static std::optional<Recusa> recusaCancelamento(const Quarto &q, const QDateTime &agora, int tempoCancelamento,
                                                    const QString &portas, bool modulomesa);
    static std::optional<Recusa> recusaLimpeza(const Quarto &q, const QDateTime &agora, int tempoCancelamento,
                                               const QString &portas, bool modulomesa);
    // The whole minutes a stay has run ("Tempo (n min) esgotado!" when over the limit).
    static std::optional<Recusa> recusaTempo(const Quarto &q, const QDateTime &agora, int tempoCancelamento,
                                             Recusa::Tipo tipo);

    // A command on a room that no longer holds the stay it was decided on.
    static Recusa recusaOutraHospedagem()
    {
        return {Recusa::Aviso, QStringLiteral("UH não está mais ocupado com esta hospedagem!")};
    }
    // A command on a free room that another station took meanwhile.
    static Recusa recusaNaoDesocupado() { return {Recusa::Aviso, QStringLiteral("UH não está mais desocupado!")}; }
    // A release from cleaning of a room another station released (or that went through another stay) meanwhile.
    static Recusa recusaNaoArrumando() { return {Recusa::Aviso, QStringLiteral("UH não está mais em arrumação!")}; }

    // Cancel: the room goes to cleaning with the exit time `agora`. False when
    // the stay is no longer the one decided on.
    bool cancela(const Quarto &q, const QDateTime &agora, const QString &operador);
    // "Limpeza do quarto": the occupied room is free at once.
    bool liberaOcupado(const Quarto &q, const QString &operador);
    // Release from cleaning, with the over-time event. False when the room no
    // longer holds the cleaning decided on (its exit time and its start).
    bool liberaArrumacao(const Quarto &q, const QDateTime &agora, int tempoArrumacao, const QString &operador);
    // Manual cleaning of a free room; the cleaning starts at `relogio`, the station's clock.
    bool iniciaFaxina(const Quarto &q, const QDateTime &relogio, const QString &operador);
    bool encerraFaxina(const Quarto &q, const QDateTime &relogio, const QString &operador);
    // Automatic end of cleaning: frees each room in cleaning whose cleaning has
    // run longer than `tempoFaxina`; gives how many were freed.
    int encerraFaxinas(const QDateTime &relogio, const QString &tempoFaxina);
    // Whether a cleaning that started at `inicio` has run longer than `tempoFaxina`.
    static bool faxinaVencida(const QDateTime &inicio, const QDateTime &relogio, const QString &tempoFaxina);

    // The "001" event of a cleaning that took longer than `tempoArrumacao` minutes.
    void registraArrumacao(const QString &numero, const QDateTime &inicio, const QDateTime &fim, int tempoArrumacao,
                           const QString &operador);

private:
    QSqlDatabase m_db;
};

} // namespace operacao
