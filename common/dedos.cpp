/*
 * Draws the hand pictures of the fingerprint screens and names the ten fingers. desenhaMao builds
 * one silhouette from a rounded palm rectangle and five stroked finger segments, paints it, and
 * paints a marked finger over it. figura scales a right-hand template laid out in 48 units
 * (mirrored for the left hand) to the requested size; duasMaos lays out two larger hands on a
 * fixed white canvas. Both go through desenhaMao, which restores the painter's state when done.
 */
#include "dedos.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

namespace Dedos {

// Finger numbers are 1-based, so the table index is dedo - 1: 7 gives nomes[6], "Médio Esquerdo".
QString nome(int dedo)
{
    static const char *const nomes[total] = {
        "Polegar Direito", "Indicador Direito", "Médio Direito", "Anelar Direito", "Mínimo Direito",
        "Polegar Esquerdo", "Indicador Esquerdo", "Médio Esquerdo", "Anelar Esquerdo", "Mínimo Esquerdo"};
    // Checked before indexing, so 0, negative numbers and 11 up give an empty string rather than a
    // read outside the table.
    if (dedo < 1 || dedo > total)
        return {};
    return QString::fromUtf8(nomes[dedo - 1]);
}

namespace {
const QColor pele(250, 222, 190);
const QColor contorno(120, 80, 60);
const QColor marca(220, 30, 30);

// The finger's outline is its base-to-tip line stroked at the hand's width with round caps, so
// each end is a half circle of radius largura / 2.
QPainterPath dedo(const Mao &mao, int i)
{
    QPainterPath linha(mao.bases[size_t(i)]);
    linha.lineTo(mao.pontas[size_t(i)]);
    QPainterPathStroker s;
    s.setWidth(mao.largura);
    s.setCapStyle(Qt::RoundCap);
    return s.createStroke(linha);
}
} // namespace

void desenhaMao(QPainter &p, const Mao &mao, int marcado)
{
    QPainterPath forma;
    // The corner radius is a fifth of the palm's width: the icon's 20-wide palm at scale 1 gets 4.
    const double raio = mao.palma.width() / 5;
    forma.addRoundedRect(mao.palma, raio, raio);
    // The outlines are united so that where fingers overlap the palm the result is a single shape
    // with one contour.
    for (int i = 0; i < 5; ++i)
        forma = forma.united(dedo(mao, i));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is an eighth of the finger width but never under 1: the icon's width 5 at scale
    // 1 gives 0.625, raised to 1.
    p.setPen(QPen(contorno, qMax(1.0, mao.largura / 8)));
    p.setBrush(pele);
    p.drawPath(forma.simplified());
    // The marked finger is drawn over the hand with the same pen; -1, the default, and any value
    // outside 0 to 4 skip it.
    if (marcado >= 0 && marcado < 5) {
        p.setBrush(marca);
        p.drawPath(dedo(mao, marcado));
    }
    p.restore();
}

namespace {
// A right hand in a 48 × 48 box; the left hand is its mirror image.
Mao maoDoIcone(bool esquerda, double escala)
{
    Mao m;
    m.palma = QRectF(15, 24, 20, 26);
    m.bases = {QPointF(16, 38), QPointF(18, 27), QPointF(23, 26), QPointF(28, 27), QPointF(33, 29)};
    m.pontas = {QPointF(5, 25), QPointF(16, 6), QPointF(23, 3), QPointF(30, 6), QPointF(38, 13)};
    m.largura = 5;
    // Mirrors about the box's centre line (x becomes 48 - x) before scaling: base (16, 38) for the
    // left hand at side 96 becomes (32, 38) × 2 = (64, 76).
    auto ponto = [&](QPointF pt) {
        if (esquerda)
            pt.setX(48 - pt.x());
        return pt * escala;
    };
    QRectF palma = m.palma;
    // The palm is mirrored by its right edge: 15 to 35 becomes 13 to 33, keeping its width.
    if (esquerda)
        palma.moveLeft(48 - palma.right());
    m.palma = QRectF(palma.topLeft() * escala, palma.size() * escala);
    for (size_t i = 0; i < 5; ++i) {
        m.bases[i] = ponto(m.bases[i]);
        m.pontas[i] = ponto(m.pontas[i]);
    }
    m.largura *= escala;
    return m;
}
} // namespace

QPixmap figura(int dedo, int lado)
{
    // Sides under 8 pixels also give a null pixmap.
    if (dedo < 1 || dedo > total || lado < 8)
        return {};
    QPixmap pm(lado, lado);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Fingers 6 to 10 are the left hand; (dedo - 1) % 5 is the finger within its hand, so 8 marks
    // index 2, the middle finger.
    const bool esquerda = dedo > 5;
    desenhaMao(p, maoDoIcone(esquerda, lado / 48.0), (dedo - 1) % 5);
    return pm;
}

QPixmap duasMaos()
{
    const QSize tamanho(283, 168);
    const double w = 15;
    // Fingertips under the chooser's circles, kept inside the picture.
    auto ponta = [&](double x, double y) {
        // Each tip is clamped half a finger width (7.5) from every edge so the round cap stays
        // inside: y = -3.5 becomes 7.5.
        return QPointF(qBound(w / 2, x, tamanho.width() - w / 2), qBound(w / 2, y, tamanho.height() - w / 2));
    };
    Mao esquerda;
    // The palm is 110 high from y 78, reaching 188, so its lower 20 units and rounded bottom
    // corners fall outside the 168-high picture.
    esquerda.palma = QRectF(14, 78, 90, 90 + 20);
    esquerda.bases = {QPointF(96, 128), QPointF(90, 86), QPointF(66, 84), QPointF(42, 86), QPointF(22, 92)};
    esquerda.pontas = {ponta(126.5, 67.5), ponta(92.5, 9.5), ponta(62.5, -3.5), ponta(34.5, 7.5), ponta(11.5, 31.5)};
    esquerda.largura = w;
    Mao direita;
    direita.palma = QRectF(180, 78, 90, 90 + 20);
    direita.bases = {QPointF(188, 128), QPointF(194, 86), QPointF(218, 84), QPointF(242, 86), QPointF(262, 92)};
    direita.pontas = {ponta(166.5, 68.5), ponta(197.5, 7.5), ponta(227.5, -5.5), ponta(255.5, 2.5), ponta(279.5, 26.5)};
    direita.largura = w;

    QPixmap pm(tamanho);
    pm.fill(Qt::white);
    QPainter p(&pm);
    // Both hands are drawn with no finger marked.
    desenhaMao(p, esquerda);
    desenhaMao(p, direita);
    return pm;
}

} // namespace Dedos
