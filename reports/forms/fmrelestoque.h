#pragma once
#include "reportform.h"

// "Estoque": every product with its quantity, cost, sale price and margin.
class TfmRelEstoque : public Reports::ReportForm {
public:
    TfmRelEstoque(const QSqlDatabase &db, const Reports::HeaderData &header);

    Reports::SqlSource qyRelatorio;
    Reports::Band &DetailBand1;

    static void executa(const QSqlDatabase &db, const Reports::HeaderData &header, QWidget *parent = nullptr);
};
