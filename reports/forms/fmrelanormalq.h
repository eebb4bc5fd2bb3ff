#pragma once
#include "reportform.h"

// "Ocorrências": the events of the log over a query the dialog ran.
class TfmRelAnormalq : public Reports::ReportForm {
public:
    // `operador` empty shows the operator column (no one logged in).
    TfmRelAnormalq(QSqlQuery *qySQL, const QString &periodo, const QString &operador,
                   const Reports::HeaderData &header);

    Reports::SqlSource qyRelatorio;
    Reports::Band &DetailBand1;

    // Heights (design pixels) of the description and the band for a text:
    // one line more for every started block of 80 characters.
    static std::pair<int, int> alturas(const QString &descricao);
};
