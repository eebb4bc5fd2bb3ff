#pragma once
#include "buscaconsumo.h"

#include <QDialog>
#include <memory>

class KeyPreview;

namespace operacao {

namespace Ui {
class TfmListaPrecos;
}

// The product picker "Lista de Preços": Enter (anywhere) or a double click
// chooses the current row; only the close box leaves without choosing.
class TfmListaPrecos : public QDialog {
    Q_OBJECT
public:
    explicit TfmListaPrecos(const QSqlDatabase &db, QWidget *parent = nullptr);
    ~TfmListaPrecos() override;

    std::unique_ptr<Ui::TfmListaPrecos> ui;
    BuscaConsumo *busca;
    GridQuery &qyListaEstoque() { return busca->query; }

    // The chosen product: price `venda`.
    ItemConsumo item() const { return busca->item(QStringLiteral("venda")); }

private:
    bool tecla(QKeyEvent *e);
    KeyPreview *m_teclas;
};

} // namespace operacao
