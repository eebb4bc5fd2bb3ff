#pragma once
#include "ticketprinter.h"

#include <QTimer>
#include <QWidget>
#include <memory>

namespace Ui {
class TfmPrincipal;
}

namespace impressora {

// The ticket printer's only window: a small borderless band at the top of the
// screen while the queue is polled every second.
class TfmPrincipal : public QWidget {
    Q_OBJECT
public:
    explicit TfmPrincipal(QWidget *parent = nullptr);
    ~TfmPrincipal() override;

    // None when the settings were refused: the program must end.
    TicketPrinter *printer() const { return m_printer.get(); }

    QTimer Timer1;

public slots:
    // One poll of the queue, with Timer1 stopped while it runs.
    void Timer1Timer();
    // Another copy was started: show this one instead.
    void bringToFront();

private:
    void FormCreate();

    std::unique_ptr<Ui::TfmPrincipal> ui;
    std::unique_ptr<TicketPrinter> m_printer;
};

} // namespace impressora
