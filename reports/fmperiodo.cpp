/*
 * Asks for a start and end date-time and, once showRoom is called, a room. Both edits start at the
 * current minute from Clock. OK parses each one with readDateTime; the first that is not a real
 * moment is reported and focused, and otherwise both are stored and the dialog accepts. The room
 * comes from the apartments search through btQuartoClick, and a double click or Delete on its edit
 * clears it back to every room.
 */
#include "fmperiodo.h"
#include "apptitle.h"
#include "ui_fmperiodo.h"

#include "clock.h"
#include "dialogs.h"
#include "formats.h"
#include "pesquisa.h"
#include "titleband.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>

TfmPeriodo::TfmPeriodo(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfmPeriodo>())
{
    ui->setupUi(this);
    setWindowTitle(AppTitle::get());
    TitleBand::apply(ui->Panel1, ui->Label2);
    ui->buOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ui->buCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Hidden until showRoom, so the reports without a room get the short form.
    ui->GroupBox1->hide();

    // Written in the same day/month/year hour:minute shape that readDateTime parses, so pressing
    // OK with the fields untouched succeeds.
    const QString agora = Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn"), Clock::get().now());
    ui->edInicio->setText(agora);
    ui->edFim->setText(agora);

    ui->edQuarto->installEventFilter(this);
    connect(ui->buOK, &QPushButton::clicked, this, &TfmPeriodo::ActOKExecute);
    connect(ui->buCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btQuarto, &QToolButton::clicked, this, &TfmPeriodo::btQuartoClick);
}

TfmPeriodo::~TfmPeriodo() = default;

void TfmPeriodo::showRoom()
{
    ui->GroupBox1->show();
    // Only the height changes, to 270, to make space for the room box; the width stays.
    resize(width(), 270);
}

QDateTime TfmPeriodo::readDateTime(const QString &text)
{
    // The mask leaves blanks where nothing was typed; day and month may be short,
    // the year and the time take every digit.
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{1,2})\\s*/\\s*(\\d{1,2})\\s*/\\s*(\\d{4})\\s+(\\d{2}):(\\d{2})\\s*$"));
    // The mask's blank '_' becomes a space: a day typed as "5_" passes as "5 ", but an hour typed
    // as "9_" fails, since the hour needs two digits.
    const auto m = re.match(QString(text).replace('_', ' '));
    if (!m.hasMatch())
        return {};
    // The pattern checks only the shape; QDate and QTime reject impossible values such as day 31
    // of month 4 or hour 24, which then give an invalid result.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt());
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

void TfmPeriodo::ActOKExecute()
{
    // displayText keeps the mask's blank characters in place, and readDateTime turns them into
    // spaces.
    const QDateTime inicio = readDateTime(ui->edInicio->displayText());
    if (!inicio.isValid()) {
        Dialogs::error(QStringLiteral("Data/Hora inválida!"));
        ui->edInicio->setFocus();
        return;
    }
    const QDateTime fim = readDateTime(ui->edFim->displayText());
    if (!fim.isValid()) {
        Dialogs::error(QStringLiteral("Data/Hora inválida!"));
        ui->edFim->setFocus();
        return;
    }
    // No order is required between the two: a period that ends first is simply empty.
    m_start = inicio;
    m_end = fim;
    accept();
}

void TfmPeriodo::btQuartoClick()
{
    const auto v = AbrePesquisa(Pesquisas::apartamentos, {}, this);
    // A cancelled search or a row with an empty first column leaves the room as it was; column 0
    // is the number kept, and column 1 the text shown after it.
    if (!v || (*v)[0].toString().isEmpty())
        return;
    NumeroQuarto = (*v)[0].toString();
    ui->edQuarto->setText(NumeroQuarto + QStringLiteral(" - ") + (*v)[1].toString());
}

void TfmPeriodo::clearRoom()
{
    NumeroQuarto.clear();
    ui->edQuarto->clear();
}

bool TfmPeriodo::eventFilter(QObject *o, QEvent *e)
{
    // Only these two events clear the room; typing and everything else go on to the default
    // handling.
    if (o == ui->edQuarto) {
        if (e->type() == QEvent::MouseButtonDblClick
            || (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete)) {
            clearRoom();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
