#pragma once
#include "formats.h"
#include "reportform.h"

// "Ocupações por período": per room, the stays closed in the period and their sums.
class TfmRelOcupacoesQ : public Reports::ReportForm {
public:
    TfmRelOcupacoesQ(const QSqlDatabase &db, const Reports::HeaderData &header);

    // Bounds included.
    void periodo(const QDateTime &inicio, const QDateTime &fim, const QString &textoPeriodo);

    Reports::SqlSource qyRelatorio;
    Reports::Band &DetailBand1;
    Reports::Band &SummaryBand1;

    // Sums of the money columns, added as numbers.
    Dinheiro hospedagem, consumo, desconto, total;

    static void executa(const QSqlDatabase &db, const Reports::HeaderData &header, const QDateTime &inicio,
                        const QDateTime &fim, const QString &textoPeriodo, QWidget *parent = nullptr);

private:
    QDateTime m_inicio, m_fim;
};
