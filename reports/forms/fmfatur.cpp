/*
 * Passes the month and year chosen in the month prompt to the billing report, with the header read
 * from the database.
 */
#include "fmfatur.h"
#include "fmfaturq.h"

TfmFatur::TfmFatur(const QSqlDatabase &db, QWidget *parent) : TfmMesAno(db, QStringLiteral("Faturamento"), parent) {}

void TfmFatur::executa(int mes, int ano)
{
    TfmFaturq::executa(m_db, Reports::HeaderData::fromDatabase(m_db), mes, ano, this);
}
