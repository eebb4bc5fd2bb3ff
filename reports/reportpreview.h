#pragma once
#include "reportdocument.h"

#include <QDialog>
#include <functional>
#include <memory>

class QPrinter;
class QProgressDialog;
namespace Ui { class ReportPreview; }

namespace Reports {
class PageView;
// A progress window of the reports: the program's title, "Cancelar", kept
// open until its owner ends it, shown without delay once shown.
std::unique_ptr<QProgressDialog> progressWindow(QWidget *parent, Qt::WindowModality modality);
} // namespace Reports

// The modal preview "Pré-visualização": pages, zoom, search, copy, printer
// set-up, printing, saving as a report file or PDF, and opening a saved report.
class ReportPreview : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool preparing READ preparing)
public:
    enum ZoomMode { WholePage, PageWidth, Fixed };

    explicit ReportPreview(const Reports::Document &document, QWidget *parent = nullptr);
    ~ReportPreview() override;

    std::unique_ptr<Ui::ReportPreview> ui;

    const Reports::Document &document() const { return *m_document; }

    // Shows `growing` in place while a layout adds its pages: the page count
    // grows, and a cancel button closes the window (rejected). Printing,
    // saving and opening wait until pagesComplete().
    void follow(const Reports::Document &growing);
    void pagesAdded();
    void pagesComplete();
    bool preparing() const { return m_preparing; }

    void setDefaultSaveFormat(Reports::SaveFormat format) { m_saveFormat = format; }
    Reports::SaveFormat defaultSaveFormat() const { return m_saveFormat; }

    int currentPage() const { return m_page; } // 0-based
    void showPage(int page);

    ZoomMode zoomMode() const { return m_zoomMode; }
    // 1.0 is the paper's real size on the screen.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void setZoomMode(ZoomMode mode);

    // Finds the next page text holding `text` (without regard to case), from the
    // last match on; shows its page and marks it. False when there is none.
    bool find(const QString &text);
    // The rectangle (millimetres) of the text found last, on the current page.
    QRectF foundRect() const { return m_foundRect; }

    // Write the pages with a progress window and its cancel button; a failure
    // shows an error box and returns false, a cancel returns false and leaves
    // no file.
    bool saveTo(const QString &path, Reports::SaveFormat format);
    // Replaces the shown report by a saved report file.
    bool openFile(const QString &path);

    // The "Enviar email" button stays hidden until the e-mail window registers here.
    using EmailSender = std::function<void(ReportPreview &preview)>;
    static void setEmailSender(EmailSender sender);

public slots:
    void firstPage() { showPage(0); }
    void previousPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage() { showPage(m_document->pageCount() - 1); }
    void zoomIn() { setZoom(m_zoom * 1.25); }
    void zoomOut() { setZoom(m_zoom / 1.25); }
    void findNextClick();
    void copyPage();
    void printSetupClick();
    void printClick();
    void saveClick();
    void openClick();
    void EnviaEmailClick();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void updateView();
    QPrinter &printer();

    Reports::Document m_own;
    const Reports::Document *m_document = &m_own;
    bool m_preparing = false;
    Reports::PageView *m_view;
    Reports::SaveFormat m_saveFormat = Reports::SaveFormat::ReportFile;
    int m_page = 0;
    ZoomMode m_zoomMode = WholePage;
    double m_zoom = 1.0;
    QString m_lastSearch;
    int m_matchPage = -1;
    int m_matchIndex = -1;
    QRectF m_foundRect;
    std::unique_ptr<QPrinter> m_printer;
};
