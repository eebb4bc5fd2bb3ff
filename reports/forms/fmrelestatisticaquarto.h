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
    // The rows of qyConsulta as temDados read them: the report prints these,
    // so the query runs once.
    static inline const QStringList campos{"numero", "descricao", "visitas", "Hospedagem", "Consumo", "Desconto", "Total"};
    Reports::RowsSource qyLinhas;
    Reports::Band &ColumnHeaderBand1;
    Reports::Band &DetailBand1;
    Reports::Band &SummaryBand1;

    int registros = 0;
    int visitas = 0;
    Dinheiro total;

    // Runs the query and keeps its rows; false when it has none ("Sem Dados a Exibir" is shown).
    bool temDados();

    static void executa(const QSqlDatabase &db, const Reports::HeaderData &header, const QDateTime &inicio,
                        const QDateTime &fim, QWidget *parent = nullptr);
};
