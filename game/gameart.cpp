/*
 * Paints the game's sprites with QPainter onto transparent 32 by 32 images and returns them as
 * pixmaps; each call draws anew, so callers keep the result.
 */
#include "gameart.h"

#include <QPainter>
#include <QPainterPath>

namespace GameArt {

namespace {

QImage blank()
{
    // Premultiplied ARGB with a transparent fill lets a sprite sit on the maze background with
    // only its shape visible.
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

} // namespace

QPixmap mouth(int shape)
{
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(128, 128, 0), 1));
    p.setBrush(QColor(255, 255, 0));
    static constexpr int Opening[] = {0, 50, 90}; // degrees of the mouth
    // Out-of-range shapes are clamped, so a shape of 5 draws the wide-open mouth.
    const int open = Opening[qBound(0, shape, 2)];
    if (open == 0) {
        p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
        // A closed mouth is a full disc with a line marking the lips toward the right.
        p.drawLine(QPointF(16, 16), QPointF(29.5, 16));
    } else {
        // Angles are in sixteenths of a degree. For shape 1, open is 50, so the pie starts at 25
        // degrees and sweeps 310, leaving a 50-degree gap centred on the right.
        p.drawPie(QRectF(2.5, 2.5, 27, 27), (open / 2) * 16, (360 - open) * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(16, 9), 2, 2);
    return QPixmap::fromImage(img);
}

QPixmap fruit(bool bonus)
{
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (!bonus) {
        p.setPen(QPen(QColor(0, 128, 0), 2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(11, 6, 14, 22), 90 * 16, 90 * 16);
        p.drawLine(QPointF(18, 6), QPointF(21, 16));
        p.setPen(QPen(QColor(128, 0, 0), 1));
        p.setBrush(QColor(255, 0, 0));
        p.drawEllipse(QRectF(6, 17, 10, 10));
        p.drawEllipse(QRectF(16, 15, 10, 10));
    } else {
        QPainterPath berry;
        berry.moveTo(16, 29);
        berry.cubicTo(4, 22, 4, 10, 10, 9);
        berry.cubicTo(13, 8, 19, 8, 22, 9);
        berry.cubicTo(28, 10, 28, 22, 16, 29);
        p.setPen(QPen(QColor(128, 0, 0), 1));
        p.setBrush(QColor(255, 0, 0));
        p.drawPath(berry);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 0));
        for (QPointF seed : {QPointF(11, 14), QPointF(16, 13), QPointF(21, 14), QPointF(13, 19),
                             QPointF(19, 19), QPointF(16, 24)})
            p.drawEllipse(seed, 1, 1);
        p.setBrush(QColor(0, 128, 0));
        p.drawPolygon(QPolygonF({QPointF(8, 8), QPointF(16, 3), QPointF(24, 8), QPointF(16, 10)}));
    }
    return QPixmap::fromImage(img);
}

QPixmap monster(int monster, int frame)
{
    static const QColor Body[] = {QColor(255, 0, 0), QColor(0, 160, 255), QColor(128, 0, 128)};
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.moveTo(3, 30);
    body.lineTo(3, 15);
    // The arc runs from 180 down to 0 degrees over the top to form the round head, and the sides
    // go down to y 30.
    body.arcTo(QRectF(3, 2, 26, 26), 180, -180);
    body.lineTo(29, 30);
    // The hem ripples the other way in the second frame.
    const qreal hem[2][5] = {{26, 30, 26, 30, 26}, {30, 26, 30, 26, 30}};
    for (int i = 0; i < 5; ++i)
        body.lineTo(29 - 6.5 * (i + 1), hem[frame & 1][i]);
    body.closeSubpath();
    // Indices wrap modulo 3, so monster 3 paints like monster 0.
    p.setPen(QPen(Body[monster % 3].darker(), 1));
    p.setBrush(Body[monster % 3]);
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(8, 9, 7, 8));
    p.drawEllipse(QRectF(17, 9, 7, 8));
    p.setBrush(Qt::black);
    // The pupils shift 2 pixels right in any nonzero frame, so alternating frames also move the
    // eyes.
    const qreal look = frame ? 2 : 0;
    p.drawEllipse(QRectF(9 + look, 12, 4, 4));
    p.drawEllipse(QRectF(18 + look, 12, 4, 4));
    return QPixmap::fromImage(img);
}

} // namespace GameArt
