#pragma once
#include "login.h"

#include <QDialog>
#include <memory>

namespace operacao {

namespace Ui {
class TfmSenha;
}

// The front desk's password box. Without `ModoSupervisor` it is the operator
// switch (F9): it closes with OK on the password of an operator who holds the
// front-desk right, and the caller adopts `operador`. With it, it authorises a
// withdrawal or reinforcement: it closes with OK on the password of an operator
// who holds the administration right, whose login is then in `supervisor`.
// A password nobody has leaves it open without a word; a refused one says why.
class TfmSenha : public QDialog {
    Q_OBJECT
public:
    explicit TfmSenha(QWidget *parent = nullptr);
    ~TfmSenha() override;

    std::unique_ptr<Ui::TfmSenha> ui;

    bool ModoSupervisor = false;
    // Valid once it closed with OK.
    Operator operador;
    QString supervisor;

public slots:
    void FormCreate();
    void OKBtnClick();
    void CancelBtnClick();
};

} // namespace operacao
