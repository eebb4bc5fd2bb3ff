/*
 * Shows a frameless, fixed-size progress dialog centred on its screen that deletes itself when
 * closed; a repeating half-second timer makes Label2 blink.
 */
#include "fmstatus.h"
#include "ui_fmstatus.h"

#include <QScreen>
#include <QTimer>

TfmStatus::TfmStatus(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfmStatus>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(502, 68);
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TfmStatus::Timer1Timer);
    Timer1->start();
}

TfmStatus::~TfmStatus() = default;

void TfmStatus::mostra(const QString &mensagem, int posicao, int maximo)
{
    ui->Label1->setText(mensagem);
    // The maximum is set before the value, because QProgressBar ignores a value outside its
    // current range.
    ui->ProgressBar1->setMaximum(maximo);
    ui->ProgressBar1->setValue(posicao);
}

void TfmStatus::Timer1Timer() { ui->Label2->setVisible(!ui->Label2->isVisible()); }
