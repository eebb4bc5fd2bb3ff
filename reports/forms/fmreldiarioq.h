#pragma once
#include "formats.h"
#include "reportform.h"

#include <QDate>

// "Fechamento Diário": the stays closed and the counter sales made in one
// business day, from the closing hour to the same hour of the next day.
class TfmRelDiarioQ : public Reports::ReportForm {
public:
    TfmRelDiarioQ(const QSqlDatabase &db, const Reports::HeaderData &header);

    // The business day of `dia` that starts at `horaEncerra` o'clock. The end is
    // left out, so a stay closed exactly at the closing hour belongs to one day.
    void periodo(const QDate &dia, int horaEncerra);
    QDateTime inicio() const { return m_inicio; }
    QDateTime fim() const { return m_fim; }

    Reports::SqlSource qyRelatorio;
    Reports::SqlSource qyProdutosSoConsumo;
    Reports::Band &DetailBand1;
    Reports::Band &SubDetailBand1;
    Reports::Band &SummaryBand1;

    // Counted over the rows of the pass, reset as every pass starts.
    int qtdUsuarios = 0;
    Dinheiro somaUsuarios;
    int qtdSoConsumo = 0;
    Dinheiro somaSoConsumo;

    Dinheiro faturamento() const { return somaUsuarios + somaSoConsumo; }

    static void executa(const QSqlDatabase &db, const Reports::HeaderData &header, const QDate &dia, int horaEncerra,
                        QWidget *parent = nullptr);

private:
    void montaContas();
    void montaProdutos();
    void montaResumo();

    QDateTime m_inicio, m_fim;
};
