#pragma once
#include "reportform.h"

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui { class TfmMesAno; }

// The month prompt of the monthly and billing reports: "&OK" runs the report and
// leaves the dialog open for another month.
class TfmMesAno : public QDialog {
    Q_OBJECT
public:
    TfmMesAno(const QSqlDatabase &db, const QString &titulo, QWidget *parent = nullptr);
    ~TfmMesAno() override;

    std::unique_ptr<Ui::TfmMesAno> ui;

    // 1 to 12.
    int mes() const;
    // The year typed; nullopt (after the error box) when it is no year.
    std::optional<int> ano() const;

public slots:
    void ActOKExecute();

protected:
    virtual void executa(int mes, int ano) = 0;

    QSqlDatabase m_db;
};
