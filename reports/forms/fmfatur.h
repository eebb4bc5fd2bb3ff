#pragma once
#include "fmmesano.h"

// "Faturamento": the billing report of the chosen month.
class TfmFatur : public TfmMesAno {
    Q_OBJECT
public:
    explicit TfmFatur(const QSqlDatabase &db, QWidget *parent = nullptr);

protected:
    void executa(int mes, int ano) override;
};
