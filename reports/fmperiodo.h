#pragma once
#include <QDateTime>
#include <QDialog>

namespace Ui { class TfmPeriodo; }

// The period prompt of the reports, with an optional room.
class TfmPeriodo : public QDialog {
    Q_OBJECT
public:
    explicit TfmPeriodo(QWidget *parent = nullptr);
    ~TfmPeriodo() override;

    Ui::TfmPeriodo *ui;

    // `numero` of the chosen room; empty: every room.
    QString NumeroQuarto;

    // Read by "&OK"; valid once the dialog closed with OK.
    QDateTime inicio() const { return m_inicio; }
    QDateTime fim() const { return m_fim; }

    // Shows the room box, as the analytic reports ask.
    void mostraQuarto();

    // "dd/mm/yyyy hh:nn" as the masked edits hold it; invalid when it is not a
    // real date and time.
    static QDateTime leDataHora(const QString &text);

public slots:
    void ActOKExecute();
    void btQuartoClick();
    void limpaQuarto();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QDateTime m_inicio;
    QDateTime m_fim;
};
