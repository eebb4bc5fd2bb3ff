#include "fmobservacao.h"
#include "ui_fmobservacao.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace operacao {

TfmObservacao::TfmObservacao(const QString &texto, QWidget *principal)
    : QDialog(principal, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), ui(std::make_unique<Ui::TfmObservacao>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(568, 108);
    ui->Label2->setText(texto);
    const QScreen *tela = principal && principal->screen() ? principal->screen() : QGuiApplication::primaryScreen();
    const int x = tela ? tela->geometry().center().x() - width() / 2 : 0;
    move(x, principal ? principal->geometry().top() : 0);
    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TfmObservacao::Timer1Timer);
    Timer1->start();
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::close);
}

TfmObservacao::~TfmObservacao() = default;

void TfmObservacao::Timer1Timer() { ui->Label1->setVisible(ui->Label1->isHidden()); }

} // namespace operacao
