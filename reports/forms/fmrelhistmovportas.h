#pragma once
#include "reportform.h"

// "Histórico de movimentações nas portas/locais de acesso": every door or
// access-point movement whose door opened in the period.
class TfmRelhistmovportas : public Reports::ReportForm {
public:
    TfmRelhistmovportas(const QSqlDatabase &db, const Reports::HeaderData &header);

    void periodo(const QDateTime &inicio, const QDateTime &fim, const QString &textoPeriodo);

    Reports::SqlSource Query1;
    Reports::Band &DetailBand1;

    static void executa(const QSqlDatabase &db, const Reports::HeaderData &header, const QDateTime &inicio,
                        const QDateTime &fim, const QString &textoPeriodo, QWidget *parent = nullptr);

private:
    QDateTime m_inicio, m_fim;
};
