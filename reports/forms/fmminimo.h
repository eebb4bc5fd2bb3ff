#pragma once
#include "reportform.h"

// "Compras": the products at or below their minimum stock.
class TfmMinimo : public Reports::ReportForm {
public:
    TfmMinimo(const QSqlDatabase &db, const Reports::HeaderData &header);

    Reports::SqlSource qyRelatorio;
    Reports::Band &DetailBand1;

    // The report's query: products whose quantity is at most their minimum (an
    // empty minimum compares as not true), by description.
    static QString consulta();
    static void executa(const QSqlDatabase &db, const Reports::HeaderData &header, QWidget *parent = nullptr);
};
