#pragma once
#include "dialogovalor.h"

#include <memory>

namespace operacao {

namespace Ui {
class TfmDescricaoPreco;
}

// The description and amount of a withdrawal or reinforcement; OK needs both.
class TfmDescricaoPreco : public DialogoValor {
    Q_OBJECT
public:
    explicit TfmDescricaoPreco(QWidget *parent = nullptr);
    ~TfmDescricaoPreco() override;

    std::unique_ptr<Ui::TfmDescricaoPreco> ui;

    QString descricao() const;

public slots:
    void FormCreate();
    void Button1Click();
};

} // namespace operacao
