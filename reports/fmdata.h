#pragma once
#include <QDate>
#include <QDialog>
#include <memory>

namespace Ui { class TfmData; }

// The one-date prompt of the reports. The date edit cannot hold an invalid
// date, so whatever it returns is a real day.
class TfmData : public QDialog {
    Q_OBJECT
public:
    explicit TfmData(QWidget *parent = nullptr);
    ~TfmData() override;

    std::unique_ptr<Ui::TfmData> ui;

    QDate date() const;

public slots:
    void ActOKExecute();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};
