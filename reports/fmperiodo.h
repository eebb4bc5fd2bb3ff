#pragma once
#include <QDateTime>
#include <QDialog>
#include <memory>

namespace Ui { class TfmPeriodo; }

// The period prompt of the reports, with an optional room.
class TfmPeriodo : public QDialog {
    Q_OBJECT
public:
    explicit TfmPeriodo(QWidget *parent = nullptr);
    ~TfmPeriodo() override;

    std::unique_ptr<Ui::TfmPeriodo> ui;

    // `numero` of the chosen room; empty: every room.
    QString NumeroQuarto;

    // Read by "&OK"; valid once the dialog closed with OK.
    QDateTime periodStart() const { return m_start; }
    QDateTime periodEnd() const { return m_end; }

    // Shows the room box, as the analytic reports ask.
    void showRoom();

    // "dd/mm/yyyy hh:nn" as the masked edits hold it; invalid when it is not a
    // real date and time.
    static QDateTime readDateTime(const QString &text);

public slots:
    void ActOKExecute();
    void btQuartoClick();
    void clearRoom();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QDateTime m_start;
    QDateTime m_end;
};
