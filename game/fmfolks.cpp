/*
 * Hosts a MazeGame in a dialog. The constructor binds the form's labels to the player, monster and
 * fruit pictures, and creates one timer for each rhythm of the game. Every timer and menu slot
 * asks the game for one step and then calls refresh. Refresh moves the labels to the game's
 * positions, shows the current frames, adjusts the monster speed, and starts or stops all timers
 * to match whether the game runs. Keys only set the player's heading; the next player tick acts on
 * it.
 */
#include "fmfolks.h"
#include "gameart.h"
#include "ui_fmfolks.h"

#include <QKeyEvent>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>

using Maze::Direction;

TfmFolks::TfmFolks(QWidget *parent, MazeGame::Draw draw)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TfmFolks>())
    , m_game(draw ? std::move(draw) : MazeGame::seededDraw(QRandomGenerator::system()->generate()))
{
    ui->setupUi(this);
    connect(ui->Novo1, &QAction::triggered, this, &TfmFolks::Novo1Click);
    connect(ui->Sair1, &QAction::triggered, this, &TfmFolks::Sair1Click);

    m_images = {ui->Image1, ui->Image2, ui->Image3};
    for (int i = 0; i < 3; ++i)
        m_images[i]->setPixmap(GameArt::mouth(i));
    // The rows follow monster indices 0, 1 and 2, matching the move and picture timers created
    // below.
    m_monsterPictures = {{{ui->Monstro1, ui->Monstro2}, {ui->Monstro3a, ui->Monstro3b}, {ui->MonstroV1, ui->MonstroV2}}};
    for (int m = 0; m < MazeGame::MonsterCount; ++m)
        for (int f = 0; f < 2; ++f)
            m_monsterPictures[m][f]->setPixmap(GameArt::monster(m, f));
    const QPixmap fruit = GameArt::fruit(false), bonus = GameArt::fruit(true);
    // Fruit labels are found by name on the 1-based grid, for example Fruta3_4 for row 3 column 4,
    // and are stored 0-based.
    for (int r = 1; r <= Maze::Rows; ++r) {
        for (int c = 1; c <= Maze::Cols; ++c) {
            const QString name = QStringLiteral("Fruta%1_%2").arg(r).arg(c);
            QLabel *l = ui->Panel1->findChild<QLabel *>(name);
            if (!l) // a few carry a small f
                l = ui->Panel1->findChild<QLabel *>(QStringLiteral("fruta%1_%2").arg(r).arg(c));
            // Every grid cell needs a label, because refresh dereferences each one.
            Q_ASSERT(l);
            l->setPixmap(MazeGame::isBonusFruit(r, c) ? bonus : fruit);
            m_fruits[r - 1][c - 1] = l;
        }
    }

    // Only the three move timers are kept apart, because refresh retunes their interval from the
    // game's move speed.
    addTimer("Sorrir", 300, &TfmFolks::SorrirTimer);
    addTimer("Movimentar", 100, &TfmFolks::MovimentarTimer);
    m_moveTimers[0] = addTimer("Monstro_1", MazeGame::StartInterval, &TfmFolks::Monstro_1Timer);
    addTimer("SorrirMonstro1", 300, &TfmFolks::SorrirMonstro1Timer);
    addTimer("RandomMonstro1", 500, &TfmFolks::RandomMonstro1Timer);
    m_moveTimers[1] = addTimer("Monstro_2", MazeGame::StartInterval, &TfmFolks::Monstro_2Timer);
    addTimer("SorrirMonstro2", 300, &TfmFolks::SorrirMonstro2Timer);
    addTimer("RandomMonstro2", 600, &TfmFolks::RandomMonstro2Timer);
    m_moveTimers[2] = addTimer("MonstroV", MazeGame::StartInterval, &TfmFolks::MonstroVTimer);
    addTimer("SorrirMonstrov", 300, &TfmFolks::SorrirMonstrovTimer);
    addTimer("RandomMonstroV", 600, &TfmFolks::RandomMonstroVTimer);

    // Refresh places the pictures before adjustSize measures the dialog; the dialog is then
    // centred on its screen's available area.
    refresh();
    adjustSize();
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

TfmFolks::~TfmFolks() = default;

QTimer *TfmFolks::addTimer(const char *name, int interval, void (TfmFolks::*handler)())
{
    auto *t = new QTimer(this);
    t->setObjectName(QLatin1String(name));
    t->setInterval(interval);
    connect(t, &QTimer::timeout, this, handler);
    m_timers << t;
    return t;
}

void TfmFolks::refresh()
{
    const Maze::Piece &pl = m_game.player();
    for (int i = 0; i < 3; ++i) {
        m_images[i]->move(pl.left, pl.top);
        m_images[i]->setVisible(m_game.imageShown(i));
    }
    for (int m = 0; m < MazeGame::MonsterCount; ++m) {
        const MazeGame::Monster &mo = m_game.monster(m);
        for (int f = 0; f < 2; ++f) {
            m_monsterPictures[m][f]->move(mo.piece.left, mo.piece.top);
            m_monsterPictures[m][f]->setVisible(mo.shown[f]);
        }
        // The interval is set only when it changed, since setting it on an active timer restarts
        // that timer.
        if (m_moveTimers[m]->interval() != m_game.moveInterval())
            m_moveTimers[m]->setInterval(m_game.moveInterval());
    }
    for (int r = 1; r <= Maze::Rows; ++r)
        for (int c = 1; c <= Maze::Cols; ++c)
            m_fruits[r - 1][c - 1]->setVisible(m_game.fruitPresent(r, c));
    ui->lbPontos->setText(m_game.scoreText());
    // Timers already running keep their rhythm.
    for (QTimer *t : std::as_const(m_timers)) {
        if (m_game.running() && !t->isActive())
            t->start();
        else if (!m_game.running() && t->isActive())
            t->stop();
    }
    update();
}

// Each handler changes the game first and refreshes after, so the labels show the state that the
// tick produced.
void TfmFolks::SorrirTimer() { m_game.mouthTick(); refresh(); }
void TfmFolks::MovimentarTimer() { m_game.playerTick(); refresh(); }
void TfmFolks::Monstro_1Timer() { m_game.monsterMoveTick(0); refresh(); }
void TfmFolks::Monstro_2Timer() { m_game.monsterMoveTick(1); refresh(); }
void TfmFolks::MonstroVTimer() { m_game.monsterMoveTick(2); refresh(); }
void TfmFolks::SorrirMonstro1Timer() { m_game.monsterPictureTick(0); refresh(); }
void TfmFolks::SorrirMonstro2Timer() { m_game.monsterPictureTick(1); refresh(); }
void TfmFolks::SorrirMonstrovTimer() { m_game.monsterPictureTick(2); refresh(); }
void TfmFolks::RandomMonstro1Timer() { m_game.monsterDirectionDraw(0); refresh(); }
void TfmFolks::RandomMonstro2Timer() { m_game.monsterDirectionDraw(1); refresh(); }
void TfmFolks::RandomMonstroVTimer() { m_game.monsterDirectionDraw(2); refresh(); }
// Novo resets the pieces and marks the game running, so the refresh that follows starts every
// stopped timer.
void TfmFolks::Novo1Click() { m_game.novo(); refresh(); }
void TfmFolks::Sair1Click() { close(); }

void TfmFolks::keyPressEvent(QKeyEvent *e)
{
    // Arrows whatever the modifiers; the digits of the numeric pad as typed.
    // Esc is swallowed here so it does not close the game.
    switch (e->key()) {
    case Qt::Key_Left: m_game.setPlayerDirection(Direction::Left); return;
    case Qt::Key_Up: m_game.setPlayerDirection(Direction::Up); return;
    case Qt::Key_Right: m_game.setPlayerDirection(Direction::Right); return;
    case Qt::Key_Down: m_game.setPlayerDirection(Direction::Down); return;
    default: break;
    }
    // Keys other than arrows are matched by their text: 5 stops the player, and any other key is
    // dropped without reaching QDialog.
    const QString t = e->text();
    if (t == QLatin1String("4"))
        m_game.setPlayerDirection(Direction::Left);
    else if (t == QLatin1String("8"))
        m_game.setPlayerDirection(Direction::Up);
    else if (t == QLatin1String("6"))
        m_game.setPlayerDirection(Direction::Right);
    else if (t == QLatin1String("2"))
        m_game.setPlayerDirection(Direction::Down);
    else if (t == QLatin1String("5"))
        m_game.setPlayerDirection(Direction::None);
}

void AbreJogo(QWidget *parent)
{
    // The dialog lives on the stack, so exec blocks until it closes, and the dialog's timers and
    // game go with it.
    TfmFolks f(parent);
    f.exec();
}
