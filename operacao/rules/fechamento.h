#pragma once
#include "conta.h"
#include "caixa.h"
#include "estadia.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class StationSettings;

namespace operacao {

// "E&ncerrar Conta": the billed room's stay, or the counter sale, turned into
// sale lines, stock, history and a cash row. The door-log row commits on its
// own; everything after the checks is one unit of work, committed once or
// rolled back whole. The room row is locked first and the closing refused when
// the room no longer holds the billed stay or its lines changed since the bill.
class Fechamento {
public:
    Fechamento(const QSqlDatabase &db, StationSettings &config, Conta &conta, Caixa &caixa);

    // The reason or observation dialog: the text when it closed with OK.
    std::function<std::optional<QString>(const QString &titulo, const QString &rotulo)> pedeTexto;
    // Called after each write of the unit with its name; a test makes it throw.
    std::function<void(const char *passo)> depoisDe;

    struct Resultado {
        bool gravou = false;
        std::optional<Recusa> recusa;  // shown by the window
        QStringList avisos;            // minimum-stock warnings, shown after the commit
        bool limpaConta = false;       // the panel was cleared
    };
    // Throws DbError (rolled back) on a database failure.
    Resultado buSairClick(const QString &operador, const QDateTime &agora);

    static QString textoRecusaAlterada() { return QStringLiteral("Conta já encerrada ou alterada. Refaça a conta."); }
    // "hh:mm:ss" of a number of seconds.
    static QString duracao(qint64 segundos);

private:
    // What the closing reads of the room's door.
    struct Porta {
        bool segue = false; // the room follows its door
        QDateTime fechou, abriu;
    };
    // The class's points per visit and the price of a courtesy.
    struct Pontos {
        int porVisita = 0, cortesia = 0;
    };

    Resultado quarto(const QString &operador, const QDateTime &agora);
    std::optional<Recusa> recusaPorta(const Quarto &q, Porta &porta);
    int gravaLogPortas(const Quarto &q, const Porta &porta, const QString &operador);
    std::optional<Pontos> releEstadia(const Quarto &q);
    int gravaMovimento(const Quarto &q, int alerta, const QString &motivo, const QString &operador,
                       const QDateTime &agora);
    void lancaOcupacao(const Quarto &q, const QString &operador);
    void liberaQuarto(const Quarto &q, const QString &operador, const QDateTime &agora);
    void registraVisita(const Quarto &q, int contador, int porVisita, const QDateTime &agora);
    Resultado soConsumo(const QString &operador, const QDateTime &agora);
    std::optional<Recusa> pagamentoEMotivo(QString &motivo);
    bool linhasConferem(int numero);
    bool gastaPontos(const Quarto &q, int cortesia);
    void vendeLinhas(const QString &numero, const QDateTime &datahora, const QString &operador, QStringList &avisos);
    void apagaLinhas();
    void passo(const char *nome);
    void conclui(Resultado &r);

    QSqlDatabase m_db;
    StationSettings *m_config;
    Conta *m_conta;
    Caixa *m_caixa;
};

} // namespace operacao
