#pragma once
#include <QDialog>
#include <memory>

class QTimer;

namespace operacao {

namespace Ui {
class TfmSerial;
}
class TfmMain;

// The gate window "Cliente na portaria": the guest the reader recognised, the offer
// and preferred room stored for them and their recent visits, over the main
// window's occupied rooms; "&Confirma" binds the guest to the one selected there.
class TfmSerial : public QDialog {
    Q_OBJECT
public:
    explicit TfmSerial(TfmMain &fmMain);
    ~TfmSerial() override;

    std::unique_ptr<Ui::TfmSerial> ui;
    QTimer *Timer1;

    // True while a gate window is open: the reader opens no second one.
    static bool aberta() { return s_aberta; }

    // Fills the window for the guest before it is shown. Throws DbError.
    void ExibeCliente(int idhospede);
    // The guest found by ExibeCliente (0 when none was).
    int IdHospede = 0;

public slots:
    void Timer1Timer();
    void Button2Click();
    void Button1Click();
    void Button3Click();

protected:
    // However the window closes (FormClose).
    void done(int r) override;

private:
    TfmMain &m_main;
    bool m_emConfirma = false;
    static inline bool s_aberta = false;
};

} // namespace operacao
