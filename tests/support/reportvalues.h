#pragma once
#include "report.h"

#include <QStringList>

// What a report printed, one line per band row with its field texts joined by
// '|': the rows of `band`, or every printed row when no band is named.
inline QStringList valores(const Reports::Report &report, const QString &band = {})
{
    QStringList out;
    for (const Reports::Report::Row &row : band.isEmpty() ? report.rows() : report.rows(band))
        out << row.values.join('|');
    return out;
}
