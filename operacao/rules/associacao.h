#pragma once
#include "estadia.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace operacao {

// Two occupied rooms taken by one party, recorded in each stay's observation,
// and the observation itself. Rooms are named by `codigo`; nothing here commits.
class Associacao {
public:
    explicit Associacao(const QSqlDatabase &db) : m_db(db) {}

    // The observation that ties room `numero` to room `outro`.
    static QString texto(const QString &numero, const QString &outro);

    struct Opcao {
        int codigo = 0;
        QString numero;
        QDateTime entrada; // the stay it was listed with
    };
    // The occupied rooms other than `numero`, by number.
    QList<Opcao> quartosParaAssociar(const QString &numero);

    // Ties `a` to `b` (a room of quartosParaAssociar; codigo 0: none, and only `a`
    // is written). False when `a` or `b` no longer holds the stay it was read with.
    bool associa(const Quarto &a, const Opcao &b);
    // Clears the association of `a`, and that of every occupied room whose
    // observation is exactly its association with `a`; any other note stays.
    bool desassocia(const Quarto &a);

    // Writes the observation of the stay `q` was read with; false when it is gone.
    bool gravaObservacao(const Quarto &q, const QString &observacao);

private:
    void escreve(int codigo, const QString &observacao);

    QSqlDatabase m_db;
};

// The closing reminders: rooms whose guest has left (exit time set, door open)
// and whose bill is still open.
class Lembretes {
public:
    explicit Lembretes(const QSqlDatabase &db) : m_db(db) {}

    struct Quarto {
        QString numero;
        QDateTime datahora_s;
    };
    // The candidates, by the reminder query.
    QList<Quarto> fechados();
    // Whether `q` is due at `relogio` (the station's clock) with the delay
    // `tempoencerra` (a time of day; none counts as no delay).
    static bool vencido(const Quarto &q, const QDateTime &relogio, const QVariant &tempoencerra);

private:
    QSqlDatabase m_db;
};

} // namespace operacao
