#pragma once
#include "escolhahospede.h"

#include <memory>

namespace Ui { class TfmRelHospede; }

// "Hóspedes": the guest data report of one guest or of all; "&OK" runs it and
// the dialog stays open for another.
class TfmRelHospede : public EscolhaHospede {
    Q_OBJECT
public:
    explicit TfmRelHospede(const QSqlDatabase &db, QWidget *parent = nullptr);
    ~TfmRelHospede() override;

    std::unique_ptr<Ui::TfmRelHospede> ui;

public slots:
    void actOKExecute() override;
};
