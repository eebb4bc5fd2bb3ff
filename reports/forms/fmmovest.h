#pragma once
#include <QDateTime>
#include <QDialog>
#include <QSqlDatabase>
#include <memory>

namespace Ui { class TfmMovest; }

// "Movimentações de estoque" / "Vendas de produtos": a period and optionally one
// product; "&OK" runs the report and the dialog stays open for another.
class TfmMovest : public QDialog {
    Q_OBJECT
public:
    explicit TfmMovest(const QSqlDatabase &db, QWidget *parent = nullptr);
    ~TfmMovest() override;

    std::unique_ptr<Ui::TfmMovest> ui;
    int ModoVendas = 0;      // 1: product sales
    int ContadorProduto = 0; // estoque.contador of the chosen product, 0 for all

    // The product sales report: its title in the band, ModoVendas 1.
    void vendas();

public slots:
    void FormCreate();
    void Button1Click();
    void Edit1DblClick();
    void actOKExecute();
    void ImprimeVendas();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The two edits as date and time; false (after the error box) when one is not.
    bool lePeriodo();
    QSqlDatabase m_db;
    QDateTime m_inicio, m_fim;
};
