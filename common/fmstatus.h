#pragma once
#include <QDialog>
#include <memory>

class QTimer;
namespace Ui { class TfmStatus; }

// The small borderless progress window shown while the fingerprints are loaded,
// with its blinking "AGUARDE". Frees itself when closed.
class TfmStatus : public QDialog {
    Q_OBJECT
public:
    explicit TfmStatus(QWidget *parent = nullptr);
    ~TfmStatus() override;

    std::unique_ptr<Ui::TfmStatus> ui;
    QTimer *Timer1;

    // Message under "AGUARDE" and the progress.
    void mostra(const QString &mensagem, int posicao, int maximo);

public slots:
    void Timer1Timer();
};
