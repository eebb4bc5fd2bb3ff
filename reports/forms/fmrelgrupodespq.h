#pragma once
#include "reportform.h"

// "Grupos de Despesas": every expense group with its subgroups indented below it.
class TfmRelGrupoDespQ : public Reports::ReportForm {
public:
    TfmRelGrupoDespQ(const QSqlDatabase &db, const Reports::HeaderData &header);

    Reports::SqlSource qyGrupos;
    Reports::SqlSource qySubgrupos;
    Reports::Band &DetailBand1;
    Reports::Band &SubDetailBand1;

    static void executa(const QSqlDatabase &db, const Reports::HeaderData &header, QWidget *parent = nullptr);
};
