#pragma once
#include "recibo.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace operacao {

namespace Ui {
class TfRichRecibo;
}

// The preview of the text receipt: the ESC/P receipt as formatted text, with
// "Imprimir" to print it while the preview stays open.
class TfRichRecibo : public QDialog {
    Q_OBJECT
public:
    explicit TfRichRecibo(QWidget *parent = nullptr);
    ~TfRichRecibo() override;

    std::unique_ptr<Ui::TfRichRecibo> ui;
    // What "Imprimir" runs.
    std::function<void()> imprime;

    // Appends `texto` at the caret in that font, size and weight, in black; a
    // carriage return in it ends the line.
    void AdicionaTexto(const QString &texto, const QString &fonte, int tamanho, bool negrito);
    void mostra(const QList<PecaRecibo> &pecas);

public slots:
    void Button1Click();
    void Button2Click();
};

} // namespace operacao
