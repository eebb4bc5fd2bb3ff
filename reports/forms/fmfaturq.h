#pragma once
#include "gerencial.h"
#include "reportform.h"

// "Faturamento": the days of a month from spSomasemana with their running
// totals, in a ruled grid.
class TfmFaturq : public Reports::ReportForm {
public:
    TfmFaturq(const QSqlDatabase &db, const Reports::HeaderData &header);

    // From day 1 of the month at midnight to day 1 of the next month.
    void periodo(int mes, int ano);
    // "Jan/" to "Dez/".
    static QString abreviatura(int mes);

    Gerencial::SomasemanaSource qyRelatorio;
    Reports::Band &ColumnHeaderBand1;
    Reports::Band &DetailBand1;

    static void executa(const QSqlDatabase &db, const Reports::HeaderData &header, int mes, int ano,
                        QWidget *parent = nullptr);
};
