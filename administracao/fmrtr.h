#pragma once
#include <QDialog>
#include <memory>

namespace administracao {

namespace Ui { class TfmRTR; }

// The door board's clock: reads it as the board gives it and sets it to the
// station's time. Each opening prepares the board again.
class TfmRTR : public QDialog {
    Q_OBJECT
public:
    explicit TfmRTR(QWidget *parent = nullptr);
    ~TfmRTR() override;

    std::unique_ptr<Ui::TfmRTR> ui;

public slots:
    void Button1Click();
    void Button2Click();

private:
    // Both buttons off while the board works, so a second click starts nothing.
    void botoes(bool ligados);
};

} // namespace administracao
