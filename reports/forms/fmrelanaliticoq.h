#pragma once
#include "formats.h"
#include "reportform.h"

// "Analítico": every stay closed in a period (and, for all rooms, every counter
// sale) with its guest, money and products, and the period's totals.
class TfmRelAnaliticoQ : public Reports::ReportForm {
public:
    TfmRelAnaliticoQ(const QSqlDatabase &db, const Reports::HeaderData &header);

    // Bounds included; an empty room lists every room and the counter sales.
    void periodo(const QDateTime &inicio, const QDateTime &fim, const QString &textoPeriodo,
                 const QString &numeroQuarto = {});

    Reports::SqlSource qyRelatorio;
    Reports::SqlSource qySubDetail;
    Reports::Band &DetailBand1;
    Reports::Band &SubDetailBand1;
    Reports::Band &SummaryBand1;

    int estadias = 0;
    int horas = 0;
    Dinheiro hospedagem, desconto, consumo, total;

    static void executa(const QSqlDatabase &db, const Reports::HeaderData &header, const QDateTime &inicio,
                        const QDateTime &fim, const QString &textoPeriodo, const QString &numeroQuarto,
                        QWidget *parent = nullptr);

private:
    void montaEstadias();
    void montaProdutos();
    void montaResumo();

    QDateTime m_inicio, m_fim;
    QString m_numero;
};
