#pragma once
#include "reportform.h"

// "Movimentação nos locais de acesso": the passages of one access point.
class Tfmrelmovlocaisq : public Reports::ReportForm {
public:
    Tfmrelmovlocaisq(QSqlQuery *passagens, const QString &local, const QString &textoPeriodo,
                     const Reports::HeaderData &header);

    Reports::SqlSource qyRelatorio;
    Reports::Band &DetailBand1;
};
