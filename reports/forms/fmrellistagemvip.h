#pragma once
#include "reportform.h"

// "Listagem de pontuação cartão VIP": the guests with VIP points still to use.
class TFmRelListagemVIP : public Reports::ReportForm {
public:
    TFmRelListagemVIP(const QSqlDatabase &db, const Reports::HeaderData &header);

    // One guest by `idhospede`, counting only its rows with points left; 0 lists
    // every guest whose rows add up to more than 0.
    void hospede(int idHospede);

    Reports::SqlSource qyRelatorio;
    Reports::Band &ColumnHeaderBand1;
    Reports::Band &DetailBand1;
    Reports::Band &SummaryBand1;
    int registros = 0;

    // Runs the report; without rows shows "Sem Dados a Exibir" instead.
    static void executa(const QSqlDatabase &db, const Reports::HeaderData &header, int idHospede,
                        QWidget *parent = nullptr);

private:
    int m_hospede = 0;
};
