#pragma once
#include "fpai.h"
#include "itensprato.h"

#include <memory>

class GridQuery;
class Record;

namespace administracao {

namespace Ui { class TfmPratos; }

// The dishes and the products each one uses, whose stock a sale of the dish lowers.
class TfmPratos : public T_FPai {
    Q_OBJECT
public:
    explicit TfmPratos(QWidget *parent = nullptr);
    ~TfmPratos() override;

    std::unique_ptr<Ui::TfmPratos> form;
    Record *tbPrato;
    GridQuery *tbItensPratos;

public slots:
    void ActIncluirExecute() override;
    void Button1Click();
    void Button2Click();

private:
    void abreItens();
    QVariant pratoGravado() const;
};

} // namespace administracao
