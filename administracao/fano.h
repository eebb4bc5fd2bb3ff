#pragma once
#include "fpergunta.h"

namespace administracao {

// The year prompt of "Gerar feriados nacionais": four digits, preset to this year.
class TfAno : public TfPergunta {
    Q_OBJECT
public:
    explicit TfAno(QWidget *parent = nullptr);
    int ano() const;

protected:
    bool aceita() override;
};

} // namespace administracao
