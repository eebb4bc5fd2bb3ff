#include "reportform.h"
#include "dados.h"
#include "database.h"
#include "formats.h"
#include "reportpreview.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProgressDialog>

namespace Reports {

HeaderData HeaderData::fromDatabase(const QSqlDatabase &db)
{
    HeaderData h;
    QSqlQuery q = Db::exec(db, QStringLiteral("select nome_empresa, CIDADE from parametr"));
    if (q.next()) {
        h.companyName = q.value(0).toString();
        h.address = q.value(1).toString();
    }
    h.version = VersaoPrograma();
    return h;
}

QString fieldText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().isValid() ? Formats::data(value.toDate()) : QString();
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? Formats::dataHora(value.toDateTime()) : QString();
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15).replace('.', ',');
    default:
        return value.toString();
    }
}

QString currencyText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    const Dinheiro d = Dinheiro::fromReais(value.toDouble());
    return d < Dinheiro() ? QStringLiteral("-R$ ") + Formats::milhar(-d) : QStringLiteral("R$ ") + Formats::milhar(d);
}

namespace {
double usable(QPageSize::PageSizeId paper, QPageLayout::Orientation o)
{
    const QSizeF s = QPageSize(paper).size(QPageSize::Millimeter);
    return (o == QPageLayout::Landscape ? s.height() : s.width()) - 20.0;
}
} // namespace

ReportForm::ReportForm(const QString &titulo, QPageSize::PageSizeId paper, QPageLayout::Orientation orientation,
                       const HeaderData &header, const QString &headerBandName)
    : QuickRep1(titulo)
    , cabecalho(QuickRep1.addBand(BandType::PageHeader, headerBandName, headerHeight))
    , qrTitulo(cabecalho.label(QStringLiteral("qrTitulo"), titulo,
                               QRectF(0, 0, usable(paper, orientation) * 0.6, 7), reportFont("Times New Roman", 14)))
    , qrNomeEmpresa(cabecalho.label(QStringLiteral("qrNomeEmpresa"), header.companyName,
                                    QRectF(0, 7.5, usable(paper, orientation) * 0.6, 3.8)))
    , qrEnderecoEmpresa(cabecalho.label(QStringLiteral("qrEnderecoEmpresa"), header.address,
                                        QRectF(0, 11, usable(paper, orientation), 3.8)))
    , QRShape1(cabecalho.shape(QStringLiteral("QRShape1"), QRectF(0, 15, usable(paper, orientation), px(3))))
    , qrPeriodo(cabecalho.label(QStringLiteral("qrPeriodo"), {},
                                QRectF(usable(paper, orientation) - 110, 0, 110, 4.5), arial(8, true),
                                Qt::AlignRight))
    , qrOpcoesFiltro(cabecalho.label(QStringLiteral("qrOpcoesFiltro"), {},
                                     QRectF(usable(paper, orientation) - 110, 4.5, 110, 4.5), arial(8),
                                     Qt::AlignRight))
    , PageFooterBand1(QuickRep1.addBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), footerHeight))
    , qrVersao(PageFooterBand1.label(QStringLiteral("qrVersao"), QStringLiteral("Versão: ") + header.version,
                                     QRectF(0, 1.5, 80, 3.8)))
    , qrPagina(PageFooterBand1.pageNumber(QStringLiteral("qrPagina"), QStringLiteral("Página: "),
                                          QRectF(usable(paper, orientation) - 80, 1.5, 80, 3.8)))
    , qrEmissao(PageFooterBand1.dateTime(QStringLiteral("qrEmissao"), QStringLiteral("Emissão: "),
                                         QRectF(usable(paper, orientation) - 80, 5.3, 80, 3.8)))
{
    QuickRep1.setPaper(paper, orientation);
    qrVersao.color = QColor(0x80, 0x80, 0x80);
    PageFooterBand1.frameTop = true;
    // The page total is this report's own, known once the pages are laid out.
    qrPagina.onPrint = [this](QString &text) { text += QLatin1Char('/') + QString::number(QuickRep1.pageCount()); };
}

ReportForm::~ReportForm() = default;

Element &ReportForm::caption(const QString &name, const QString &text, double left, double width,
                             Qt::Alignment alignment)
{
    return cabecalho.label(name, text, QRectF(left, captionTop, width, 4), arial(8, true), alignment);
}

Band &ReportForm::addDetail(const QString &name, DataSource &source, double height, bool alternate)
{
    Band &b = QuickRep1.addBand(BandType::Detail, name, height);
    b.source = &source;
    if (alternate)
        b.beforePrint = [](Band &band, bool &) { alternateColor(band); };
    return b;
}

namespace {
// The progress of one layout, shown once it has run for progressDelayMs.
class Progresso {
public:
    explicit Progresso(QWidget *parent) : m_parent(parent) { m_tempo.start(); }

    bool operator()(int paginas)
    {
        if (++m_linhas % 64 != 0 || m_tempo.elapsed() < progressDelayMs)
            return true;
        if (!m_dialogo) {
            m_dialogo = std::make_unique<QProgressDialog>(m_parent);
            m_dialogo->setWindowTitle(QGuiApplication::applicationDisplayName());
            m_dialogo->setCancelButtonText(QStringLiteral("Cancelar"));
            m_dialogo->setRange(0, 0);
            m_dialogo->setWindowModality(Qt::ApplicationModal);
            m_dialogo->setMinimumDuration(0);
            m_dialogo->show();
        }
        if (paginas != m_paginas || m_eventos.elapsed() >= 50) {
            m_paginas = paginas;
            m_dialogo->setLabelText(QStringLiteral("Preparando o relatório: %1 página(s)").arg(paginas));
            QCoreApplication::processEvents();
            m_eventos.start();
        }
        return !m_dialogo->wasCanceled();
    }

private:
    QWidget *m_parent;
    QElapsedTimer m_tempo, m_eventos;
    std::unique_ptr<QProgressDialog> m_dialogo;
    qint64 m_linhas = 0;
    int m_paginas = -1;
};
} // namespace

bool run(Report &report, QWidget *parent)
{
    {
        Progresso progresso(parent);
        report.onProgress = std::ref(progresso);
        struct Solta {
            Report &r;
            ~Solta() { r.onProgress = nullptr; }
        } solta{report};
        report.prepare();
    }
    if (report.cancelled())
        return false;
    TotalPaginas = report.pageCount();
    ReportPreview preview(report.document(), parent);
    preview.setDefaultSaveFormat(report.defaultSaveFormat);
    if (report.previewZoom > 0)
        preview.setZoom(report.previewZoom);
    if (report.previewMaximized)
        preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    preview.exec();
    return true;
}

void promptLoop(QDialog &dialog, const std::function<void()> &runReport)
{
    while (dialog.exec() == QDialog::Accepted)
        runReport();
}

} // namespace Reports
