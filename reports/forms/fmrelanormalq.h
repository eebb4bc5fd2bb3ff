#pragma once
#include "reportform.h"

// "Ocorrências": the events of the log the dialog chose.
class TfmRelAnormalq : public Reports::ReportForm {
public:
    // `condicao`: the dialog's condition on type and code (empty: none), with
    // its values and the period's (:inicio, :fim) in `binds`. `operador` empty
    // shows the operator column (no one logged in).
    TfmRelAnormalq(const QSqlDatabase &db, const QString &condicao, const QVariantMap &binds,
                   const QString &periodo, const QString &operador, const Reports::HeaderData &header);

    Reports::SqlSource qyRelatorio;
    Reports::Band &DetailBand1;

    // Heights (design pixels) of the description and the band for a text:
    // one line more for every started block of 80 characters.
    static std::pair<int, int> alturas(const QString &descricao);
};
