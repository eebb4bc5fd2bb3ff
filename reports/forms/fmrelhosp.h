#pragma once
#include "reportform.h"

// "Analítico" of the guests: each guest's registration data on two lines.
class TfmRelHosp : public Reports::ReportForm {
public:
    TfmRelHosp(const QSqlDatabase &db, const Reports::HeaderData &header);

    // One guest by `idhospede`; 0 or less lists every guest.
    void hospede(int idHospede);

    Reports::SqlSource qySQL;
    Reports::Band &DetailBand1;

    static void executa(const QSqlDatabase &db, const Reports::HeaderData &header, int idHospede,
                        QWidget *parent = nullptr);

private:
    int m_hospede = 0;
};
