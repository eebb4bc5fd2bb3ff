#pragma once
#include "formats.h"
#include "reportform.h"

class GridQuery;

// A cash book on A4 portrait: each movement with its amounts and the balance
// after it, withdrawals in red and reinforcements in blue, and the final balance.
// The owner prints closed books from `hstcaixa`; the front desk its open book.
class TfmRelCaixa : public Reports::ReportForm {
public:
    // `qyCaixa`: the book's rows in `idcaixa` order (datahora, descricao,
    // entrada, saida, saldo); it stays the caller's.
    TfmRelCaixa(const Reports::HeaderData &header, Reports::BandSource &qyCaixa);

    Reports::BandSource &qyCaixa;
    Reports::Band &DetailBand1;
    Reports::Band &SummaryBand1;
    Reports::Element &qrHoraImpressao;
    Reports::Element &qrPaginaTopo;

    // The front desk's copy: "Página: n" without the total, preview maximised at 100 %.
    void modoOperacao();

    // "&Relatório" of a closed book: the rows of the window's open query.
    static void executa(const Reports::HeaderData &header, Reports::BandSource &qyCaixa, QWidget *parent = nullptr);
    // "Relatório" of the front desk: the open book as its grid holds it.
    static void executaOperacao(const Reports::HeaderData &header, const GridQuery &qyCaixa,
                                QWidget *parent = nullptr);

private:
    Dinheiro m_saldoFinal;
    bool m_temSaldo = false;
};
