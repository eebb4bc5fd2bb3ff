#pragma once
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>

class QPainter;

// The ten fingers as the prints are stored: 1 to 5 the right hand from the thumb to
// the little finger, 6 to 10 the left hand likewise.
namespace Dedos {
inline constexpr int total = 10;

// "Polegar Direito" … "Mínimo Esquerdo"; empty outside 1 to 10.
QString nome(int dedo);

// The picture of a finger in the list of enrolled prints: its hand with that
// finger marked. A null pixmap outside 1 to 10.
QPixmap figura(int dedo, int lado = 48);

// Draws an open hand, palm towards the viewer: the palm (with the wrist under it)
// and five fingers from the thumb to the little finger, each a rounded stroke from
// its base on the palm to its tip. `marcado` (0 thumb … 4 little, -1 none) is
// painted in the mark colour.
struct Mao {
    QRectF palma;
    std::array<QPointF, 5> bases;
    std::array<QPointF, 5> pontas;
    double largura = 8;
};
void desenhaMao(QPainter &p, const Mao &mao, int marcado = -1);

// The two open hands of the finger chooser, 283 × 168, whose fingertips sit under
// the chooser's circles.
QPixmap duasMaos();
} // namespace Dedos
