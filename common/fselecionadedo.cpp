#include "fselecionadedo.h"
#include "ui_fselecionadedo.h"

#include "dedos.h"

#include <QMouseEvent>
#include <QPainter>

CirculoDedo::CirculoDedo(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(17, 17);
}

void CirculoDedo::setCor(const QColor &cor)
{
    m_cor = cor;
    update();
}

void CirculoDedo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(128, 64, 64));
    p.setBrush(m_cor);
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void CirculoDedo::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    emit solto(m_dedo);
}

TFSelecionaDedo::TFSelecionaDedo(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFSelecionaDedo>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(329, 261);
    ui->Image1->setPixmap(Dedos::duasMaos());
    for (int d = 1; d <= Dedos::total; ++d) {
        CirculoDedo *c = circulo(d);
        c->raise();
        c->setToolTip(Dedos::nome(d));
        connect(c, &CirculoDedo::solto, this, &TFSelecionaDedo::escolhe);
    }
}

TFSelecionaDedo::~TFSelecionaDedo() = default;

CirculoDedo *TFSelecionaDedo::circulo(int dedo) const
{
    return findChild<CirculoDedo *>(QStringLiteral("Shape%1").arg(dedo));
}

void TFSelecionaDedo::pintaCadastrados(const QList<int> &dedos)
{
    for (int d = 1; d <= Dedos::total; ++d)
        circulo(d)->setCor(dedos.contains(d) ? QColor(0, 255, 0) : QColor(Qt::red));
}

void TFSelecionaDedo::escolhe(int dedo)
{
    DedoEscolhido = dedo;
    accept();
}
