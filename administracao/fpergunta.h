#pragma once
#include <QDialog>
#include <memory>

namespace administracao {

namespace Ui { class TfPergunta; }

// The small prompts of the registration windows: a title band, one labelled edit,
// "&OK" (also Enter) and "&Cancelar". "&OK" closes only when aceita() takes the text.
class TfPergunta : public QDialog {
    Q_OBJECT
public:
    TfPergunta(const QString &titulo, const QString &rotulo, QWidget *parent = nullptr);
    ~TfPergunta() override;

    std::unique_ptr<Ui::TfPergunta> ui;
    QString texto() const;

public slots:
    void btOKClick();

protected:
    // False keeps the prompt open (after its own box).
    virtual bool aceita() = 0;
};

} // namespace administracao
