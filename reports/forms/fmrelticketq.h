#pragma once
#include "report.h"

#include <QSqlDatabase>
#include <QSqlRecord>

class QPrinter;

// The entry ticket: company, city, room number and time, and the three receipt
// messages, in a strip of roll-paper width at the left of an A4 page.
class TfmRelTicketq {
public:
    explicit TfmRelTicketq(const QSqlDatabase &db);

    Reports::Report QuickRep1;
    Reports::Band &TitleBand1;
    Reports::Band &SummaryBand1;
    // The room number and the time of the ticket, set by the caller.
    Reports::Element &lbNumero;
    Reports::Element &lbData;

    // Lays the ticket out and prints it on `printer`, without a preview.
    // Throws DbError or Reports::FileError.
    void imprime(QPrinter &printer);

private:
    QSqlDatabase m_db;
    QSqlRecord m_parametr; // qyRelatorio: the parameter row, read as the ticket prints
    QString campo(const QString &nome) const;
};
