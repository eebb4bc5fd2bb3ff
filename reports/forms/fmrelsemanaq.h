#pragma once
#include "gerencial.h"
#include "reportform.h"

// "Semanal": seven days from the chosen one, a row per day from spSomasemana,
// with the sums of the week.
class TfmRelSemanaq : public Reports::ReportForm {
public:
    TfmRelSemanaq(const QSqlDatabase &db, const Reports::HeaderData &header);

    // From `dia` at midnight to seven days later.
    void periodo(const QDate &dia);

    Gerencial::SomasemanaSource qyRelatorio;
    Reports::Band &DetailBand1;
    Reports::Band &SummaryBand1;

    int totalUsuarios = 0;
    Dinheiro totalHospe, totalSoConsumo, totalDia;

    static void executa(const QSqlDatabase &db, const Reports::HeaderData &header, const QDate &dia,
                        QWidget *parent = nullptr);
};
