// The main window's guest handlers: the fingerprint base of a VIP station with the
// gate window it opens, and "&Hóspede".
#include "fmmain.h"
#include "ui_fmmain.h"

#include "biometria.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "fcaddigital.h"
#include "fmhospedes.h"
#include "fmserial.h"
#include "record.h"
#include "ui_fmhospedes.h"
#include "vinculohospede.h"

#include <QApplication>
#include <QPointer>

namespace operacao {

namespace {

// What the identification reaches of this window. The fingerprint window outlives
// it, so a hook finds nothing to do once the window is gone.
void ligaPortaria(TfmMain &janela)
{
    const QPointer<TfmMain> fmMain(&janela);
    Portaria::aberta = [] { return TfmSerial::aberta(); };
    Portaria::ExibeCliente = [fmMain](int idhospede) {
        if (!fmMain)
            return;
        TfmSerial fmSerial(*fmMain);
        fmSerial.ExibeCliente(idhospede);
        fmSerial.exec();
    };
    Portaria::AtualizaListas = [fmMain] {
        if (!fmMain)
            return;
        fmMain->AtualizaDesocupados();
        fmMain->AtualizaOcupados();
        fmMain->AtualizaArrumando();
    };
}

} // namespace

void TfmMain::CarregaDigitais()
{
    ligaPortaria(*this);
    TFCadDigital::garante()->CarregaDigitais();
}

void TfmMain::BitBtn3Click()
{
    guarda(m_emComando, [this] {
        // Both rooms as the operator chose them, before the window: the board's refresh
        // may move either list's current row while the guest is looked up.
        const auto livre = quartoSelecionado(qyDesocupados());
        const auto ocupado = quartoSelecionado(qyOcupados());
        // A choice a list had lost before the click is said as such, unless the list has no room at all.
        const auto livrePerdido = escolhaPerdida(qyDesocupados());
        const auto ocupadoPerdido = escolhaPerdida(qyOcupados());
        std::optional<VinculoHospede::Alvo> alvo;
        std::optional<Recusa> perdida;
        int idhospede = 0;
        QString nome, desconto;
        {
            TfmHospedes fmHospedes(this);
            fmHospedes.form->DBEdit3->setEnabled(false);
            const int resultado = fmHospedes.exec();
            if (resultado == TfmHospedes::Desocupado) {
                if (livrePerdido && ContaDesocupados() > 0)
                    perdida = livrePerdido;
                else if (!livre)
                    Dialogs::information(QStringLiteral("Não tem UH desocupado para registro de  hóspede !"));
                else
                    alvo = VinculoHospede::Alvo{livre->codigo, QStringLiteral("0"), {}};
            } else if (resultado == TfmHospedes::Ocupado) {
                if (ocupadoPerdido && ContaOcupados() > 0)
                    perdida = ocupadoPerdido;
                else if (!ocupado)
                    Dialogs::plain(QStringLiteral("Não tem UH ocupado para registro de hóspede !"));
                else
                    alvo = VinculoHospede::Alvo{ocupado->codigo, QStringLiteral("1"), ocupado->datahora_e};
            }
            const Record &hospede = *fmHospedes.tbHospede;
            idhospede = hospede.value(QStringLiteral("idhospede")).toInt();
            nome = hospede.value(QStringLiteral("nome")).toString().left(30);
            desconto = hospede.text(QStringLiteral("desconto")).left(10);
        }
        bool vinculado = true;
        if (alvo) {
            vinculado = VinculoHospede(dmDados->ConexaoBD()).vincula(*alvo, idhospede, nome, desconto);
            if (vinculado)
                dmDados->Commit();
            else
                Db::rollback(dmDados->ConexaoBD());
            QApplication::restoreOverrideCursor();
        }
        executaLeitura([this, &vinculado] {
            if (!vinculado)
                AtualizaDesocupados();
            AtualizaOcupados();
            AtualizaArrumando();
        });
        // The room changed at another station while the window was open.
        if (!vinculado)
            mostra(alvo->situacao == QLatin1String("0") ? Estadia::recusaNaoDesocupado() : Estadia::recusaOutraHospedagem());
        else if (perdida)
            mostra(*perdida);
    });
}

} // namespace operacao
