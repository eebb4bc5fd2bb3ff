/*
 * Exercises the maze game window through its public slots and child widgets, with every draw fixed
 * at 0 so the monsters' choices repeat from run to run. The helpers in the anonymous namespace set
 * up boards and find named labels. The tests check the layout of fruit, walls and pieces, the
 * eleven timers and how monster speed grows per cleared board, key steering, menu shortcuts, a
 * catch stopping every timer with Novo restarting play, and AbreJogo opening a separate modal
 * window on each call.
 */
#include "fmfolks.h"
#include "gameart.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <QtTest>

using Maze::Direction;
// Registers Direction with the meta-type system so it can be a QTest data column and be read back
// with QFETCH and QTEST.
Q_DECLARE_METATYPE(Direction)

namespace {

// The monster movement timers: they start at 100 ms and, as the tests below check, drop to 90
// after one cleared board and to 80 after two.
const QStringList MonsterTimers{"Monstro_1", "Monstro_2", "MonstroV"};

// All eleven game timers; the tests expect every one active during play, none active after a
// catch, and every one active again after Novo.
QStringList timerNames()
{
    return {"Sorrir", "Movimentar", "Monstro_1", "SorrirMonstro1", "RandomMonstro1", "Monstro_2",
            "SorrirMonstro2", "RandomMonstro2", "MonstroV", "SorrirMonstrov", "RandomMonstroV"};
}

// The lambda keeps its own copy of v, so each draw the window makes returns that same value.
MazeGame::Draw fixedDraw(int v)
{
    return [v] { return v; };
}

// Empties the board but for the fruit under the player, which the next tick eats.
void leaveOnlyPlayersFruit(MazeGame &g)
{
    // Rows and columns count from 1 up to Maze::Rows and Maze::Cols inclusive; fruit stays only on
    // the player's current cell.
    for (int r = 1; r <= Maze::Rows; ++r)
        for (int c = 1; c <= Maze::Cols; ++c)
            g.setFruitPresent(r, c, r == g.player().row && c == g.player().col);
}

// Returns null when no label has that name, so each name the tests pass must exist in the window.
QLabel *label(QWidget &w, const char *name) { return w.findChild<QLabel *>(name); }

} // namespace

class TestFmFolks : public QObject {
    Q_OBJECT

private slots:
    void windowHasItsBoardAndPieces()
    {
        TfmFolks w(nullptr, fixedDraw(0));
        QCOMPARE(w.windowTitle(), QStringLiteral("Vormalek Reviruvi Dezodovadira"));
        QCOMPARE(w.findChild<QWidget *>("clientArea")->size(), QSize(383, 356));
        // Equal minimum and maximum sizes fix the window size.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));

        const QImage ordinary = GameArt::fruit(false).toImage(), bonus = GameArt::fruit(true).toImage();
        int fruits = 0, bonuses = 0;
        for (QLabel *l : w.findChildren<QLabel *>()) {
            // Case-insensitive because some labels are spelled in lower case, such as fruta8_1.
            if (!l->objectName().startsWith("Fruta", Qt::CaseInsensitive))
                continue;
            ++fruits;
            QVERIFY(l->isVisibleTo(&w));
            QCOMPARE(l->size(), QSize(32, 32));
            const QImage img = l->pixmap().toImage();
            QVERIFY(img == ordinary || img == bonus);
            bonuses += img == bonus;
        }
        QCOMPARE(fruits, 80);
        QCOMPARE(bonuses, 4);
        // The four bonus fruits sit at cells 2,2 and 2,9 and 7,2 and 7,9; every other fruit must
        // match the ordinary art.
        for (const char *name : {"Fruta2_2", "Fruta2_9", "Fruta7_2", "Fruta7_9"})
            QCOMPARE(label(w, name)->pixmap().toImage(), bonus);
        QCOMPARE(label(w, "fruta8_1")->pos(), QPoint(5, 263));
        QCOMPARE(label(w, "Fruta3_10")->pos(), QPoint(347, 77));

        QVERIFY(!label(w, "Image1")->isVisibleTo(&w));
        QVERIFY(!label(w, "Image2")->isVisibleTo(&w));
        QVERIFY(label(w, "Image3")->isVisibleTo(&w));
        // Image3 shares fruta8_1's position, so the player starts on cell 8,1.
        QCOMPARE(label(w, "Image3")->pos(), QPoint(5, 263));
        QVERIFY(label(w, "Monstro3a")->isVisibleTo(&w) && label(w, "Monstro3b")->isVisibleTo(&w));
        QVERIFY(label(w, "Monstro1")->isVisibleTo(&w) && !label(w, "Monstro2")->isVisibleTo(&w));
        QCOMPARE(label(w, "MonstroV1")->pos(), QPoint(347, 263));

        auto *menu = w.findChild<QMenu *>("Jogo1");
        QCOMPARE(menu->title(), QStringLiteral("&Jogo"));
        QCOMPARE(menu->actions().size(), 3);
        QCOMPARE(menu->actions()[0]->text(), QStringLiteral("&Novo"));
        QVERIFY(menu->actions()[1]->isSeparator());
        QCOMPARE(menu->actions()[2]->text(), QStringLiteral("&Sair"));
    }

