#pragma once
#include "graficosfinanceiros.h"

#include <QDialog>
#include <QSqlDatabase>
#include <memory>

class QChartView;

namespace administracao {

namespace Ui { class TfmMonitorFinanceiro; }

// "Monitor de Estatísticas": charts of the closed stays and the archived
// expenses over a period typed by the owner. Only reads.
class TfmMonitorFinanceiro : public QDialog {
    Q_OBJECT
public:
    explicit TfmMonitorFinanceiro(const QSqlDatabase &db, QWidget *parent = nullptr);
    ~TfmMonitorFinanceiro() override;

    std::unique_ptr<Ui::TfmMonitorFinanceiro> ui;
    // The figures, and the colour cursor that runs on from chart to chart.
    GraficosFinanceiros graficos;

    // The expense group chosen in the list (the first until one is chosen).
    std::optional<int> grupoAtual() const;
    // The chart views of a page's charts, in the order the figures come.
    QList<QChartView *> graficosDaPagina() const;

public slots:
    void FormCreate();
    void Button1Click();
    // Draws the sub-page in view.
    void btVisualizaClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void modoData();
    void modoAno();
    QSqlDatabase m_db;
    bool m_mostrado = false;
};

} // namespace administracao
