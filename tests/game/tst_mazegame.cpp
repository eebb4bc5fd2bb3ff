/*
 * Checks a maze game through its public hooks: the wall table and cell pixel ranges in Maze, then
 * a MazeGame stepped by calling its player, mouth, monster-move, monster-picture and
 * direction-draw methods directly. Each game gets a Draw built by ScriptedDraw, so each direction
 * draw takes the next queued value, or 0 once the queue is empty. A test therefore decides each
 * monster turn by pushing values before it calls monsterDirectionDraw. Positions are checked both
 * as pixel left/top and as recognised row/col; the start cell, row 8 column 1, lies at left 5, top
 * 263.
 */
#include "mazegame.h"

#include <QQueue>
#include <QtTest>

using Maze::Direction;
Q_DECLARE_METATYPE(Direction)

namespace {

// Hands out the given values in order, then up.
struct ScriptedDraw {
    // Held through a shared pointer because draw() copies the pointer into the lambda, so values
    // pushed after the MazeGame is built, as in directionDraws, still reach the game's Draw.
    std::shared_ptr<QQueue<int>> values = std::make_shared<QQueue<int>>();
    MazeGame::Draw draw() const
    {
        // An empty queue yields 0, the value the direction draws treat as up.
        return [v = values] { return v->isEmpty() ? 0 : v->dequeue(); };
    }
};

// Maps the data-table names to monster indices: "1" to 0, "2" to 1, and any other name, such as
// "V", to 2.
int monsterByName(const QString &name)
{
    return name == "1" ? 0 : name == "2" ? 1 : 2;
}

} // namespace

class TestMazeGame : public QObject {
    Q_OBJECT

private slots:
    // Each wall must look the same from both cells it separates, and the outer border must be
    // closed on all four sides; the reachability walk below relies on that border to keep its
    // indices inside 1..Rows and 1..Cols.
    void wallsAreTheSameFromBothSides()
    {
        for (int r = 1; r <= Maze::Rows; ++r) {
            for (int c = 1; c <= Maze::Cols; ++c) {
                if (c < Maze::Cols)
                    QCOMPARE(Maze::blocked(r, c, Direction::Right), Maze::blocked(r, c + 1, Direction::Left));
                if (r < Maze::Rows)
                    QCOMPARE(Maze::blocked(r, c, Direction::Down), Maze::blocked(r + 1, c, Direction::Up));
            }
            QVERIFY(Maze::blocked(r, 1, Direction::Left));
            QVERIFY(Maze::blocked(r, Maze::Cols, Direction::Right));
        }
        for (int c = 1; c <= Maze::Cols; ++c) {
            QVERIFY(Maze::blocked(1, c, Direction::Up));
            QVERIFY(Maze::blocked(Maze::Rows, c, Direction::Down));
        }
    }

    void everyCellCanBeReachedFromTheStart()
    {
        // Indexed [row][col] with 1-based rows and columns, hence the extra slot in each
        // dimension.
        bool seen[Maze::Rows + 1][Maze::Cols + 1] = {};
        // QPoint holds the column as x and the row as y, so {1, 8} is the start cell at row 8,
        // column 1.
        QList<QPoint> todo{{1, 8}};
        seen[8][1] = true;
        int count = 1;
        while (!todo.isEmpty()) {
            // takeLast pops the newest entry, making the walk depth-first; the order does not
            // matter, only the final count.
            const QPoint p = todo.takeLast();
            const struct { Direction d; int dr, dc; } moves[] = {
                {Direction::Up, -1, 0}, {Direction::Down, 1, 0}, {Direction::Left, 0, -1}, {Direction::Right, 0, 1}};
            for (const auto &m : moves) {
                if (Maze::blocked(p.y(), p.x(), m.d))
                    continue;
                const int r = p.y() + m.dr, c = p.x() + m.dc;
                if (!seen[r][c]) {
                    seen[r][c] = true;
                    ++count;
                    todo << QPoint(c, r);
                }
            }
        }
        // Each cell is counted once, when first marked, so equality means no cell is walled off
        // from the start.
        QCOMPARE(count, Maze::Rows * Maze::Cols);
    }

