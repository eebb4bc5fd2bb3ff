#pragma once
#include "formats.h"

#include <QDialog>

namespace operacao {

// A fixed-size dialog without title-bar buttons, centred on the screen.
void fixaDialogo(QDialog *d);

// What the dialogs asking the amount of a cash entry share: OK keeps the amount
// only when it is a number above 0, Cancel closes.
class DialogoValor : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // Valid once it closed with OK.
    Dinheiro valor() const { return m_valor; }

public slots:
    void Button2Click() { reject(); }

protected:
    // Keeps the typed amount; false, after "Valor digitado inválido!" or the refusal
    // of an amount beyond the limit, when it is not one.
    bool aceitaValor(const QString &texto);

private:
    Dinheiro m_valor;
};

} // namespace operacao
