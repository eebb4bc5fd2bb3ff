#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

// The maze of the hidden game: 8 rows by 10 columns, positions in pixels from the
// board's top left corner. Rows and columns count from 1; 0 means "no cell".
namespace Maze {

enum class Direction { None, Up, Down, Left, Right };

constexpr int Rows = 8;
constexpr int Cols = 10;
constexpr int Step = 5;
constexpr int MinLeft = 5, MaxLeft = 347, MinTop = 5, MaxTop = 263;

int cellLeft(int col); // x(c)
int cellTop(int row);  // y(r)
// The row or column whose recognition range holds the value, or 0 for none.
int rowAt(int top);
int colAt(int left);
// The board's edge or a wall closes the way from (row, col) in direction d.
bool blocked(int row, int col, Direction d);

// One moving picture (the player or a monster): where it stands, the cell it
// last entered and where it is heading.
struct Piece {
    int left = 0;
    int top = 0;
    int row = 0;
    int col = 0;
    Direction dir = Direction::None;

    bool hasCell() const { return row != 0 && col != 0; }
    void placeOn(int r, int c) { row = r; col = c; left = cellLeft(c); top = cellTop(r); }
    // Coordinates inside no recognition range keep the cell last entered.
    void recognise();
    // One tick of the movement rule every piece follows.
    void step();
};

} // namespace Maze

// The game without its window: the board, the fruits, the player, three monsters
// and the speed. Each of the window's timers calls one tick here; `running` says
// whether those timers should run.
class MazeGame {
public:
    using Direction = Maze::Direction;
    // Draws 0..3 with equal chance: 0 up, 1 left, 2 down, 3 right.
    using Draw = std::function<int()>;
    // One generator for the whole game, seeded once.
    static Draw seededDraw(quint32 seed);

    static constexpr int MonsterCount = 3; // monster 1, monster 2, monster V
    static constexpr int StartInterval = 100;

    struct Monster {
        Maze::Piece piece;
        int phase = 0; // 0 until the first picture tick, then 1 and 2 in turn
        std::array<bool, 2> shown{true, false};
    };

    explicit MazeGame(Draw draw);

    // Timer ticks.
    void mouthTick();                  // Sorrir, 300 ms
    void playerTick();                 // Movimentar, 100 ms
    void monsterMoveTick(int m);       // Monstro_1, Monstro_2, MonstroV: moveInterval()
    void monsterPictureTick(int m);    // SorrirMonstro1/2/v, 300 ms
    void monsterDirectionDraw(int m);  // RandomMonstro1 500 ms, RandomMonstro2/V 600 ms

    // Keys: the one direction the player heads for (None stands still).
    void setPlayerDirection(Direction d) { m_player.dir = d; }
    // "&Novo": a fresh game at once, keeping speed and directions.
    void novo();
    void IniciaJogo();
    void TerminaJogo();
    void VerificaFimFase();

    Maze::Piece &player() { return m_player; }
    const Maze::Piece &player() const { return m_player; }
    Monster &monster(int m) { return m_monsters[m]; }
    const Monster &monster(int m) const { return m_monsters[m]; }
    int mouthPhase() const { return m_mouthPhase; }
    bool imageShown(int i) const { return m_imageShown[i]; } // Image1..3 as 0..2

    bool fruitPresent(int row, int col) const { return m_fruit[row - 1][col - 1]; }
    void setFruitPresent(int row, int col, bool present) { m_fruit[row - 1][col - 1] = present; }
    int fruitsPresent() const;
    static bool isBonusFruit(int row, int col);

    int score() const { return m_score; }
    QString scoreText() const { return m_scoreText; }
    int moveInterval() const { return m_moveInterval; }
    bool running() const { return m_running; }

private:
    void setAllFruitsButStart();

    Draw m_draw;
    Maze::Piece m_player;
    std::array<Monster, MonsterCount> m_monsters;
    int m_mouthPhase = 1;
    std::array<bool, 3> m_imageShown{false, false, true};
    std::array<std::array<bool, Maze::Cols>, Maze::Rows> m_fruit{};
    int m_score = 0;
    QString m_scoreText = QStringLiteral("00000");
    int m_moveInterval = StartInterval;
    bool m_running = true;
};
