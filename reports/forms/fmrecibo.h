#pragma once
#include "report.h"

#include <QSqlDatabase>
#include <QSqlRecord>

// The graphic receipt of a bill: company, receipt number and room, the stay's
// times, lodging, discount, advance and subtotal in the title band, one row per
// consumption line, then the consumption subtotal, the total and the three
// receipt messages, on paper of its own size (139,7 x 139,17 mm).
class TfmRecibo {
public:
    explicit TfmRecibo(const QSqlDatabase &db);

    static constexpr double larguraPapel = 139.7; // millimetres
    static constexpr double alturaPapel = 139.17;

    Reports::Report QuickRep1;
    Reports::Band &TitleBand1;
    Reports::Band &DetailBand1;
    Reports::Band &SummaryBand1;

    // The consumption lines: descricao, quantidade, valor (reais).
    Reports::RowsSource qyConsumo;
    // The counter sale: the unit price prints without the currency sign.
    bool SoConsumo = false;

    // Texts the caller sets.
    Reports::Element &QRLabel1, &QRLabel3, &qrEntrada, &qrSaida, &QRLabel4, &QRLabel5, &QRLabel6, &QRLabel7,
        &QRLabel8, &QRLabel9, &QRLabel10, &QRLabel11, &QRLabel12, &QRLabel13, &QRLabel14, &QRLabel15, &QRLabel18,
        &QRLabel20, &QRLabel21, &QRLabel22;

    // The unit price of the current line, " " when it cannot be worked out.
    QString DetailBand1BeforePrint() const;
    // Hides the room block and pulls the column headings up under the company.
    void escondeQuarto();

    // Lays the receipt out and prints it on `printer`, without a preview. Throws
    // DbError or Reports::FileError.
    void imprime(QPrinter &printer);

private:
    QSqlDatabase m_db;
    QSqlRecord m_parametr; // qyParametros, read as the receipt prints
    QString campo(const QString &nome) const;
};
