#pragma once
#include "reportform.h"

// "Movimentações nas portas": per stay, the bill's times beside the door's, red
// where the front desk raised an alert.
class TfmRelMovPortq : public Reports::ReportForm {
public:
    TfmRelMovPortq(const QSqlDatabase &db, const Reports::HeaderData &header);

    // Bills opened from `inicio` to `fim` (both included); only the alerts when asked.
    void periodo(const QDateTime &inicio, const QDateTime &fim, const QString &textoPeriodo, bool soOcorrencias);

    Reports::SqlSource qyRelatorio;
    Reports::Band &DetailBand1;

private:
    QDateTime m_inicio, m_fim;
};
