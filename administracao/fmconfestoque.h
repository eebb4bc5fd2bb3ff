#pragma once
#include "fmlogestoque.h"
#include "recusa.h"

#include <QDialog>
#include <memory>
#include <optional>

class QTimer;

namespace administracao {

namespace Ui { class TfmConfEstoque; }

// After a stock entry: the product's cost, margin and sale price, and the new
// sale price proposed from the booked cost, which the owner accepts or changes.
class TfmConfEstoque : public QDialog {
    Q_OBJECT
public:
    explicit TfmConfEstoque(QWidget *parent = nullptr);
    ~TfmConfEstoque() override;

    std::unique_ptr<Ui::TfmConfEstoque> ui;
    QTimer *Timer1;

    // "Dados atuais" and the proposal of "Atualizar para".
    void preenche(double custo, double margem, Dinheiro venda);
    // The refusal of an edit that is no number, or of a cost or price past the
    // largest amount.
    std::optional<Recusa> recusa() const;
    // The three edits as numbers; throws the refusal as Recusada.
    LancamentoEstoque::Atualizacao valores() const;

public slots:
    void Timer1Timer();
    void Edit2Change();
    // Closes with OK only when the three edits hold numbers, so a booking is never
    // left half written.
    void actAtualizarExecute();
    void actCancelarExecute();
};

} // namespace administracao
