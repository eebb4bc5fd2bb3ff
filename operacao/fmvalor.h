/*
 * Declares the advance dialog, a DialogoValor whose form and buttons are wired in its constructor.
 */
#pragma once
#include "dialogovalor.h"

#include <memory>

namespace operacao {

namespace Ui {
class TfmValor;
}

// The amount of an advance.
class TfmValor : public DialogoValor {
    Q_OBJECT
public:
    explicit TfmValor(QWidget *parent = nullptr);
    ~TfmValor() override;

    std::unique_ptr<Ui::TfmValor> ui;

public slots:
    void FormCreate();
    void Button1Click();
};

} // namespace operacao
