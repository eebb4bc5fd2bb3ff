#pragma once
#include "reportform.h"

#include <QDate>

// "Listagem de visitas por hospede": per guest, the stays that entered in the
// last 30 days, 6 months and year before `hoje`, and all of them.
class TFmRelVisitasHospede : public Reports::ReportForm {
public:
    TFmRelVisitasHospede(const QSqlDatabase &db, const Reports::HeaderData &header);

    // One guest by `idhospede`; 0 lists every guest, those without stays too.
    void hospede(int idHospede);

    // The day the counts look back from: the station's today.
    QDate hoje;

    Reports::SqlSource qyRelatorio;
    Reports::Band &DetailBand1;
    Reports::Band &SummaryBand1;
    int registros = 0;
    qint64 dias = 0, meses = 0, ano = 0, total = 0;

    // Runs the report over the station clock's today; without rows shows "Sem
    // Dados a Exibir" instead.
    static void executa(const QSqlDatabase &db, const Reports::HeaderData &header, int idHospede,
                        QWidget *parent = nullptr);

private:
    int m_hospede = 0;
};