    // The drawn bars close exactly the gaps that the wall table closes.
    void barsDrawTheWallTable()
    {
        TfmFolks w(nullptr, fixedDraw(0));
        QWidget *board = w.findChild<QWidget *>("Panel1");
        int bars = 0;
        // QLabel derives from QFrame, so a frame counts as a bar only when it is not a label.
        for (QFrame *f : board->findChildren<QFrame *>(Qt::FindDirectChildrenOnly))
            bars += !qobject_cast<QLabel *>(f);
        QCOMPARE(bars, 27);

        const QImage img = board->grab().toImage();
        auto black = [&](int x, int y) { return img.pixelColor(x, y) == QColor(Qt::black); };
        for (int r = 1; r <= Maze::Rows; ++r) {
            for (int c = 1; c <= Maze::Cols; ++c) {
                if (c < Maze::Cols) {
                    // A cell image is 32 px, so 35 px right of its left edge falls in the gap
                    // beside it, at mid-height; that pixel must be black exactly when the wall
                    // table blocks the move right.
                    const int x = Maze::cellLeft(c) + 35, y = Maze::cellTop(r) + 16;
                    QVERIFY2(black(x, y) == Maze::blocked(r, c, Direction::Right),
                             qPrintable(QStringLiteral("right of %1,%2").arg(r).arg(c)));
                }
                if (r < Maze::Rows) {
                    // Samples halfway between the cell's bottom edge (top plus 32) and the next
                    // row's top, in the middle of the column.
                    const int x = Maze::cellLeft(c) + 16, y = (Maze::cellTop(r) + 32 + Maze::cellTop(r + 1)) / 2;
                    QVERIFY2(black(x, y) == Maze::blocked(r, c, Direction::Down),
                             qPrintable(QStringLiteral("below %1,%2").arg(r).arg(c)));
                }
            }
        }
    }

    void timersAndSpeed_data()
    {
        QTest::addColumn<QString>("timer");
        QTest::addColumn<int>("interval");
        // The interval after one cleared board; only the monster timers change, from 100 to 90.
        QTest::addColumn<int>("afterOneBoard");
        QTest::newRow("Sorrir") << "Sorrir" << 300 << 300;
        QTest::newRow("Movimentar") << "Movimentar" << 100 << 100;
        for (const QString &t : MonsterTimers)
            QTest::newRow(qPrintable(t)) << t << 100 << 90;
        for (const char *t : {"SorrirMonstro1", "SorrirMonstro2", "SorrirMonstrov"})
            QTest::newRow(t) << t << 300 << 300;
        QTest::newRow("RandomMonstro1") << "RandomMonstro1" << 500 << 500;
        QTest::newRow("RandomMonstro2") << "RandomMonstro2" << 600 << 600;
        QTest::newRow("RandomMonstroV") << "RandomMonstroV" << 600 << 600;
    }

    void timersAndSpeed()
    {
        QFETCH(QString, timer);
        TfmFolks w(nullptr, fixedDraw(0));
        auto *t = w.findChild<QTimer *>(timer);
        QVERIFY(t && t->isActive());
        QTEST(t->interval(), "interval");
        leaveOnlyPlayersFruit(w.game());
        // One tick eats the last fruit; afterwards Fruta1_1 is visible again and the fruit on the
        // player's cell 8,1 is hidden, showing that a new board was laid.
        w.MovimentarTimer();
        QCOMPARE(label(w, "Fruta1_1")->isVisibleTo(&w), true);
        QCOMPARE(label(w, "fruta8_1")->isVisibleTo(&w), false);
        QVERIFY(t->isActive());
        QTEST(t->interval(), "afterOneBoard");
    }

