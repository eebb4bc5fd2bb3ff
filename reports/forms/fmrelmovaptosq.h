#pragma once
#include "reportform.h"

// "Movimentações": a card per stay of the movement filter's result.
class TfmRelmovaptosq : public Reports::ReportForm {
public:
    // The filter's query and the values it binds.
    TfmRelmovaptosq(const QSqlDatabase &db, const QString &sql, const QVariantMap &binds,
                    const Reports::HeaderData &header);

    Reports::SqlSource qyRelatorio;
    Reports::Band &DetailBand1;
};
