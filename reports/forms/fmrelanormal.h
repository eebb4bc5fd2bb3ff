#pragma once
#include <QDialog>
#include <QSqlDatabase>
#include <QVariantMap>
#include <memory>

namespace Ui { class TfmRelAnormal; }

// "Relatório de Ocorrências": the period and the kinds of event to print. "&OK"
// runs the report, logs it (event "014") and leaves the dialog open.
class TfmRelAnormal : public QDialog {
    Q_OBJECT
public:
    explicit TfmRelAnormal(const QSqlDatabase &db, QWidget *parent = nullptr);
    ~TfmRelAnormal() override;

    std::unique_ptr<Ui::TfmRelAnormal> ui;

    // The condition on type and code for the chosen items (-1: a typed text, no
    // item), with the codes it binds (:excecao, :operacao).
    struct Filtro {
        QString condicao; // empty: every event of the period
        QVariantMap binds;
    };
    static Filtro filtro(int excecoes, const QString &textoExcecoes, int operacoes, const QString &textoOperacoes);

public slots:
    void ActOKExecute();

private:
    QSqlDatabase m_db;
};
