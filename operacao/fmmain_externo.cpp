// The page "Módulo externo": the bill monitor's state and heartbeat, and the
// periodic tick of Timer2 that carries them.
#include "fmmain.h"
#include "ui_fmmain.h"

#include "dados.h"
#include "database.h"
#include "moduloexterno.h"
#include "rastro.h"

#include <QPainter>
#include <QTimer>

namespace operacao {

namespace {

// The monitor's picture: a green disc while it answers, a red one with a cross when it does not.
QPixmap desenhaComunicacao(bool ok)
{
    QPixmap p(22, 22);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(ok ? QColor(0, 170, 0) : QColor(210, 0, 0));
    g.drawEllipse(QRectF(1.5, 1.5, 19, 19));
    g.setPen(QPen(Qt::white, 2.5));
    if (ok) {
        const QPointF v[] = {{6, 11}, {9.5, 15}, {16, 7}};
        g.drawPolyline(v, 3);
    } else {
        g.drawLine(QPointF(7, 7), QPointF(15, 15));
        g.drawLine(QPointF(15, 7), QPointF(7, 15));
    }
    return p;
}

} // namespace

void TfmMain::ligaExterno()
{
    ui->imgComunicaOK->setPixmap(desenhaComunicacao(true));
    ui->imgComunicaErro->setPixmap(desenhaComunicacao(false));
}

void TfmMain::mostraMonitor(const EstadoMonitor &e)
{
    ui->imgComunicaOK->setVisible(e.comunicando);
    ui->imgComunicaErro->setVisible(!e.comunicando);
    ui->lbComunicaExterno->setText(e.lbComunicaExterno);
    ui->lbQuarto1->setText(e.lbQuarto1);
    ui->lbentrada1->setText(e.lbentrada1);
    ui->lbSaida1->setText(e.lbSaida1);
    ui->lbUso1->setText(e.lbUso1);
    ui->lbValorUso1->setText(e.lbValorUso1);
    ui->lbConsumo1->setText(e.lbConsumo1);
    ui->lbTotal1->setText(e.lbTotal1);
    ui->lbAguardando1->setText(e.lbAguardando1);
}

void TfmMain::Timer2Timer()
{
    guarda(m_emTimer2, [this] {
        const bool comunica = m_config->comunicaMonitor();
        GravaRastro("timer2 inicio.....");
        for (QLabel *l : {ui->lbQuarto1, ui->lbentrada1, ui->lbSaida1, ui->lbUso1, ui->lbValorUso1, ui->lbConsumo1,
                          ui->lbTotal1, ui->lbAguardando1})
            l->clear();
        ModuloExterno externo(dmDados->ConexaoBD());
        mostraMonitor(externo.le());
        if (comunica)
            externo.sinalDeVida();
        const bool minuto = ++ContadorTimer2 >= 6;
        if (minuto) {
            ContadorTimer2 = 0;
            MostraDataTela();
            if (DespertadorAtivo)
                Despertadores();
        }
        GravaRastro("timer2 fim.....");
        // Whatever a handler left uncommitted becomes visible to the other programs
        // here. A unit that only read is ended by the first tick a heartbeat after the
        // last commit (executaTique), and here at least once a minute.
        if (minuto || Db::pendingWork(dmDados->ConexaoBD()))
            dmDados->Commit();
    });
}

} // namespace operacao
