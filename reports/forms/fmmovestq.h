#pragma once
#include "formats.h"
#include "reportform.h"

// "Movimentações de estoque": the bookings of the stock log in a period, in the
// order they were made, exits in red.
class TfmMovestq : public Reports::ReportForm {
public:
    TfmMovestq(const QSqlDatabase &db, const Reports::HeaderData &header);

    // Bounds included; `data` holds a date, that day at 00:00. A product
    // `contador` above 0 keeps only its bookings.
    void periodo(const QDateTime &inicio, const QDateTime &fim, const QString &texto, int produto = 0);

    Reports::SqlSource qySQL;
    Reports::Band &DetailBand1;

private:
    QDateTime m_inicio, m_fim;
    int m_produto = 0;
};
