#pragma once
#include <QDialog>
#include <QSqlDatabase>

class QLabel;
class QLineEdit;
class QPushButton;

// What the guest report prompts share: the guest chosen through the guest
// search, shown in a read-only edit that a double click empties (all guests).
class EscolhaHospede : public QDialog {
    Q_OBJECT
public:
    int IdHospede = 0; // hospedes.idhospede of the chosen guest, 0 for all

public slots:
    // "...": the guest search; a choice fills the edit and IdHospede.
    void Button1Click();
    // Back to all guests.
    void limpaHospede();
    virtual void actOKExecute() = 0;

protected:
    EscolhaHospede(const QSqlDatabase &db, QWidget *parent);
    // Once the form is set up: the shared look and the connections.
    void liga(QWidget *painel, QLabel *titulo, QLineEdit *hospede, QPushButton *busca, QPushButton *ok,
              QPushButton *cancelar);
    bool eventFilter(QObject *o, QEvent *e) override;

    QSqlDatabase m_db;

private:
    QLineEdit *m_hospede = nullptr;
};
