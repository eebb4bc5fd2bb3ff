#pragma once
#include <QDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

namespace Ui { class TfmRelMovLocais; }
class QSqlQueryModel;

// "Movimentação de locais de acesso": the access points, the period and the
// passages of the chosen point.
class TfmRelMovLocais : public QDialog {
    Q_OBJECT
public:
    explicit TfmRelMovLocais(const QSqlDatabase &db, QWidget *parent = nullptr);
    ~TfmRelMovLocais() override;

    std::unique_ptr<Ui::TfmRelMovLocais> ui;

    // Rows shown in the passage grid.
    int passagens() const;

public slots:
    // "Previsualizar": the passages of the chosen point in the period.
    void btPrevisualizarClick();
    // "&OK": loads the passages again, then prints them.
    void ActOKExecute();

private:
    bool carrega();
    void limpa();

    QSqlDatabase m_db;
    QSqlQueryModel *m_locais;
    QSqlQueryModel *m_passagens;
};
