#pragma once
#include "mazegame.h"

#include <QDialog>
#include <array>
#include <memory>

class QLabel;
class QTimer;

namespace Ui {
class TfmFolks;
}

// The hidden maze game of the about box. Each opening is a new window, so it
// starts from scratch; the speed reached lives only as long as the window.
class TfmFolks : public QDialog {
    Q_OBJECT
public:
    // An empty draw gets a generator seeded from the system.
    explicit TfmFolks(QWidget *parent = nullptr, MazeGame::Draw draw = {});
    ~TfmFolks() override;

    MazeGame &game() { return m_game; }

public slots:
    void SorrirTimer();
    void MovimentarTimer();
    void Monstro_1Timer();
    void Monstro_2Timer();
    void MonstroVTimer();
    void SorrirMonstro1Timer();
    void SorrirMonstro2Timer();
    void SorrirMonstrovTimer();
    void RandomMonstro1Timer();
    void RandomMonstro2Timer();
    void RandomMonstroVTimer();
    void Novo1Click();
    void Sair1Click();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QTimer *addTimer(const char *name, int interval, void (TfmFolks::*handler)());
    // Puts the pictures, the score and the timers where the game stands.
    void refresh();

    std::unique_ptr<Ui::TfmFolks> ui;
    MazeGame m_game;
    std::array<QLabel *, 3> m_images{};
    std::array<std::array<QLabel *, 2>, MazeGame::MonsterCount> m_monsterPictures{};
    std::array<std::array<QLabel *, Maze::Cols>, Maze::Rows> m_fruits{};
    std::array<QTimer *, MazeGame::MonsterCount> m_moveTimers{};
    QList<QTimer *> m_timers;
};

// Opens the game modally over `parent` and frees it when it closes.
void AbreJogo(QWidget *parent);
