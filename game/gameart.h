#pragma once
#include <QPixmap>

// The game's own 32 x 32 pictures, drawn at start.
namespace GameArt {
QPixmap mouth(int shape);               // 0 closed, 1 half open, 2 wide open
QPixmap fruit(bool bonus);              // a cherry pair, or a strawberry worth more
QPixmap monster(int monster, int frame); // monster 0..2, frame 0..1
}
