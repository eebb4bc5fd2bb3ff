#pragma once
#include "fpai.h"

#include <memory>

class Record;

namespace administracao {

namespace Ui { class TfmFornecedor; }

// The suppliers; the data module's rules check the name, the CPF/CNPJ and the
// e-mail before each save.
class TfmFornecedor : public T_FPai {
    Q_OBJECT
public:
    explicit TfmFornecedor(QWidget *parent = nullptr);
    ~TfmFornecedor() override;

    std::unique_ptr<Ui::TfmFornecedor> form;
    Record *tbFornecedor;

public slots:
    void ActIncluirExecute() override;
    bool ActGravarExecute() override;
};

} // namespace administracao
