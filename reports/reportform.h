#pragma once
#include "report.h"
#include "dinheiro.h"

#include <QSqlDatabase>
#include <functional>

class QDialog;
class QWidget;

namespace Reports {

// What every report prints in its header and footer. The caller fills it (the
// data module's cached values, or fromDatabase below).
struct HeaderData {
    QString companyName; // parametr.nome_empresa
    QString address;     // parametr.CIDADE
    QString version;     // the program's version text, "a.b.d"

    // Company texts from the parameter row (empty without one) and the version
    // of the running program (VersaoPrograma).
    static HeaderData fromDatabase(const QSqlDatabase &db);
};

// A field as the forms print it without a display format of their own: a date
// "dd/mm/yyyy", a date and time "dd/mm/yyyy hh:nn:ss" (the time left out at
// exactly midnight), a time "hh:nn:ss", a number with the decimal comma, NULL
// as nothing.
QString fieldText(const QVariant &value);
// A money field in the station's currency format: "R$ 1.234,50"; NULL as nothing.
QString currencyText(const QVariant &value);
// The same format for an amount: "R$ 1.234,50", "-R$ 3,00".
QString moneyText(Dinheiro d);

// The frame every report form shares: the page header with title, company
// name and address, rule and period texts, and the page footer with version,
// "Página: n/N" and "Emissão:". A form adds its captions, detail band and data.
class ReportForm {
public:
    ReportForm(const QString &titulo, QPageSize::PageSizeId paper, QPageLayout::Orientation orientation,
               const HeaderData &header, const QString &headerBandName = QStringLiteral("PageHeaderBand1"));
    virtual ~ReportForm();
    ReportForm(const ReportForm &) = delete;
    ReportForm &operator=(const ReportForm &) = delete;

    // Heights and positions of the shared bands, in millimetres.
    static constexpr double headerHeight = 22.0;
    static constexpr double captionTop = 17.0;
    static constexpr double footerHeight = 10.0;
    static constexpr double rowHeight = 4.2;

    Report QuickRep1;

    Band &cabecalho;
    Element &qrTitulo;
    Element &qrNomeEmpresa;
    Element &qrEnderecoEmpresa;
    Element &QRShape1;
    Element &qrPeriodo;
    Element &qrOpcoesFiltro;

    Band &PageFooterBand1;
    Element &qrVersao;
    Element &qrPagina;
    Element &qrEmissao;

    // A column caption under the header rule (Arial 8 bold).
    Element &caption(const QString &name, const QString &text, double left, double width,
                     Qt::Alignment alignment = Qt::AlignLeft);
    // The detail band, white at design, with the alternating colour hook.
    Band &addDetail(const QString &name, BandSource &source, double height = rowHeight, bool alternate = true);
};

// The run protocol of a launcher: prepare the report, keep its page total in
// TotalPaginas, show the preview modally. Database errors pass through before
// anything is shown. The preview opens with the first page and shows the
// others as they are laid out, with a cancel button; a run cancelled (or a
// preview closed) before the last page keeps nothing and returns false.
bool run(Report &report, QWidget *parent = nullptr);

// Waits for work done away from the window thread while the windows keep
// answering: `done` is asked every few milliseconds (it may do a short slice
// of the work on the window thread) and throws the work's error. Past a moment
// a progress window with `label` and "Cancelar" comes up. False when cancelled.
bool awaitWork(const std::function<bool()> &done, const QString &label, QWidget *parent = nullptr);

// The prompt loop: shows `dialog` until it closes without OK, running the report
// after every OK. The dialog keeps its values between turns.
void promptLoop(QDialog &dialog, const std::function<void()> &runReport);

} // namespace Reports
