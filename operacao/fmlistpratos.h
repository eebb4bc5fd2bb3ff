#pragma once
#include "buscaconsumo.h"

#include <QDialog>
#include <memory>

class KeyPreview;

namespace operacao {

namespace Ui {
class TfmListPratos;
}

// The dish picker "Lista de pratos": Enter (anywhere) or a double click
// chooses the current row, Escape leaves without choosing.
class TfmListPratos : public QDialog {
    Q_OBJECT
public:
    explicit TfmListPratos(const QSqlDatabase &db, QWidget *parent = nullptr);
    ~TfmListPratos() override;

    std::unique_ptr<Ui::TfmListPratos> ui;
    BuscaConsumo *busca;
    GridQuery &qyListaPratos() { return busca->query; }

    // The chosen dish: price `valor`.
    ItemConsumo item() const { return busca->item(QStringLiteral("valor")); }

private:
    KeyPreview *m_teclas;
};

} // namespace operacao
