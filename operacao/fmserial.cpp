#include "fmserial.h"
#include "ui_fmmain.h"
#include "ui_fmserial.h"

#include "clock.h"
#include "dados.h"
#include "dialogs.h"
#include "fmhospedes.h"
#include "fmmain.h"
#include "gridview.h"
#include "vinculohospede.h"

#include <QApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

namespace operacao {

namespace {
void pinta(QLabel *l, const QColor &cor) { l->setStyleSheet(QStringLiteral("color: %1;").arg(cor.name())); }
} // namespace

TfmSerial::TfmSerial(TfmMain &fmMain) : QDialog(&fmMain), ui(std::make_unique<Ui::TfmSerial>()), m_main(fmMain)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(505, 365);
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());

    GridQuery &ocupados = m_main.qyOcupados();
    ligaGrade(ui->DBGrid1, &ocupados);
    // "Número" and "Entrada" of the occupied list.
    for (int i = 0; i < ocupados.columns().size(); ++i) {
        const QString campo = ocupados.columns()[i].field;
        ui->DBGrid1->setColumnHidden(i, campo != QLatin1String("numero") && campo != QLatin1String("datahora_e"));
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TfmSerial::Timer1Timer);
    Timer1->start();

    connect(ui->Button2, &QPushButton::clicked, this, &TfmSerial::Button2Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TfmSerial::Button1Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TfmSerial::Button3Click);
}

TfmSerial::~TfmSerial() { s_aberta = false; }

void TfmSerial::ExibeCliente(int idhospede)
{
    s_aberta = true;
    ui->lbOferta->clear();
    VinculoHospede vinculo(dmDados->ConexaoBD());
    const auto c = vinculo.cliente(idhospede);
    if (!c) {
        ui->lbCliente->setText(QStringLiteral("Não cadastrado!"));
        pinta(ui->lbCliente, Qt::red);
        ui->lbPreferencia->setText(QStringLiteral("Cadastre o cliente"));
        ui->Button2->setEnabled(false);
        return;
    }
    IdHospede = c->idhospede;
    ui->lbOferta->setText(c->oferta);
    ui->lbCliente->setText(c->nome);
    pinta(ui->lbCliente, Qt::darkGreen);
    ui->lbPreferencia->setText(QStringLiteral("Preferências: ") + c->quartopreferencial);
    const VinculoHospede::Visitas v = vinculo.visitas(c->idhospede, Clock::get().now());
    ui->lbVisitSemana->setText(QString::number(v.semana));
    ui->lbVisitMesAtual->setText(QString::number(v.mesPassado));
    ui->lbVisitDoisMeses->setText(QString::number(v.mesCorrente));
    ui->Button2->setEnabled(true);
}

void TfmSerial::Timer1Timer()
{
    ui->lbOcorrencia->setVisible(ui->lbOcorrencia->isHidden());
    ui->lbOferta->setVisible(ui->lbOferta->isHidden());
}

void TfmSerial::Button2Click()
{
    bool vinculado = false, mudou = false;
    m_main.guarda(m_emConfirma, [&] {
        // Enabled again by the next page change.
        m_main.ui->Button1->setEnabled(false);
        if (m_main.ContaOcupados() == 0)
            return;
        GridQuery &ocupados = m_main.qyOcupados();
        const VinculoHospede::Alvo alvo{ocupados.value(QStringLiteral("codigo")).toInt(), QStringLiteral("1"),
                                        ocupados.value(QStringLiteral("datahora_e")).toDateTime()};
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        vinculado = VinculoHospede(dmDados->ConexaoBD()).vincula(alvo, IdHospede, ui->lbCliente->text());
        dmDados->Commit();
        if (vinculado) {
            m_main.ui->DBGrid3->viewport()->update();
        } else {
            // Closed or taken by another station meanwhile: said, the list shows it, the window waits.
            mudou = true;
            m_main.AtualizaOcupados();
        }
    });
    if (vinculado)
        close();
    else if (mudou)
        Estadia::recusaOutraHospedagem().mostra(Dialogs::get());
}

void TfmSerial::Button1Click() { close(); }

void TfmSerial::Button3Click()
{
    TfmHospedes fmHospedes(this);
    fmHospedes.exec();
}

void TfmSerial::done(int r)
{
    s_aberta = false;
    Timer1->stop();
    QDialog::done(r);
}

} // namespace operacao
