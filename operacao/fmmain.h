#pragma once
#include <QMainWindow>

namespace operacao {

namespace Ui { class TfmMain; }

// The front desk's main window.
class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfmMain(QWidget *parent = nullptr);
    ~TfmMain() override;

    Ui::TfmMain *ui;

public slots:
    // Ends the program; the data module commits and disconnects as it goes.
    void Sair1Click();
};

} // namespace operacao
