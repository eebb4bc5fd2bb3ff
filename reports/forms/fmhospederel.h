#pragma once
#include "escolhahospede.h"

#include <memory>

namespace Ui { class TFmHospedeRel; }

// The guest prompt of the VIP points report (Modo 1) and of the visits report
// (Modo 2): one guest or all; "&OK" runs the report and the dialog stays open.
class TFmHospedeRel : public EscolhaHospede {
    Q_OBJECT
public:
    explicit TFmHospedeRel(const QSqlDatabase &db, QWidget *parent = nullptr);
    ~TFmHospedeRel() override;

    std::unique_ptr<Ui::TFmHospedeRel> ui;
    int Modo = 1;

    // The visits report: its title in the band, Modo 2.
    void visitas();

public slots:
    void actOKExecute() override;
};
