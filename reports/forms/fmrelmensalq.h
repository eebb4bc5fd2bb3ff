#pragma once
#include "formats.h"
#include "reportform.h"

// The month's figures: stays closed and counter sales in [inicio, fim), paid
// expenses due in the month's days.
struct Mensal {
    QDateTime inicio, fim;
    int usuarios = 0;
    Dinheiro hospedagem, desconto, consumo, fiado, total, despesas;

    // Lodging + consumption − discount per stay; undivided without stays.
    Dinheiro media() const;
    Dinheiro liquido() const { return total - despesas; }

    // Day 1 of the month at the closing hour to day 1 of the next month.
    static Mensal calcula(const QSqlDatabase &db, int mes, int ano, int horaEncerra);
};

// "Mensal": a summary without rows.
class TfmRelMensalq : public Reports::ReportForm {
public:
    TfmRelMensalq(const Mensal &valores, const Reports::HeaderData &header);

    Reports::Band &SummaryBand1;
    Reports::Element &lbMes;
    Reports::Element &lbPeriodo;
    Reports::Element &lbMedia;
};
