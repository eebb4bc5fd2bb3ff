#pragma once
#include <QSqlDatabase>
#include <QString>

namespace operacao {

// What the page "Módulo externo" shows of the bill monitor: whether it is alive
// and the bill it has on show.
struct EstadoMonitor {
    bool comunicando = false;
    QString lbComunicaExterno;
    QString lbQuarto1, lbentrada1, lbSaida1, lbUso1, lbValorUso1, lbConsumo1, lbTotal1, lbAguardando1;
};

// The front desk's side of the bill monitor's row (monitor 1 of tmovaptos): its
// state as the page shows it, and the heartbeat that the monitor clears. Nothing
// here commits.
class ModuloExterno {
public:
    explicit ModuloExterno(const QSqlDatabase &db) : m_db(db) {}

    // The row of monitor 1; a missing row reads as zeros (alive, waiting).
    EstadoMonitor le();
    // `ativo` = -1 on every row; the monitor sets its own back to 0 every 5 s.
    // Not sent when le() found every row at -1 already.
    void sinalDeVida();

private:
    QSqlDatabase m_db;
    bool m_sinalPendente = true;
};

} // namespace operacao
