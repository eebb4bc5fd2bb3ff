#pragma once
#include "reportform.h"

// The holidays list: every row of feriados by day, Letter portrait.
class TfmRelFeriadoQ : public Reports::ReportForm {
public:
    TfmRelFeriadoQ(const QSqlDatabase &db, const Reports::HeaderData &header);

    Reports::SqlSource qyRelatorio;
    Reports::Band &DetailBand1;

    // The launcher of the owner's menu: create, prepare, keep the page total, preview.
    static void executa(const QSqlDatabase &db, const Reports::HeaderData &header, QWidget *parent = nullptr);
};
