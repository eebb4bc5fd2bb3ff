#pragma once
#include "fpergunta.h"

namespace administracao {

// The quantity prompt of a dish item: a whole number.
class TfmQtde : public TfPergunta {
    Q_OBJECT
public:
    explicit TfmQtde(QWidget *parent = nullptr);
    int quantidade() const;

protected:
    bool aceita() override;
};

} // namespace administracao
