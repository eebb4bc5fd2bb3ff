#pragma once
#include <QWidget>

class QLabel;

// The blue title band at the top of most windows: RGB(51, 94, 168), a gradient
// strip along its bottom edge from white to that colour, and the title in white
// bold Arial 19 px at (8, 8).
namespace TitleBand {
inline constexpr int height = 41;
// Paints `panel` as a title band and styles `title`; `stripHeight` is 4 (7 in the
// connection dialog).
void apply(QWidget *panel, QLabel *title, int stripHeight = 4);
} // namespace TitleBand
