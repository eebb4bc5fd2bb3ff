/*
 * An alarm dialog that swaps a yellow and a red warning sign every 500 ms and closes itself only
 * when the port text reads "F" at its position. closeEvent and Escape refuse to close it until the
 * tick has set m_podeFechar and accepted.
 */
#include "fmadvert.h"
#include "ui_fmadvert.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace operacao {

namespace {
// A warning sign, in two colours that alternate.
QPixmap sinal(const QColor &cor)
{
    // A 96-pixel transparent square holding a black-edged triangle with a "!".
    QPixmap p(96, 96);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 3));
    g.setBrush(cor);
    const QPointF t[] = {{48, 6}, {90, 88}, {6, 88}};
    g.drawPolygon(t, 3);
    g.setFont(QFont(QStringLiteral("Arial"), 36, QFont::Bold));
    g.drawText(QRectF(0, 24, 96, 64), Qt::AlignCenter, QStringLiteral("!"));
    return p;
}
} // namespace

TfmAdvert::TfmAdvert(std::function<QString()> lePortas, int posicao, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmAdvert>()), m_lePortas(std::move(lePortas)), m_posicao(posicao)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(632, 453);
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    ui->Image1->setPixmap(sinal(Qt::yellow));
    ui->Image2->setPixmap(sinal(Qt::red));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TfmAdvert::Timer1Timer);
    Timer1->start();
}

TfmAdvert::~TfmAdvert() = default;

void TfmAdvert::Timer1Timer()
{
    // Chosen from which image shows now, so the two swap on every tick.
    const bool mostraSegunda = ui->Image1->isVisibleTo(this);
    ui->Image1->setVisible(!mostraSegunda);
    ui->Image2->setVisible(mostraSegunda);
    // Lets the swap be painted before m_lePortas runs.
    QCoreApplication::processEvents();
    const QString s = m_lePortas();
    // Position 5 checks the fifth character; a text shorter than 24 characters or a position below
    // 1 never closes it.
    if (s.size() >= 24 && m_posicao >= 1 && s.mid(m_posicao - 1, 1) == QLatin1String("F")) {
        // Set before accept so closeEvent lets the window go from now on.
        m_podeFechar = true;
        Timer1->stop();
        accept();
    }
}

void TfmAdvert::closeEvent(QCloseEvent *e)
{
    if (m_podeFechar)
        e->accept();
    else
        e->ignore();
}

void TfmAdvert::keyPressEvent(QKeyEvent *e)
{
    // Escape would reject the dialog: the alarm stays until the line reads closed.
    if (e->key() == Qt::Key_Escape)
        return;
    // Every other key, Enter included, gets QDialog's own handling.
    QDialog::keyPressEvent(e);
}

} // namespace operacao