    void keysSteerThePlayer_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Direction>("before");
        QTest::addColumn<Direction>("after");
        // Arrows steer with or without shift, ctrl or alt; 4, 8, 6 and 2 steer too, 5 sets None,
        // and other keys keep the direction. Each steering row starts from a different direction
        // so the change is visible.
        QTest::newRow("left arrow") << int(Qt::Key_Left) << 0 << "" << Direction::Right << Direction::Left;
        QTest::newRow("shift up arrow") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << "" << Direction::Left << Direction::Up;
        QTest::newRow("ctrl right arrow") << int(Qt::Key_Right) << int(Qt::ControlModifier) << "" << Direction::Left << Direction::Right;
        QTest::newRow("alt down arrow") << int(Qt::Key_Down) << int(Qt::AltModifier) << "" << Direction::Left << Direction::Down;
        QTest::newRow("4") << int(Qt::Key_4) << 0 << "4" << Direction::Right << Direction::Left;
        QTest::newRow("8") << int(Qt::Key_8) << 0 << "8" << Direction::Left << Direction::Up;
        QTest::newRow("6 on the keypad") << int(Qt::Key_6) << int(Qt::KeypadModifier) << "6" << Direction::Left << Direction::Right;
        QTest::newRow("2") << int(Qt::Key_2) << 0 << "2" << Direction::Left << Direction::Down;
        QTest::newRow("5 stands still") << int(Qt::Key_5) << 0 << "5" << Direction::Left << Direction::None;
        QTest::newRow("7 does nothing") << int(Qt::Key_7) << 0 << "7" << Direction::Left << Direction::Left;
        QTest::newRow("a does nothing") << int(Qt::Key_A) << 0 << "a" << Direction::Up << Direction::Up;
        QTest::newRow("escape does nothing") << int(Qt::Key_Escape) << 0 << "\x1b" << Direction::Up << Direction::Up;
    }

    void keysSteerThePlayer()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(Direction, before);
        TfmFolks w(nullptr, fixedDraw(0));
        w.show();
        w.game().setPlayerDirection(before);
        // The key text is passed so digit keys carry their character; row 6 also carries the
        // keypad modifier.
        QTest::sendKeyEvent(QTest::Click, &w, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        QTEST(w.game().player().dir, "after");
        QVERIFY(w.isVisible()); // Esc does not close the game
    }

    void menuShortcutsWork()
    {
        TfmFolks w(nullptr, fixedDraw(0));
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Moving the player off the start cell makes F2's reset visible: Image3 must return to
        // 5,263 and the score to 00000.
        w.game().player().placeOn(3, 5);
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(label(w, "Image3")->pos(), QPoint(5, 263));
        QCOMPARE(label(w, "lbPontos")->text(), QStringLiteral("00000"));
        QTest::keyClick(&w, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!w.isVisible());
    }

    void catchEndsTheGameAndNovoStartsAgain()
    {
        TfmFolks w(nullptr, fixedDraw(0));
        MazeGame &g = w.game();
        // Two cleared boards first: the speed must survive the new game.
        for (int b = 0; b < 2; ++b) {
            leaveOnlyPlayersFruit(g);
            w.MovimentarTimer();
        }
        // Two cleared boards: 100, then 90, then 80 ms, and the score reads 10.
        QCOMPARE(w.findChild<QTimer *>("Monstro_1")->interval(), 80);
        QCOMPARE(label(w, "lbPontos")->text(), QStringLiteral("10"));

        // Monster 1 steps into the player's cell; the player stands still.
        g.monster(0).piece.left = 10;
        g.monster(0).piece.top = 260;
        w.Monstro_1Timer();
        for (const QString &t : timerNames())
            QVERIFY(w.findChild<QTimer *>(t)->isActive());
        w.MovimentarTimer();
        for (const QString &t : timerNames())
            QVERIFY2(!w.findChild<QTimer *>(t)->isActive(), qPrintable(t));
        for (const char *i : {"Image1", "Image2", "Image3"})
            QVERIFY(!label(w, i)->isVisibleTo(&w));
        QVERIFY(label(w, "Monstro1")->isVisibleTo(&w));
        // A catch leaves the score as it was.
        QCOMPARE(label(w, "lbPontos")->text(), QStringLiteral("10"));

        w.Novo1Click();
        QCOMPARE(label(w, "lbPontos")->text(), QStringLiteral("00000"));
        for (const QString &t : timerNames())
            QVERIFY(w.findChild<QTimer *>(t)->isActive());
        for (const QString &t : MonsterTimers)
            QCOMPARE(w.findChild<QTimer *>(t)->interval(), 80);
        QCOMPARE(label(w, "Monstro1")->pos(), QPoint(347, 5));
        QCOMPARE(label(w, "Monstro2")->pos(), QPoint(347, 5));
        QVERIFY(!label(w, "Image1")->isVisibleTo(&w));
        // Image1 appears only with the first SorrirTimer tick after the restart.
        w.SorrirTimer();
        QVERIFY(label(w, "Image1")->isVisibleTo(&w));
        w.MovimentarTimer();
        // After a tick the score reads 0 rather than the 00000 shown on a new game.
        QCOMPARE(label(w, "lbPontos")->text(), QStringLiteral("0"));
        QVERIFY(w.findChild<QTimer *>("Movimentar")->isActive());
    }

    void abreJogoOpensAFreshModalGameEachTime()
    {
        QList<int> intervals;
        QList<QPointer<TfmFolks>> opened;
        QTimer poll;
        poll.setInterval(10);
        // AbreJogo runs a modal loop, so this poll, firing inside that loop, finds the new window,
        // records its starting speed, clears a board in it and closes it; the second window must
        // again start at 100 ms.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *w = qobject_cast<TfmFolks *>(QApplication::activeModalWidget());
            if (!w || opened.contains(w))
                return;
            opened << w;
            intervals << w->findChild<QTimer *>("Monstro_1")->interval();
            leaveOnlyPlayersFruit(w->game());
            w->MovimentarTimer(); // faster from here on, in this window only
            w->close();
        });
        poll.start();
        AbreJogo(nullptr);
        AbreJogo(nullptr);
        poll.stop();
        QCOMPARE(opened.size(), 2);
        QCOMPARE(intervals, QList<int>({100, 100}));
        // Both pointers null: each window is destroyed once it closes.
        QVERIFY(opened[0].isNull() && opened[1].isNull());
    }
};

QTEST_MAIN(TestFmFolks)
#include "tst_fmfolks.moc"
