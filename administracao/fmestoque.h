#pragma once
#include "precificacao.h"
#include "fpai.h"

#include <memory>
#include <optional>

class Record;

namespace administracao {

namespace Ui { class TfmEstoque; }

// Reopens `tbEstoque` on the product `contador` (or on nothing).
void LocalizaProduto(Record *tbEstoque, const QVariant &contador);

// The products: cost, margin and sale price, each recomputed from the others as
// the operator leaves them. A save writes the stock on hand only when it was
// typed here, so what the front desk sold meanwhile stays.
class TfmEstoque : public T_FPai {
    Q_OBJECT
public:
    explicit TfmEstoque(QWidget *parent = nullptr);
    ~TfmEstoque() override;

    std::unique_ptr<Ui::TfmEstoque> form;
    Record *tbEstoque;

public slots:
    void ActIncluirExecute() override;
    void ActLocalizarExecute() override;
    // Leaving "Preço Custo" or "% Lucro".
    void DBEdit5Exit();
    // Leaving "Preço de venda".
    void DBEdit7Exit();
};

} // namespace administracao
