#pragma once
#include <QDialog>
#include <QSqlDatabase>
#include <memory>

namespace Ui { class TfRelSelecionaCaixa; }
class QStandardItemModel;

// "Histórico do Caixa": the closed cash books, highest number first; a double
// click or "&Visualiza" opens the chosen one.
class TfRelSelecionaCaixa : public QDialog {
    Q_OBJECT
public:
    explicit TfRelSelecionaCaixa(const QSqlDatabase &db, QWidget *parent = nullptr);
    ~TfRelSelecionaCaixa() override;

    std::unique_ptr<Ui::TfRelSelecionaCaixa> ui;
    QStandardItemModel *qyCaixas;

public slots:
    void VisualizaClick();

private:
    QSqlDatabase m_db;
};
