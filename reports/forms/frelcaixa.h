#pragma once
#include <QDate>
#include <QDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

namespace Ui { class TfRelCaixa; }
class QStandardItemModel;

// One closed cash book: its movements in order, with the amounts in and out and
// the balance after each.
class TfRelCaixa : public QDialog {
    Q_OBJECT
public:
    TfRelCaixa(const QSqlDatabase &db, int idhstcaixa, const QDate &fechamento, QWidget *parent = nullptr);
    ~TfRelCaixa() override;

    // "&Relatório": the book printed with the cash report form.
    void buRelatorioClick();

    std::unique_ptr<Ui::TfRelCaixa> ui;
    // The cash book's rows, as the report prints them.
    QSqlQuery qyCaixa;
    QStandardItemModel *grade;

private:
    QSqlDatabase m_db;
};
