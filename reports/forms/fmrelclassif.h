#pragma once
#include "reportform.h"

// "Classificações": every room class in bold, with its price rows below it.
class TfmRelClassif : public Reports::ReportForm {
public:
    TfmRelClassif(const QSqlDatabase &db, const Reports::HeaderData &header);

    Reports::SqlSource qyClassif;
    Reports::SqlSource qyPrecos;
    Reports::Band &DetailBand1;
    Reports::Band &SubDetailBand1;

    // The price-day code as a name: "1" "Domingo" ... "9" "Vésperas"; any other
    // code followed by " não definido".
    static QString diaDaSemana(const QString &codigo);

    static void executa(const QSqlDatabase &db, const Reports::HeaderData &header, QWidget *parent = nullptr);
};
