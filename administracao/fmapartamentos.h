#pragma once
#include "fpai.h"

#include <memory>

class Record;

namespace administracao {

namespace Ui { class TfmApartamentos; }

// The rooms: number, name, class, door sensor and flags. Saving an existing room
// writes only these registration columns (the state only when the operator chose
// another), never the live state the front desk keeps.
class TfmApartamentos : public T_FPai {
    Q_OBJECT
public:
    explicit TfmApartamentos(QWidget *parent = nullptr);
    ~TfmApartamentos() override;

    std::unique_ptr<Ui::TfmApartamentos> form;
    Record *tbApto;

    static QString recusaExclusao();

public slots:
    void ActIncluirExecute() override;
    bool ActGravarExecute() override;
    void Button1Click();

protected:
    void gravaComplementos(bool inserting) override;
    std::optional<Recusa> confereExclusao() override;
    void excluiComplementos() override;

private:
    void mostraSituacao();
};

} // namespace administracao
