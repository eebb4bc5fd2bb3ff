#pragma once
#include "formats.h"
#include "reportform.h"

// "Listagem de visitas por quarto": per room, the stays that entered or left
// in the period, with their sums.
class TFmRelEstatisticaQuarto : public Reports::ReportForm {
public:
    TFmRelEstatisticaQuarto(const QSqlDatabase &db, const Reports::HeaderData &header);

    QDateTime PdataIni, PdataFim;

    Reports::SqlSource qyConsulta;
    Reports::Band &ColumnHeaderBand1;
    Reports::Band &DetailBand1;
    Reports::Band &SummaryBand1;

    int registros = 0;
    int visitas = 0;
    Dinheiro total;

    // Opens the query; false when it has no row ("Sem Dados a Exibir" is shown).
    bool temDados();

    static void executa(const QSqlDatabase &db, const Reports::HeaderData &header, const QDateTime &inicio,
                        const QDateTime &fim, QWidget *parent = nullptr);
};
