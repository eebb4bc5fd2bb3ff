#pragma once
#include "transferencia.h"

#include <QDialog>
#include <functional>
#include <memory>

class QTimer;
class QLabel;

namespace operacao {

namespace Ui {
class TfmTransfere;
}

// The wait of a room transfer: closes with OK once the new room's door reads
// closed and the old room's open (on a key-table station: the new key taken, the
// old one back), each only for a room that follows its door.
class TfmTransfere : public QDialog {
    Q_OBJECT
public:
    // `lePortas` reads the door string.
    explicit TfmTransfere(std::function<QString()> lePortas, QWidget *parent = nullptr);
    ~TfmTransfere() override;

    std::unique_ptr<Ui::TfmTransfere> ui;
    QTimer *Timer1, *Timer2;

    Transferencia::Verificacao antigo, novo;
    int contador = 0; // the dots of "Aguardando"

    // The checks and texts for moving the stay of `de` to `para`.
    void prepara(const Quarto &de, const Quarto &para, bool modulomesa);

public slots:
    void FormCreate();
    void Timer1Timer();
    void Timer2Timer();

private:
    std::function<QString()> m_lePortas;
};

} // namespace operacao
