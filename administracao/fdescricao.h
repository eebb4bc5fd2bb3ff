#pragma once
#include "fpergunta.h"

namespace administracao {

// The name of a new subgroup: not empty.
class TfDescricao : public TfPergunta {
    Q_OBJECT
public:
    explicit TfDescricao(QWidget *parent = nullptr);

protected:
    bool aceita() override;
};

} // namespace administracao
