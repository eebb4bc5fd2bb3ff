#pragma once
#include "despertador.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QDialog>
#include <memory>

namespace operacao {

namespace Ui {
class TfmDesperta;
}

// "Despertador": books a call at a time, some hours after the entry, or none.
// It closes with OK only on a time still to come.
class TfmDesperta : public QDialog {
    Q_OBJECT
public:
    // `entrada`: the occupied room's entry, which `edData` starts from.
    explicit TfmDesperta(const QDateTime &entrada, QWidget *parent = nullptr);
    ~TfmDesperta() override;

    std::unique_ptr<Ui::TfmDesperta> ui;
    // The hours group "01:00" .. "15:00".
    QButtonGroup RadioGroup1;

    // Booked on a free room: "Após X horas:" counts from now, the call waits for the stay.
    bool PreAgendamento = false;
    // [DESPERTADOR] TEMPO, the lead time taken off a time counted in hours.
    QString Tempo = QStringLiteral("00:10:00");

    // What was chosen, valid once the dialog closed with OK.
    Despertador::Escolha escolha() const;
    QDateTime hora() const { return m_hora; }
    QString horas() const;
    // The text to store for the choice.
    QString chamar() const;

public slots:
    void BitBtn1Click();

private:
    void habilita();
    QDateTime m_entrada;
    QDateTime m_hora;
};

} // namespace operacao
