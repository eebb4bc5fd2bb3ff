/*
 * Builds the ticket printer's band window. The constructor lays out the form, starts a one-second
 * timer and then reads the settings and makes the TicketPrinter; when the settings are refused the
 * timer stays stopped and printer() stays null, which main takes as the signal to quit. Each tick
 * stops the timer, polls once and starts it again on the way out, so a poll longer than a second
 * never overlaps the next one.
 */
#include "fmprincipal.h"
#include "ui_fmprincipal.h"

#include "dbcredentials.h"
#include "dialogs.h"
#include "paths.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

namespace impressora {

TfmPrincipal::TfmPrincipal(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ui(std::make_unique<Ui::TfmPrincipal>())
{
    ui->setupUi(this);
    setFixedSize(384, 29);
    Timer1.setObjectName("Timer1");
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &TfmPrincipal::Timer1Timer);
    // Started before FormCreate, which stops it again when the settings are refused.
    Timer1.start();
    FormCreate();
}

TfmPrincipal::~TfmPrincipal() = default;

void TfmPrincipal::FormCreate()
{
    const QString windowsDir = Paths::windowsDir();
    PrinterSettings settings;
    try {
        settings = readSettings(windowsDir);
    } catch (const CredentialsError &e) {
        // Nothing to poll with: the program ends once the box is closed.
        Timer1.stop();
        Dialogs::get().show({Dialogs::Error, QStringLiteral("Impressão serial"), e.text(), Dialogs::Ok});
        return;
    }
    m_printer = std::make_unique<TicketPrinter>(settings.db, settings.portName(), windowsDir);
    try {
        m_printer->connectDb();
    } catch (const DbError &e) {
        // Start-up goes on: the poll connects again.
        Dialogs::get().show({Dialogs::Error, QStringLiteral("Impressão serial"), e.text(), Dialogs::Ok});
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        // Centred across the top edge of the primary screen: on a 1920-pixel screen at x 0, the
        // 384-pixel band goes to 960 - 192 = 768.
        move(g.x() + g.width() / 2 - width() / 2, g.y());
    }
}

void TfmPrincipal::Timer1Timer()
{
    if (!m_printer)
        return;
    Timer1.stop();
    // Restart's destructor starts the timer on every exit of this function, including one where
    // poll throws something other than std::exception.
    struct Restart {
        QTimer &timer;
        ~Restart() { timer.start(); }
    } restart{Timer1};
    try {
        m_printer->poll();
    } catch (const std::exception &e) {
        // A last guard: whatever poll throws goes to stderr, and the next tick polls again.
        std::fprintf(stderr, "impressora: %s\n", e.what());
    }
}

void TfmPrincipal::bringToFront()
{
    // Clears only the minimized bit, so another state such as maximized is kept.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

} // namespace impressora
