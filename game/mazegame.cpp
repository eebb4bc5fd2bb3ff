/*
 * Holds the maze geometry and rules. Pieces move in pixel steps, and range tables map pixel
 * positions back to 1-based cells so that walls can be checked per cell. MazeGame owns the player,
 * three monsters and the fruit grid. Its tick methods, each driven by its own timer, eat fruit,
 * keep the score, end the game when a monster shares the player's cell, speed monsters up after a
 * cleared board, and redraw monster headings from the injected draw.
 */
#include "mazegame.h"

#include <QRandomGenerator>
#include <memory>

namespace Maze {

namespace {

constexpr std::array<int, Cols> Left{5, 43, 81, 119, 157, 195, 233, 271, 309, 347};
constexpr std::array<int, Rows> Top{5, 43, 77, 115, 153, 191, 225, 263};

struct Range { int from, to; };
// Each range is the pixel span counted as inside a row or column; for example, a top of 40 lies in
// row 2 (30 to 54). Positions between ranges match no cell.
constexpr std::array<Range, Rows> RowRange{{{5, 15}, {30, 54}, {68, 87}, {102, 126},
                                            {142, 166}, {179, 200}, {215, 236}, {250, 265}}};
constexpr std::array<Range, Cols> ColRange{{{5, 14}, {30, 55}, {69, 94}, {107, 131}, {146, 170},
                                            {185, 208}, {220, 246}, {262, 283}, {298, 322}, {335, 352}}};

// Wall under row r (between r and r + 1) in the listed columns.
struct WallLine { int line; std::initializer_list<int> at; };
const WallLine WallsBelow[] = {
    {1, {2, 3, 8, 9}}, {3, {3, 4, 7, 8}}, {4, {2, 3, 4, 7, 8, 9}}, {5, {3, 4, 7, 8}}, {7, {2, 3, 8, 9}},
};
// Wall in row r right of the listed columns (between c and c + 1).
const WallLine WallsRightOf[] = {
    {2, {1, 3, 4, 5, 6, 7, 9}}, {3, {1, 2, 5, 8, 9}}, {4, {5}}, {5, {5}},
    {6, {1, 2, 5, 8, 9}},       {7, {1, 3, 4, 5, 6, 7, 9}},
};

struct Walls {
    bool below[Rows + 1][Cols + 1] = {};
    bool rightOf[Rows + 1][Cols + 1] = {};
    Walls()
    {
        for (const WallLine &w : WallsBelow)
            for (int c : w.at)
                below[w.line][c] = true;
        for (const WallLine &w : WallsRightOf)
            for (int c : w.at)
                rightOf[w.line][c] = true;
    }
};
const Walls walls;

template <std::size_t N>
int indexIn(const std::array<Range, N> &ranges, int v)
{
    for (std::size_t i = 0; i < N; ++i)
        if (v >= ranges[i].from && v <= ranges[i].to)
            return int(i) + 1;
    return 0;
}

} // namespace

int cellLeft(int col) { return Left[col - 1]; }
int cellTop(int row) { return Top[row - 1]; }
int rowAt(int top) { return indexIn(RowRange, top); }
int colAt(int left) { return indexIn(ColRange, left); }

bool blocked(int row, int col, Direction d)
{
    switch (d) {
    // Moving up or left checks the wall of the neighbouring cell. For example, Left from row 3
    // column 2 is blocked, because column 1 of row 3 has a wall on its right.
    case Direction::Up: return row <= 1 || walls.below[row - 1][col];
    case Direction::Down: return row >= Rows || walls.below[row][col];
    case Direction::Left: return col <= 1 || walls.rightOf[row][col - 1];
    case Direction::Right: return col >= Cols || walls.rightOf[row][col];
    case Direction::None: break;
    }
    return false;
}

void Piece::recognise()
{
    if (int r = rowAt(top))
        row = r;
    if (int c = colAt(left))
        col = c;
}

void Piece::step()
{
    // Edge guard. Only the top edge keeps the direction when the piece is
    // brought to it; the other three clear it.
    switch (dir) {
    case Direction::None:
        return;
    case Direction::Up:
        if (top < MinTop) {
            top = MinTop;
            dir = Direction::None;
            return;
        }
        if (top - Step < MinTop) {
            top = MinTop;
            return;
        }
        break;
    case Direction::Down:
        if (top > MaxTop || top + Step > MaxTop) {
            top = MaxTop;
            dir = Direction::None;
            return;
        }
        break;
    case Direction::Left:
        if (left < MinLeft || left - Step < MinLeft) {
            left = MinLeft;
            dir = Direction::None;
            return;
        }
        break;
    case Direction::Right:
        if (left > MaxLeft || left + Step > MaxLeft) {
            left = MaxLeft;
            dir = Direction::None;
            return;
        }
        break;
    }

    // On a cell, a wall ahead pins the piece to the cell's origin. Otherwise the cross axis is
    // snapped to the cell, so the piece moves straight along that row or column line.
    if (hasCell()) {
        if (blocked(row, col, dir)) {
            // Waits on its cell, still heading the same way.
            left = cellLeft(col);
            top = cellTop(row);
            return;
        }
        if (dir == Direction::Up || dir == Direction::Down)
            left = cellLeft(col);
        else
            top = cellTop(row);
    }
    switch (dir) {
    case Direction::Up: top -= Step; break;
    case Direction::Down: top += Step; break;
    case Direction::Left: left -= Step; break;
    case Direction::Right: left += Step; break;
    case Direction::None: break;
    }
}

} // namespace Maze

