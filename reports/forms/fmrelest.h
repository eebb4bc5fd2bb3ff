#pragma once
#include "formats.h"
#include "reportform.h"

// "Vendas de produtos": per product, the quantity sold in a period, its average
// price and its total, from the sale lines of stays and counter sales. Dish
// lines are not products and stay out.
class TfmRelEst : public Reports::ReportForm {
public:
    TfmRelEst(const QSqlDatabase &db, const Reports::HeaderData &header);

    void periodo(const QDateTime &inicio, const QDateTime &fim, const QString &texto, int produto = 0);

    Reports::SqlSource qyRelatorio;
    Reports::Band &DetailBand1;
    Reports::Band &SummaryBand1;

    int registros = 0;
    qint64 quantidade = 0;
    Dinheiro total;

private:
    QDateTime m_inicio, m_fim;
    int m_produto = 0;
};
