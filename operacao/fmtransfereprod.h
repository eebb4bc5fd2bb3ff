#pragma once
#include "consumo.h"
#include "gridquery.h"

#include <QDialog>
#include <memory>

namespace operacao {

namespace Ui {
class TfmTransfereprod;
}

// Chooses the occupied room that a consumption line moves to. "Transferir" is
// enabled only while a room is chosen, so a line never moves to no room.
class TfmTransfereprod : public QDialog {
    Q_OBJECT
public:
    // `uh` is the room number of the line's room, left out of the list.
    TfmTransfereprod(const QSqlDatabase &db, const LinhaConsumo &linha, const QString &uh, QWidget *parent = nullptr);
    ~TfmTransfereprod() override;

    std::unique_ptr<Ui::TfmTransfereprod> ui;
    GridQuery qyAuxiliar{QStringLiteral("qyAuxiliar")};

    // The chosen room's codigo; 0 when none.
    int destino() const;
    // The chosen room's stay as the list showed it.
    QDateTime entradaDestino() const;

private:
    void confere();
};

} // namespace operacao
