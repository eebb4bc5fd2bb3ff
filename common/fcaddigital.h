#pragma once
#include <QWidget>
#include <memory>

class Biometria;
namespace Ui { class TFCadDigital; }

// The fingerprint window: never shown, created once and kept for the run. It
// captures a finger for the guest window's enrolment and, at the front desk,
// runs the identification loop (Biometria does the work).
class TFCadDigital : public QWidget {
    Q_OBJECT
public:
    explicit TFCadDigital(QWidget *parent = nullptr);
    ~TFCadDigital() override;

    // The one instance of the run, created on first use.
    static TFCadDigital *garante();
    // Frees it (end of the program, tests).
    static void libera();

    std::unique_ptr<Ui::TFCadDigital> ui;
    Biometria *bio;

public slots:
    // The capture of one finger; the caller sets bio->DedoTexto before.
    bool btCapturaClick();
    // Loads the search base behind the progress window, then starts the polling.
    // A database failure shows the error box and leaves the polling off.
    void CarregaDigitais();
    void IdentificaDigital();
};

// The instance of the run, or nullptr before anything needed it.
extern TFCadDigital *FCadDigital;
