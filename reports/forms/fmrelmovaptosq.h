#pragma once
#include "reportform.h"

// "Movimentações": a card per stay of the movement filter's result.
class TfmRelmovaptosq : public Reports::ReportForm {
public:
    TfmRelmovaptosq(QSqlQuery *qyTemp, const Reports::HeaderData &header);

    Reports::SqlSource qyRelatorio;
    Reports::Band &DetailBand1;
};
