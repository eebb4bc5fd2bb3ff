#pragma once
#include "fpai.h"

#include <memory>

class GridQuery;
class Record;

namespace administracao {

namespace Ui { class TfmGrupoDespesas; }

// The expense groups and, on the same page, the subgroups of the group shown.
// A group or subgroup that expenses name is not deleted.
class TfmGrupoDespesas : public T_FPai {
    Q_OBJECT
public:
    explicit TfmGrupoDespesas(QWidget *parent = nullptr);
    ~TfmGrupoDespesas() override;

    std::unique_ptr<Ui::TfmGrupoDespesas> form;
    Record *tbGrupoDespesa;
    GridQuery *qySubgrupos;

    static QString recusaGrupo();
    static QString recusaSubgrupo();

public slots:
    void ActIncluirExecute() override;
    void Button1Click();
    void Button2Click();

protected:
    std::optional<Recusa> confereExclusao() override;
    void excluiComplementos() override;

private:
    void abreSubgrupos();
    QVariant grupoGravado() const;
};

} // namespace administracao
