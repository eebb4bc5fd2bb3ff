#pragma once
#include <QDialog>
#include <memory>
#include <optional>

namespace operacao {

namespace Ui {
class TfmLancaOBS;
}

// The reason dialog: a text of at most 100 characters that counts only when the
// dialog closes with OK. Callers may give their own caption and label, and a
// text to start from, which is kept whole however long it is.
class TfmLancaOBS : public QDialog {
    Q_OBJECT
public:
    static constexpr int tamanhoMaximo = 100;

    explicit TfmLancaOBS(QWidget *parent = nullptr);
    ~TfmLancaOBS() override;

    std::unique_ptr<Ui::TfmLancaOBS> ui;

    QString texto() const;

    // Shows the dialog modally; the text when it closed with OK, else nullopt.
    static std::optional<QString> pede(QWidget *parent, const QString &titulo = {}, const QString &rotulo = {},
                                       const QString &texto = {});

private:
    void limita();
    int m_limite = tamanhoMaximo;
};

} // namespace operacao
