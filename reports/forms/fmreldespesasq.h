#pragma once
#include "formats.h"
#include "reportform.h"

#include <QDate>
#include <optional>

// What the expense report keeps: due dates from `inicio` to `fim` (both days
// included) and the optional conditions, in one of the orders of `ordens()`.
struct FiltroDespesas {
    QDate inicio, fim;
    QString quitada;      // "S", "N", empty for all
    QString arquivoMorto; // "S", "N", empty for all
    std::optional<int> grupo, subgrupo;
    int ordem = 0; // index into TfmRelDespesasQ::ordens()
};

// "Despesas": the expenses of a due-date period with their group and subgroup.
class TfmRelDespesasQ : public Reports::ReportForm {
public:
    TfmRelDespesasQ(const QSqlDatabase &db, const Reports::HeaderData &header);

    // The order items as the dialog lists them, each with its order column.
    static const QList<std::pair<QString, QString>> &ordens();
    // "Sim" for "S", "Não" for anything else.
    static QString EscreveSimNao(const QVariant &valor);

    // Sets the query's conditions and order, and the period text of the header.
    void filtra(const FiltroDespesas &filtro, const QString &periodo);

    Reports::SqlSource qyRelatorio;
    Reports::Band &DetailBand1;
    Reports::Band &SummaryBand1;
    int registros = 0;
    Dinheiro total;

private:
    QVariantMap m_binds;
};
