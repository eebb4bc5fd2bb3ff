#pragma once
#include <QDialog>
#include <memory>

class QSoundEffect;
class QTimer;

namespace operacao {

namespace Ui {
class TfmShowDesp;
}

// The alarm of one wake-up call: flashes red and rings until the operator says
// the guest was called or asks for the call again in five minutes.
class TfmShowDesp : public QDialog {
    Q_OBJECT
public:
    // The results: "OK, já chamei!" is Accepted.
    enum { ChamarDepois = 2 };

    // `arquivoSom`: the wave file as the settings name it ([CONFIG] DESPERTA).
    explicit TfmShowDesp(const QString &arquivoSom, QWidget *parent = nullptr);
    ~TfmShowDesp() override;

    std::unique_ptr<Ui::TfmShowDesp> ui;
    QTimer *Timer1; // flashing, 300 ms
    QTimer *Timer2; // sound, 6 s
    bool AlarmeAtivo = false;

    // The sound once it was started; nullptr while nothing was played.
    QSoundEffect *som() const { return m_som; }
    // The file that rings, found on this station; empty when it does not exist.
    QString arquivoSom() const;

public slots:
    void Timer1Timer();
    void Timer2Timer();
    void BitBtn1Click();
    void BitBtn2Click();

private:
    QString m_arquivo;
    QColor m_cor;
    bool m_vermelho = true;
    QSoundEffect *m_som = nullptr;
};

} // namespace operacao
