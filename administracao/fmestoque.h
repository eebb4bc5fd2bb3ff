#pragma once
#include "fpai.h"

#include <optional>

class Record;

namespace administracao {

namespace Ui { class TfmEstoque; }

// The price rules of the products.
namespace Precificacao {
// Only the digits and commas of `texto`, read with the decimal comma; 0 when
// that is no number ("R$ 12,50" gives 12.5, "-3" gives 3).
double ConverteValor(const QString &texto);
// Sale price of a cost and a margin in per cent; none when the margin is 0.
std::optional<double> venda(double custo, double margem);
// Margin of a sale price over a cost; none when the cost is 0.
std::optional<double> margem(double venda, double custo);
} // namespace Precificacao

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

    Ui::TfmEstoque *form;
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
