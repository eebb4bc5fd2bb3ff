/*
 * Builds the single-date prompt: the title band and button icons, a calendar that starts on Sunday
 * with weekends in red, and today's date from Clock as the starting value. OK accepts and Cancel
 * rejects. Return or Enter in the date edit also accepts, after the text typed so far is taken in,
 * and callers then read date().
 */
#include "fmdata.h"
#include "apptitle.h"
#include "ui_fmdata.h"

#include "clock.h"
#include "titleband.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QTextCharFormat>

TfmData::TfmData(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfmData>())
{
    ui->setupUi(this);
    setWindowTitle(AppTitle::get());
    TitleBand::apply(ui->Panel1, ui->Label2);
    ui->buOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ui->buCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    QCalendarWidget *calendar = ui->edData->calendarWidget();
    calendar->setFirstDayOfWeek(Qt::Sunday);
    QTextCharFormat weekend;
    weekend.setForeground(Qt::red);
    calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    ui->edData->setDate(Clock::get().now().date());

    ui->edData->installEventFilter(this);
    connect(ui->buOK, &QPushButton::clicked, this, &TfmData::ActOKExecute);
    connect(ui->buCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfmData::~TfmData() = default;

QDate TfmData::date() const { return ui->edData->date(); }

void TfmData::ActOKExecute() { accept(); }

bool TfmData::eventFilter(QObject *o, QEvent *e)
{
    if (o == ui->edData && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // Other keys and every other event go on to the default handling, so the edit still takes
        // digits and arrows.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Let the edit take what was typed before the dialog closes.
            ui->edData->interpretText();
            ActOKExecute();
            // Returning true keeps this key from going any further once the dialog has been
            // accepted.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
