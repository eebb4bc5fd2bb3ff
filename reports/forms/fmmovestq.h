#pragma once
#include "formats.h"
#include "reportform.h"

// "Movimentações de estoque": the bookings of the stock log in a period, in the
// order they were made, exits in red.
class TfmMovestq : public Reports::ReportForm {
public:
    TfmMovestq(const QSqlDatabase &db, const Reports::HeaderData &header);

    // Bounds included; `data` holds a date, that day at 00:00. A product
    // `contador` above 0 keeps only its bookings.
    void periodo(const QDateTime &inicio, const QDateTime &fim, const QString &texto, int produto = 0);

    Reports::SqlSource qySQL;
    Reports::Band &DetailBand1;

private:
    QDateTime m_inicio, m_fim;
    int m_produto = 0;
};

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
