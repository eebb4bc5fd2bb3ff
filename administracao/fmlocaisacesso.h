#pragma once
#include "fpai.h"

#include <memory>

class Record;

namespace administracao {

namespace Ui { class TfmLocaisAcesso; }

// The access points (gates and doors that are not rooms) with their sensor
// numbers, unique among them. A save writes only the description and the sensor.
class TfmLocaisAcesso : public T_FPai {
    Q_OBJECT
public:
    explicit TfmLocaisAcesso(QWidget *parent = nullptr);
    ~TfmLocaisAcesso() override;

    std::unique_ptr<Ui::TfmLocaisAcesso> form;
    Record *tbLocaisAcesso;

public slots:
    void ActIncluirExecute() override;
    bool ActGravarExecute() override;
};

} // namespace administracao