    // rowAt and colAt must map each cell's own top or left pixel back to that cell.
    void recognitionRangesHoldTheCellPositions()
    {
        for (int r = 1; r <= Maze::Rows; ++r)
            QCOMPARE(Maze::rowAt(Maze::cellTop(r)), r);
        for (int c = 1; c <= Maze::Cols; ++c)
            QCOMPARE(Maze::colAt(Maze::cellLeft(c)), c);
        // Between two ranges a piece keeps the cell it last entered.
        Maze::Piece p;
        p.placeOn(8, 1);
        // Left 20 lies in no column's range, so recognise keeps col 1; left 30 falls in column 2's
        // range and switches it.
        p.left = 20;
        p.recognise();
        QCOMPARE(p.col, 1);
        p.left = 30;
        p.recognise();
        QCOMPARE(p.col, 2);
    }

    // Each row places the player, sets one direction and runs 100 ticks, enough to reach a wall or
    // the edge; the later columns give where it stops, the direction left on it, how many of the
    // 80 fruits are gone and the score. Ordinary fruits give 5 and bonus fruits 15: the
    // wall-above-(2,2) row eats only the bonus under it for 15, and column 9 down from row 2 eats
    // the bonus at (2,9) plus two ordinary fruits for 25.
    void playerRuns_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<Direction>("dir");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<Direction>("dirAfter");
        QTest::addColumn<int>("eaten");
        QTest::addColumn<int>("score");
        QTest::newRow("row 8 to the right edge") << 8 << 1 << Direction::Right << 347 << 263 << Direction::None << 10 << 50;
        QTest::newRow("column 1 up to the top") << 8 << 1 << Direction::Up << 5 << 5 << Direction::Up << 8 << 40;
        QTest::newRow("wall above (2,2)") << 2 << 2 << Direction::Up << 43 << 43 << Direction::Up << 1 << 15;
        QTest::newRow("wall right of (4,5)") << 4 << 5 << Direction::Right << 157 << 115 << Direction::Right << 1 << 5;
        QTest::newRow("column 9 down from row 2") << 2 << 9 << Direction::Down << 309 << 115 << Direction::Down << 3 << 25;
        QTest::newRow("row 1 to the left edge") << 1 << 10 << Direction::Left << 5 << 5 << Direction::None << 10 << 50;
        QTest::newRow("column 10 down to the bottom") << 1 << 10 << Direction::Down << 347 << 263 << Direction::None << 8 << 40;
    }

    void playerRuns()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(Direction, dir);
        // A fresh ScriptedDraw with nothing queued; this test never draws monster directions.
        MazeGame g(ScriptedDraw().draw());
        g.player().placeOn(row, col);
        g.setPlayerDirection(dir);
        const bool vertical = dir == Direction::Up || dir == Direction::Down;
        // The checked coordinate depends on the axis of motion: left must stay fixed on vertical
        // runs, top on horizontal ones.
        for (int i = 0; i < 100; ++i) {
            g.playerTick();
            // Lined up with the starting cell on every step.
            if (vertical)
                QCOMPARE(g.player().left, Maze::cellLeft(col));
            else
                QCOMPARE(g.player().top, Maze::cellTop(row));
        }
        QTEST(g.player().left, "left");
        QTEST(g.player().top, "top");
        QTEST(g.player().dir, "dirAfter");
        // fruitsPresent reports what remains, so the eaten count is taken from the 80 the board
        // starts with.
        QTEST(80 - g.fruitsPresent(), "eaten");
        QTEST(g.score(), "score");
        // Once anything is scored the text is the plain number, without the five-zero padding
        // shown before the first score.
        QCOMPARE(g.scoreText(), QString::number(g.score()));
    }

    void turnLinesUpWithTheCell()
    {
        // Half way from (8,1) to (8,2), turning up goes up column 1, the cell last entered.
        MazeGame g(ScriptedDraw().draw());
        g.player().left = 20;
        g.setPlayerDirection(Direction::Up);
        g.playerTick();
        // Turning snaps left back to column 1's pixel, 5, and the same tick moves one 5-pixel step
        // up, from 263 to 258.
        QCOMPARE(g.player().left, 5);
        QCOMPARE(g.player().top, 258);
        // "5" stands still, an arrow starts again.
        g.setPlayerDirection(Direction::None);
        g.playerTick();
        QCOMPARE(g.player().top, 258);
        g.setPlayerDirection(Direction::Down);
        g.playerTick();
        // Down brings it back by the same 5 pixels to 263.
        QCOMPARE(g.player().top, 263);
    }

    // Ordinary cells score 5; the four cells (2,2), (2,9), (7,2) and (7,9) score 15.
    void eatingScores_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("points");
        QTest::newRow("start cell") << 8 << 1 << 5;
        QTest::newRow("bonus 2,2") << 2 << 2 << 15;
        QTest::newRow("ordinary 2,3") << 2 << 3 << 5;
        QTest::newRow("bonus 2,9") << 2 << 9 << 15;
        QTest::newRow("bonus 7,2") << 7 << 2 << 15;
        QTest::newRow("bonus 7,9") << 7 << 9 << 15;
        QTest::newRow("ordinary 7,10") << 7 << 10 << 5;
    }

    void eatingScores()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, points);
        MazeGame g(ScriptedDraw().draw());
        // Before any score the text is five zeros, not "0".
        QCOMPARE(g.scoreText(), QStringLiteral("00000"));
        g.player().placeOn(row, col);
        g.playerTick();
        QCOMPARE(g.score(), points);
        QCOMPARE(g.scoreText(), QString::number(points));
        QVERIFY(!g.fruitPresent(row, col));
        g.playerTick(); // the fruit is gone: nothing more
        QCOMPARE(g.score(), points);
    }

    void mouthOpensAndCloses()
    {
        MazeGame g(ScriptedDraw().draw());
        // Image 2 shows at the start; each mouthTick then steps through 0, 1, 2, 1, 0, 1, with
        // exactly one of the three images visible after each.
        QCOMPARE(g.imageShown(2), true);
        QCOMPARE(g.imageShown(0) || g.imageShown(1), false);
        for (int expected : {0, 1, 2, 1, 0, 1}) {
            g.mouthTick();
            for (int i = 0; i < 3; ++i)
                QCOMPARE(g.imageShown(i), i == expected);
        }
    }

    // Each cleared board shortens moveInterval by 10 from 100, down to a floor of 10: eight boards
    // give 20, nine give 10 and twelve still give 10.
    void clearedBoardRefillsAndSpeedsUp_data()
    {
        QTest::addColumn<int>("boards");
        QTest::addColumn<int>("interval");
        QTest::newRow("none") << 0 << 100;
        QTest::newRow("one") << 1 << 90;
        QTest::newRow("two") << 2 << 80;
        QTest::newRow("three") << 3 << 70;
        QTest::newRow("eight") << 8 << 20;
        QTest::newRow("nine") << 9 << 10;
        QTest::newRow("twelve") << 12 << 10;
    }

    void clearedBoardRefillsAndSpeedsUp()
    {
        QFETCH(int, boards);
        MazeGame g(ScriptedDraw().draw());
        // With the start fruit eaten first, each refill below can be checked to leave (8,1) empty.
        g.playerTick(); // eats the start fruit
        g.player().placeOn(3, 5);
        int score = g.score();
        for (int b = 0; b < boards; ++b) {
            // Leaves (3,5), where the player stands, as the only fruit, so the next tick eats it
            // and clears the board.
            for (int r = 1; r <= Maze::Rows; ++r)
                for (int c = 1; c <= Maze::Cols; ++c)
                    g.setFruitPresent(r, c, r == 3 && c == 5);
            g.playerTick();
            score += 5;
            // The refill restores 79 of the 80 fruits, leaving (8,1) empty but putting one back on
            // (3,5) under the player, and the game keeps running.
            QCOMPARE(g.fruitsPresent(), 79);
            QVERIFY(!g.fruitPresent(8, 1));
            QVERIFY(g.fruitPresent(3, 5));
            QCOMPARE(g.score(), score);
            QVERIFY(g.running());
        }
        QTEST(g.moveInterval(), "interval");
        // Refills never move the player: after the last one it is still at column 5's left pixel.
        QCOMPARE(g.player().left, Maze::cellLeft(5));
    }

    // One fruit left at (1,1) while the player's tick finds nothing at the start cell must not
    // count as a cleared board: no refill and no speed-up.
    void boardWithFruitsLeftIsNotCleared()
    {
        MazeGame g(ScriptedDraw().draw());
        for (int r = 1; r <= Maze::Rows; ++r)
            for (int c = 1; c <= Maze::Cols; ++c)
                g.setFruitPresent(r, c, r == 1 && c == 1);
        g.playerTick();
        QCOMPARE(g.fruitsPresent(), 1);
        QCOMPARE(g.moveInterval(), 100);
    }

    void novoStartsAfreshButKeepsSpeedAndDirections()
    {
        ScriptedDraw script;
        MazeGame g(script.draw());
        for (int b = 0; b < 2; ++b) {
            for (int r = 1; r <= Maze::Rows; ++r)
                for (int c = 1; c <= Maze::Cols; ++c)
                    g.setFruitPresent(r, c, r == 8 && c == 1);
            g.playerTick();
        }
        // Two boards cleared from the start cell give 80.
        QCOMPARE(g.moveInterval(), 80);
        *script.values << 2 << 3;
        // Move ticks first, so each monster has recognised a cell before its draw; the queued 2
        // and 3 are taken by the two draws below.
        for (int m = 0; m < 3; ++m)
            g.monsterMoveTick(m);
        g.monsterDirectionDraw(0); // down
        g.monsterDirectionDraw(1); // right
        for (int i = 0; i < 20; ++i)
            for (int m = 0; m < 3; ++m)
                g.monsterMoveTick(m);
        // A copy of monster 1's piece after 20 moves, to compare after novo.
        const Maze::Piece two = g.monster(1).piece;
        g.player().placeOn(4, 4);
        g.setPlayerDirection(Direction::Left);
        g.setFruitPresent(5, 5, false);

        // The test expects novo to reset score and board and to put the player and monster 0 back
        // on their start cells, while the speed, the player's direction, monster 0's direction and
        // monster 1's position and direction carry over.
        g.novo();
        QCOMPARE(g.scoreText(), QStringLiteral("00000"));
        QCOMPARE(g.score(), 0);
        // The restart board matches a refilled one: 79 fruits, start cell empty.
        QCOMPARE(g.fruitsPresent(), 79);
        QVERIFY(!g.fruitPresent(8, 1));
        QCOMPARE(g.moveInterval(), 80);
        QCOMPARE(QPoint(g.player().left, g.player().top), QPoint(5, 263));
        QCOMPARE(QPoint(g.player().col, g.player().row), QPoint(1, 8));
        QCOMPARE(g.player().dir, Direction::Left);
        const Maze::Piece &one = g.monster(0).piece;
        QCOMPARE(QPoint(one.left, one.top), QPoint(347, 5));
        QCOMPARE(QPoint(one.col, one.row), QPoint(10, 1));
        QCOMPARE(one.dir, Direction::Down);
        QCOMPARE(QPoint(g.monster(1).piece.left, g.monster(1).piece.top), QPoint(two.left, two.top));
        QCOMPARE(g.monster(1).piece.dir, two.dir);
    }

    // drawn uses 0 for up, 1 for left, 2 for down and 3 for right, as the row names show; a
    // refused draw leaves the monster heading left.
    void directionDraws_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<Direction>("dirAfter");
        // The monster heads left before the draw.
        QTest::newRow("(5,3) down refused") << 5 << 3 << 2 << Direction::Left;
        QTest::newRow("(6,3) down accepted") << 6 << 3 << 2 << Direction::Down;
        QTest::newRow("(1,4) up refused") << 1 << 4 << 0 << Direction::Left;
        QTest::newRow("(2,2) up refused") << 2 << 2 << 0 << Direction::Left;
        QTest::newRow("(4,5) right refused") << 4 << 5 << 3 << Direction::Left;
        QTest::newRow("(4,6) left refused") << 4 << 6 << 1 << Direction::Left;
        QTest::newRow("(4,5) left accepted") << 4 << 5 << 1 << Direction::Left;
        QTest::newRow("(4,5) up accepted") << 4 << 5 << 0 << Direction::Up;
        QTest::newRow("(8,10) right refused") << 8 << 10 << 3 << Direction::Left;
        // Reversing is allowed: right, straight back from left, is accepted at (3,3).
        QTest::newRow("(3,3) turning back") << 3 << 3 << 3 << Direction::Right;
    }

    void directionDraws()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, drawn);
        ScriptedDraw script;
        MazeGame g(script.draw());
        // placeOn gives the monster a recognised cell, so the draw is checked against that cell's
        // walls; compare monsterWithoutCellAcceptsEveryDraw.
        g.monster(1).piece.placeOn(row, col);
        g.monster(1).piece.dir = Direction::Left;
        *script.values << drawn;
        g.monsterDirectionDraw(1);
        QTEST(g.monster(1).piece.dir, "dirAfter");
    }

    void monsterWithoutCellAcceptsEveryDraw()
    {
        ScriptedDraw script;
        MazeGame g(script.draw());
        // Monster 1 stands on (1,10) but has not moved yet, so up is taken.
        *script.values << 0 << 3;
        // Takes the queued 0, up, which is accepted although row 1 is walled above.
        g.monsterDirectionDraw(0);
        QCOMPARE(g.monster(0).piece.dir, Direction::Up);
        g.monsterMoveTick(0);
        QCOMPARE(QPoint(g.monster(0).piece.col, g.monster(0).piece.row), QPoint(10, 1));
        // Right is refused now that column 10 is recognised, so the direction stays up.
        g.monsterDirectionDraw(0); // right, into the edge
        QCOMPARE(g.monster(0).piece.dir, Direction::Up);
    }

    void seededDrawIsEvenAndRepeatable()
    {
        // Two draws from the same seed must yield the same stream.
        const MazeGame::Draw a = MazeGame::seededDraw(2024), b = MazeGame::seededDraw(2024);
        int count[4] = {};
        for (int i = 0; i < 4000; ++i) {
            const int v = a();
            QVERIFY(v >= 0 && v < 4);
            QCOMPARE(b(), v);
            ++count[v];
        }
        // 4000 draws over four values expect 1000 of each; every count must stay within 100 of
        // that.
        for (int n : count)
            QVERIFY2(n > 900 && n < 1100, qPrintable(QString::number(n)));
    }

    // Each pair gives shown[0] and shown[1] before each of five monsterPictureTick calls; monster
    // index 1 starts with both pictures shown, the other two with only the first.
    void monsterPicturesAlternate_data()
    {
        QTest::addColumn<QString>("monster");
        QTest::addColumn<QString>("shown"); // first/second picture after 0..4 ticks
        QTest::newRow("1") << "1" << "10 10 10 01 10";
        QTest::newRow("2") << "2" << "11 11 10 01 10";
        QTest::newRow("V") << "V" << "10 10 10 01 10";
    }

    void monsterPicturesAlternate()
    {
        QFETCH(QString, monster);
        QFETCH(QString, shown);
        MazeGame g(ScriptedDraw().draw());
        const int m = monsterByName(monster);
        QStringList seen;
        for (int i = 0; i < 5; ++i) {
            seen << QStringLiteral("%1%2").arg(int(g.monster(m).shown[0])).arg(int(g.monster(m).shown[1]));
            g.monsterPictureTick(m);
        }
        QCOMPARE(seen.join(' '), shown);
    }

    void monstersStandStillUntilADrawThenRunToTheEdge()
    {
        ScriptedDraw script;
        MazeGame g(script.draw());
        // Without a draw, monster 1 stays on (1,1) at left 5, top 5 through five move ticks.
        for (int i = 0; i < 5; ++i)
            g.monsterMoveTick(1);
        QCOMPARE(QPoint(g.monster(1).piece.left, g.monster(1).piece.top), QPoint(5, 5));
        QCOMPARE(QPoint(g.monster(1).piece.col, g.monster(1).piece.row), QPoint(1, 1));
        // The player's direction is set only so the end of the test can show that monster movement
        // leaves it alone.
        g.setPlayerDirection(Direction::Up);
        *script.values << 2; // down column 1
        g.monsterDirectionDraw(1);
        // Every step down keeps left at 5; after 100 ticks the monster rests at the bottom, top
        // 263, with direction None.
        for (int i = 0; i < 100; ++i) {
            g.monsterMoveTick(1);
            QCOMPARE(g.monster(1).piece.left, 5);
        }
        QCOMPARE(g.monster(1).piece.top, 263);
        QCOMPARE(g.monster(1).piece.dir, Direction::None);
        QCOMPARE(g.player().dir, Direction::Up);
    }

    void monsterInThePlayersCellEndsTheGameAtThePlayersTick()
    {
        ScriptedDraw script;
        MazeGame g(script.draw());
        // Monster V runs left along row 8 onto the player, who stands still on (8,1).
        g.monsterMoveTick(2);
        *script.values << 1;
        g.monsterDirectionDraw(2);
        g.monsterMoveTick(1);
        g.monsterMoveTick(0);
        // Bounded loop: moves monster 2 until it reaches column 1 or 100 ticks pass.
        for (int i = 0; i < 100 && g.monster(2).piece.col != 1; ++i)
            g.monsterMoveTick(2);
        QCOMPARE(QPoint(g.monster(2).piece.col, g.monster(2).piece.row), QPoint(1, 8));
        // A monster on the player's cell does not end the game by itself; the check comes in
        // playerTick.
        QVERIFY(g.running());

        g.playerTick();
        QVERIFY(!g.running());
        // Game over hides all three player images, while monster 2 stays shown.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!g.imageShown(i));
        QVERIFY(g.monster(2).shown[0]);
        // The rest of that tick still ran: the start fruit was eaten.
        QCOMPARE(g.scoreText(), QStringLiteral("5"));
        QVERIFY(!g.fruitPresent(8, 1));

        g.novo();
        QVERIFY(g.running());
        QCOMPARE(g.scoreText(), QStringLiteral("00000"));
        // After novo the first mouth tick shows image 0 again, as in a new game.
        g.mouthTick();
        QVERIFY(g.imageShown(0));
    }

    void monstersSharingACellChangeNothing()
    {
        MazeGame g(ScriptedDraw().draw());
        // Two monsters on the same cell, (4,4), away from the player, must not end the game.
        g.monster(0).piece.placeOn(4, 4);
        g.monster(1).piece.placeOn(4, 4);
        g.monsterMoveTick(0);
        g.monsterMoveTick(1);
        g.playerTick();
        QVERIFY(g.running());
    }
};

QTEST_GUILESS_MAIN(TestMazeGame)
#include "tst_mazegame.moc"
