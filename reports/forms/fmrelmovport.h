#pragma once
#include <QDialog>
#include <QSqlDatabase>
#include <memory>

namespace Ui { class TfmRelMovPort; }

// "Movimentações nas portas": the period (and whether only alerts); "&OK" runs
// the report and leaves the dialog open.
class TfmRelMovPort : public QDialog {
    Q_OBJECT
public:
    explicit TfmRelMovPort(const QSqlDatabase &db, QWidget *parent = nullptr);
    ~TfmRelMovPort() override;

    std::unique_ptr<Ui::TfmRelMovPort> ui;

public slots:
    void ActOKExecute();

private:
    QSqlDatabase m_db;
};
