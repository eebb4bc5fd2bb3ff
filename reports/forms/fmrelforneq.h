#pragma once
#include "reportform.h"

// "Fornecedores": each supplier on two lines, company over city and e-mail over telephone.
class TfmRelForneq : public Reports::ReportForm {
public:
    TfmRelForneq(const QSqlDatabase &db, const Reports::HeaderData &header);

    Reports::SqlSource qyRelatorio;
    Reports::Band &DetailBand1;

    static void executa(const QSqlDatabase &db, const Reports::HeaderData &header, QWidget *parent = nullptr);
};
