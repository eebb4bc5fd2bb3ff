#pragma once
#include "fmreldespesasq.h"

#include <QDialog>
#include <QSqlDatabase>
#include <memory>

namespace Ui { class TfmRelDespesas; }

// "Despesas": the expense report's filter, period and order; "&OK" runs the
// report and the dialog stays open for another.
class TfmRelDespesas : public QDialog {
    Q_OBJECT
public:
    explicit TfmRelDespesas(const QSqlDatabase &db, QWidget *parent = nullptr);
    ~TfmRelDespesas() override;

    std::unique_ptr<Ui::TfmRelDespesas> ui;

    // What the controls ask for.
    FiltroDespesas filtro() const;

public slots:
    void FormCreate();
    // Fills the group list (and the subgroups of the first group).
    void FormShow();
    void CheckBox2Click();
    // The subgroups of the group shown.
    void dbGrupoChange();
    void actOKExecute();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QSqlDatabase m_db;
    bool m_mostrado = false;
};
