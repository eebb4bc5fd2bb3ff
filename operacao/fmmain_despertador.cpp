// Wake-up calls: booking them on a room, and the alarm pass of Timer2.
#include "fmmain.h"
#include "ui_fmmain.h"

#include "clock.h"
#include "dados.h"
#include "despertador.h"
#include "fmdesperta.h"
#include "fmshowdesp.h"
#include "ui_fmdesperta.h"
#include "ui_fmshowdesp.h"
#include "formats.h"

#include <QScopeGuard>
#include <QTimer>

namespace operacao {

void TfmMain::Despertar1Click() { marcaDespertar(Chamada::Primeira); }

void TfmMain::Despertador21Click() { marcaDespertar(Chamada::Segunda); }

void TfmMain::marcaDespertar(Chamada c)
{
    guarda(m_emComando, [this, c] {
        const auto q = quartoSelecionado(qyOcupados());
        if (!q)
            return;
        TfmDesperta fmDesperta(q->datahora_e, this);
        fmDesperta.ui->lbUH->setText(q->numero);
        fmDesperta.Tempo = m_config->tempoDespertador();
        if (fmDesperta.exec() != QDialog::Accepted)
            return;
        const bool marcado =
            Despertador(dmDados->ConexaoBD()).marcaOcupado(*q, c, fmDesperta.chamar(), fmDesperta.ui->Edit1->text());
        dmDados->Commit();
        executaLeitura([this] { AtualizaOcupados(); });
        // The room changed while the dialog was open: said, and the list shows it.
        if (!marcado)
            mostra(Estadia::recusaOutraHospedagem());
    });
}

void TfmMain::Despertar2Click()
{
    guarda(m_emComando, [this] {
        // A room chosen and no longer in the list is said before the dialog.
        const auto q = quartoEscolhido(qyDesocupados());
        if (!q || ContaDesocupados() == 0)
            return;
        TfmDesperta fmDesperta(Clock::get().now(), this);
        fmDesperta.ui->lbUH->setText(q->numero);
        fmDesperta.PreAgendamento = true;
        fmDesperta.Tempo = m_config->tempoDespertador();
        if (fmDesperta.exec() != QDialog::Accepted)
            return;
        const bool marcado =
            Despertador(dmDados->ConexaoBD()).marcaLivre(*q, fmDesperta.chamar(), fmDesperta.ui->Edit1->text());
        dmDados->Commit();
        executaLeitura([this] { AtualizaDesocupados(); });
        if (!marcado)
            mostra(Estadia::recusaNaoDesocupado());
    });
}

void TfmMain::Despertadores()
{
    // The heartbeat stops while an alarm waits for the operator; it always comes back.
    const bool ativo = Timer2->isActive();
    Timer2->stop();
    const auto retoma = qScopeGuard([this, ativo] {
        if (ativo && !m_fechado)
            Timer2->start();
    });
    Despertador despertador(dmDados->ConexaoBD());
    // Answers the server did not get go first: a call snoozed during an outage is
    // booked, and one whose window never opened rings again in this very pass.
    if (!m_respostasDevidas.isEmpty()) {
        for (const RespostaDevida &r : std::as_const(m_respostasDevidas))
            despertador.devolve(r.c, r.d, r.chamar);
        dmDados->Commit();
        m_respostasDevidas.clear();
    }
    for (const Chamada c : {Chamada::Primeira, Chamada::Segunda}) {
        for (const ChamadaDevida &d : despertador.devidas(c, agora())) {
            // The claim and everything before it are committed before the window
            // waits, so no other program waits on this station's locks meanwhile.
            // Until the operator's answer is written the call is owed back: ringing
            // again, should the claim's commit meet an outage.
            const bool minha = despertador.reivindica(c, d);
            if (minha)
                m_respostasDevidas.append({c, d, d.chamar});
            dmDados->Commit();
            if (!minha)
                continue;
            TfmShowDesp fmShowDesp(ArquivoDespertador, this);
            fmShowDesp.ui->Label3->setText(d.descricao);
            fmShowDesp.ui->Label6->setText(d.chamar);
            fmShowDesp.ui->lbUH->setText(d.numero);
            fmShowDesp.ui->Label2->setText(Formats::formataData(QStringLiteral("dd/mm/yyyy hh:nn"), agora()));
            fmShowDesp.AlarmeAtivo = true;
            // The answer is the operator's: a snooze the server did not take says so,
            // and is written when the server answers again.
            JanelaDoOperador operador;
            const int resultado = fmShowDesp.exec();
            fmShowDesp.AlarmeAtivo = false;
            bool escrita = true;
            if (resultado == TfmShowDesp::ChamarDepois) {
                m_respostasDevidas.last().chamar = Despertador::adiada(d, agora());
                // Whatever keeps the snooze from the server, it stays owed and is written
                // when the server answers: nothing is said to be undone.
                TrocaTextos caixas({ModuloDados::TextoSemConexao, ModuloDados::TextoGravacaoIncerta},
                                   ModuloDados::TextoAdiamentoGuardado);
                escrita = executaUnidade([&] {
                    despertador.devolve(c, d, m_respostasDevidas.last().chamar);
                    dmDados->Commit();
                });
            }
            if (escrita)
                m_respostasDevidas.removeLast();
        }
    }
}

} // namespace operacao
