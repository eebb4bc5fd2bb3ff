#pragma once
#include "fmmesano.h"

// "Relatório mensal": runs the monthly report and logs it (event "009").
class TfmRelMensal : public TfmMesAno {
    Q_OBJECT
public:
    explicit TfmRelMensal(const QSqlDatabase &db, QWidget *parent = nullptr);

protected:
    void executa(int mes, int ano) override;
};
