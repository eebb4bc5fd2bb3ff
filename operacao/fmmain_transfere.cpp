// The handlers around an occupied room that are not its bill: the transfer to a
// free room, the association of two rooms, the stay's observation and the
// closing reminders.
#include "fmmain.h"
#include "ui_fmmain.h"

#include "associacao.h"
#include "clock.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "fmaviso.h"
#include "ui_fmaviso.h"
#include "fmlancaobs.h"
#include "fmtransfere.h"
#include "transferencia.h"

#include <QApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>

namespace operacao {

void TfmMain::ligaTransfere()
{
    fmaviso = new Tfmaviso(this);
    Transferir1->setEnabled(true);
    Observaodehospedagem1->setEnabled(true);
    Desassociarquarto1->setEnabled(true);
    connect(Observaodehospedagem1, &QAction::triggered, this, &TfmMain::Observaodehospedagem1Click);
    connect(Desassociarquarto1, &QAction::triggered, this, &TfmMain::Desassociarquarto1Click);
    connect(ui->button6, &QPushButton::clicked, this, &TfmMain::button6Click);
}

void TfmMain::DBGrid1DblClick()
{
    guarda(m_emComando, [this] {
        const QString tempo = m_config->tempoDespertador();
        // A room chosen and lost is said as such while the list has rooms; "no room" only when it has none.
        const auto novo = quartoSelecionado(qyDesocupados());
        if (!novo) {
            const auto perdida = ContaDesocupados() > 0 ? escolhaPerdida(qyDesocupados()) : std::nullopt;
            mostra(perdida.value_or(Recusa{Recusa::Aviso, QStringLiteral("Não tem UH Desocupado para transferência!")}));
            return;
        }
        const auto antigo = quartoSelecionado(qyOcupados());
        if (!antigo) {
            const auto perdida = ContaOcupados() > 0 ? escolhaPerdida(qyOcupados()) : std::nullopt;
            mostra(perdida.value_or(Recusa{Recusa::Aviso, QStringLiteral("Não tem UH ocupado para transferência!")}));
            return;
        }
        // Rooms another station changed meanwhile: said, and the lists show it.
        if (const auto r = Transferencia::recusa(antigo->situacao == QLatin1String("1"),
                                                 novo->situacao == QLatin1String("0"))) {
            atualizaQuartos();
            mostra(*r);
            return;
        }
        if (Dialogs::yesNoCancel(QStringLiteral("Transfeir UH ") + antigo->numero + QStringLiteral(" para ") + novo->numero
                                 + QStringLiteral(" ?"))
            != Dialogs::Yes)
            return;
        if (Transferencia::precisaEsperar(*antigo, *novo)) {
            // The door poll would open the new room as a stay of its own when its door closes.
            Timer1->stop();
            const auto retoma = qScopeGuard([this] {
                if (!m_fechado)
                    Timer1->start();
            });
            TfmTransfere fmTransfere([this] { return LeStatusPortas(); }, this);
            fmTransfere.prepara(*antigo, *novo, m_config->modulomesa);
            fmTransfere.move(frameGeometry().topLeft() + QPoint(284, 0));
            if (fmTransfere.exec() != QDialog::Accepted)
                return;
        }
        // The guest may have been let into the new room by its door meanwhile: the
        // operator must not believe the stay moved. The station clock, as the door
        // poll that keeps the desk's time was off during the wait.
        const auto recusa = Transferencia(dmDados->ConexaoBD()).transfere(*antigo, *novo, Clock::get().now(), tempo);
        if (!recusa)
            dmDados->Commit();
        executaLeitura([this] { atualizaQuartos(); });
        QApplication::restoreOverrideCursor();
        if (recusa)
            mostra(*recusa);
    });
}

void TfmMain::CarregaQuartosAssociar()
{
    if (ui->button6->isHidden())
        return;
    ui->ComboBox1->clear();
    const QString numero = qyOcupados().value(QStringLiteral("numero")).toString();
    for (const Associacao::Opcao &o : Associacao(dmDados->ConexaoBD()).quartosParaAssociar(numero)) {
        ui->ComboBox1->addItem(o.numero, o.codigo);
        ui->ComboBox1->setItemData(ui->ComboBox1->count() - 1, o.entrada, Qt::UserRole + 1);
    }
    ui->ComboBox1->setCurrentIndex(ui->ComboBox1->count() > 0 ? 0 : -1);
}

void TfmMain::associacao(const std::function<bool(Associacao &, const Quarto &)> &acao, const QString &feito)
{
    guarda(m_emComando, [&] {
        const auto a = quartoSelecionado(qyOcupados());
        if (!a)
            return;
        Associacao associacao(dmDados->ConexaoBD());
        if (!acao(associacao, *a)) {
            Db::rollback(dmDados->ConexaoBD());
            AtualizaOcupados();
            CarregaQuartosAssociar();
            mostra(Estadia::recusaOutraHospedagem());
            return;
        }
        dmDados->Commit();
        Dialogs::information(feito);
    });
}

void TfmMain::button6Click()
{
    const Associacao::Opcao b{ui->ComboBox1->currentData().toInt(), ui->ComboBox1->currentText(),
                              ui->ComboBox1->currentData(Qt::UserRole + 1).toDateTime()};
    associacao([&b](Associacao &associacao, const Quarto &a) { return associacao.associa(a, b); },
               QStringLiteral("Quartos associados!"));
}

void TfmMain::Desassociarquarto1Click()
{
    associacao([](Associacao &associacao, const Quarto &a) { return associacao.desassocia(a); },
               QStringLiteral("Quartos desassociados!"));
}

void TfmMain::Observaodehospedagem1Click()
{
    guarda(m_emComando, [this] {
        const auto q = quartoSelecionado(qyOcupados());
        if (!q)
            return;
        const auto texto = TfmLancaOBS::pede(this, {}, {}, q->observacao);
        if (!texto)
            return;
        if (Associacao(dmDados->ConexaoBD()).gravaObservacao(*q, *texto)) {
            dmDados->Commit();
            return;
        }
        Db::rollback(dmDados->ConexaoBD());
        AtualizaOcupados();
        mostra(Estadia::recusaOutraHospedagem());
    });
}

void TfmMain::tmencerracontaTimer()
{
    guarda(m_emEncerra, [this] {
        if (!m_config->alerta())
            return;
        const QList<Lembretes::Quarto> quartos = Lembretes(dmDados->ConexaoBD()).fechados();
        const auto retoma = qScopeGuard([this] {
            if (!m_fechado)
                tmencerraconta->start();
        });
        for (const Lembretes::Quarto &q : quartos) {
            // Reminders never pile up: one on screen at a time.
            tmencerraconta->stop();
            if (!Lembretes::vencido(q, Clock::get().now(), tempoencerra))
                continue;
            Tfmaviso aviso(this);
            aviso.ui->Label1->setText(q.numero);
            // The operator's OK and its log line are the operator's action: a server
            // gone meanwhile is said in its box.
            JanelaDoOperador operador;
            aviso.exec();
            executaUnidade([&] {
                // A reminder is worth more than its log line.
                try {
                    dmDados->GravaAnormal(QStringLiteral("Lembrete de encerramento do apartamento: ") + q.numero,
                                          dmDados->NomeOperador, QStringLiteral("O"), QStringLiteral("022"));
                    dmDados->Commit();
                } catch (const DbError &e) {
                    if (e.isConnectionError())
                        throw;
                    Db::rollbackQuietly(dmDados->ConexaoBD());
                }
            });
        }
    });
}

} // namespace operacao
