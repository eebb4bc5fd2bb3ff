#pragma once
#include <QDialog>
#include <functional>
#include <memory>

class QTimer;

namespace operacao {

namespace Ui {
class TfmAdvert;
}

// The line alarm: holds the desk while the board's line-check input reads open.
// It cannot be closed until the door string reads "F" at the line-check position.
class TfmAdvert : public QDialog {
    Q_OBJECT
public:
    // `lePortas` reads the door string; `posicao` is the 1-based line-check position.
    TfmAdvert(std::function<QString()> lePortas, int posicao, QWidget *parent = nullptr);
    ~TfmAdvert() override;

    std::unique_ptr<Ui::TfmAdvert> ui;
    QTimer *Timer1;

public slots:
    void Timer1Timer();

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::function<QString()> m_lePortas;
    int m_posicao;
    bool m_podeFechar = false;
};

} // namespace operacao