using Maze::Direction;

MazeGame::Draw MazeGame::seededDraw(quint32 seed)
{
    auto gen = std::make_shared<QRandomGenerator>(seed);
    // The generator is shared, so copies of the draw advance one sequence; each call yields 0 to
    // 3.
    return [gen] { return int(gen->bounded(4)); };
}

MazeGame::MazeGame(Draw draw)
    : m_draw(std::move(draw))
{
    // The player starts at row 8 column 1, and the monsters start in the top right, top left and
    // bottom right corners. Only monster 1 starts with both frames shown.
    m_player.placeOn(8, 1);
    m_monsters[0].piece.left = Maze::cellLeft(10);
    m_monsters[0].piece.top = Maze::cellTop(1);
    m_monsters[1].piece.left = Maze::cellLeft(1);
    m_monsters[1].piece.top = Maze::cellTop(1);
    m_monsters[1].shown = {true, true};
    m_monsters[2].piece.left = Maze::cellLeft(10);
    m_monsters[2].piece.top = Maze::cellTop(8);
    for (auto &row : m_fruit)
        row.fill(true);
}

bool MazeGame::isBonusFruit(int row, int col)
{
    return (row == 2 || row == 7) && (col == 2 || col == 9);
}

int MazeGame::fruitsPresent() const
{
    int n = 0;
    for (const auto &row : m_fruit)
        for (bool f : row)
            n += f;
    return n;
}

void MazeGame::mouthTick()
{
    // Closed, half, open, half again.
    static constexpr int Picture[] = {0, 0, 1, 2, 1};
    m_imageShown = {false, false, false};
    // After the first tick the phase cycles from 1 to 4, showing pictures 0, 1, 2, 1; index 0 is
    // reached only if the phase starts there.
    m_imageShown[Picture[m_mouthPhase]] = true;
    m_mouthPhase = m_mouthPhase % 4 + 1;
}

void MazeGame::playerTick()
{
    m_player.recognise();
    for (const Monster &m : m_monsters)
        if (m.piece.row == m_player.row && m.piece.col == m_player.col)
            TerminaJogo(); // the rest of the tick still runs
    if (fruitPresent(m_player.row, m_player.col)) {
        setFruitPresent(m_player.row, m_player.col, false);
        // A bonus fruit adds 15 and any other fruit adds 5.
        m_score += isBonusFruit(m_player.row, m_player.col) ? 15 : 5;
    }
    m_scoreText = QString::number(m_score);
    // The board is checked before stepping, so a board cleared by this tick refills before the
    // player moves on.
    VerificaFimFase();
    m_player.step();
}

void MazeGame::monsterMoveTick(int m)
{
    Maze::Piece &p = m_monsters[m].piece;
    p.recognise();
    p.step();
}

void MazeGame::monsterPictureTick(int m)
{
    Monster &mo = m_monsters[m];
    if (mo.phase == 0) {
        mo.phase = 1;
        return;
    }
    mo.shown = {mo.phase == 1, mo.phase == 2};
    mo.phase = mo.phase == 1 ? 2 : 1;
}

void MazeGame::monsterDirectionDraw(int m)
{
    static constexpr Direction Drawn[] = {Direction::Up, Direction::Left, Direction::Down, Direction::Right};
    const int v = m_draw();
    Q_ASSERT(v >= 0 && v < 4);
    const Direction d = Drawn[v & 3];
    Maze::Piece &p = m_monsters[m].piece;
    // A draw that points into a wall is dropped and the monster keeps its heading; away from a
    // cell the draw is taken without a wall test.
    if (p.hasCell() && Maze::blocked(p.row, p.col, d))
        return;
    p.dir = d;
}

void MazeGame::setAllFruitsButStart()
{
    // The fruit of the player's starting cell comes back only with a new window.
    const bool start = fruitPresent(8, 1);
    for (auto &row : m_fruit)
        row.fill(true);
    setFruitPresent(8, 1, start);
}

void MazeGame::VerificaFimFase()
{
    if (fruitsPresent() != 0)
        return;
    setAllFruitsButStart();
    // Each cleared board cuts the move interval by 10 ms but not below 10; for example, 20 goes to
    // 10, and 10 stays at 10.
    if (m_moveInterval - 10 >= 10)
        m_moveInterval -= 10;
}

void MazeGame::IniciaJogo()
{
    setAllFruitsButStart();
    m_score = 0;
    m_scoreText = QStringLiteral("00000");
    m_running = true;
}

void MazeGame::TerminaJogo()
{
    m_running = false;
    // All mouth pictures are hidden, and the next refresh stops every timer because running is
    // false.
    m_imageShown = {false, false, false};
}

void MazeGame::novo()
{
    // Only monster 0 and the player go back to their places; the other two monsters stay where
    // they are.
    m_monsters[0].piece.placeOn(1, 10);
    m_player.placeOn(8, 1);
    IniciaJogo();
}
