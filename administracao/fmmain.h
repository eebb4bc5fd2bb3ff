#pragma once
#include <QMainWindow>

namespace administracao {

namespace Ui { class TfmMain; }

// The owner's main window.
class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfmMain(QWidget *parent = nullptr);
    ~TfmMain() override;

    Ui::TfmMain *ui;

public slots:
    // Asks first; the data module commits and disconnects as the program ends.
    void Sair1Click();
};

} // namespace administracao
