#pragma once
#include <QDialog>
#include <memory>

class QTimer;

namespace operacao {

namespace Ui {
class TfmObservacao;
}

// The stay's observation, on top of the desk while the bill goes on: a black
// strip with a blinking title; OK closes and frees it.
class TfmObservacao : public QDialog {
    Q_OBJECT
public:
    TfmObservacao(const QString &texto, QWidget *principal);
    ~TfmObservacao() override;

    std::unique_ptr<Ui::TfmObservacao> ui;
    QTimer *Timer1;

public slots:
    void Timer1Timer();
};

} // namespace operacao
