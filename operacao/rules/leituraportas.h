#pragma once
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class QSqlQuery;

namespace operacao {

// The room state machine of the door poll: one pass over a door string. A door
// that closes on a free room (or one in cleaning) opens a stay; a door opened on
// an occupied room releases it within five minutes of the entry, or marks the
// exit time once. On a key-table station the positions are key slots. All rooms
// are read in one statement, so a pass where nothing changed costs one round
// trip. Nothing here commits.
class LeituraPortas {
public:
    struct Opcoes {
        bool modulomesa = false;       // key-table station
        bool jogaArrumando = false;    // a released room goes to cleaning
        bool reciboHabilitado = false; // "Rec&ibo" enabled: the exit time is not set
        QString tempo = QStringLiteral("00:10:00"); // [DESPERTADOR] TEMPO
        int tempoArrumacao = 0;        // minutes
        QString operador;
    };
    // What a pass changed, so the caller refreshes the lists that need it.
    struct Resultado {
        int gravacoes = 0; // statements that changed rows
        bool desocupados = false, ocupados = false, arrumando = false;
    };

    explicit LeituraPortas(const QSqlDatabase &db) : m_db(db) {}

    Resultado roda(const QString &portas, const QDateTime &T, const Opcoes &o);

private:
    struct Sala;
    QList<Sala> leSalas(int posicoes);
    static bool muda(QSqlQuery &&q, Resultado &res);
    void seguePorta(const Sala &s, const QString &c, const QDateTime &T, Resultado &res);
    void entrada(const Sala &s, bool virou, const QDateTime &T, const Opcoes &o, Resultado &res);
    void chaveDevolvida(const Sala &s, bool virou, const QDateTime &T, const Opcoes &o, Resultado &res);
    void portaAberta(const Sala &s, const QDateTime &T, const Opcoes &o, Resultado &res);

    QSqlDatabase m_db;
};

} // namespace operacao
