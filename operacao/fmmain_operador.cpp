// The operator of the desk: who is shown as logged in, and the switch to the next one (F9).
#include "fmmain.h"
#include "ui_fmmain.h"

#include "dados.h"
#include "fmsenha.h"

namespace operacao {

void TfmMain::mostraOperador()
{
    ui->Panel1->setText(dmDados->NomeOperador);
    Faxina1->setEnabled(dmDados->DireitoFaxina);
    ui->TabbedNotebook1->setTabVisible(ui->TabbedNotebook1->indexOf(ui->TabSheet4), dmDados->DireitoCaixa);
}

void TfmMain::TrocaOperador()
{
    guarda(m_emOperador, [this] {
        // The desk stays locked until someone with the front-desk right types a password.
        const QString espera = QStringLiteral("Aguardando Senha (F9)");
        Operator novo;
        for (;;) {
            dmDados->NomeOperador = espera;
            ui->Panel1->setText(espera);
            TfmSenha fmSenha(this);
            if (fmSenha.exec() == QDialog::Accepted) {
                novo = fmSenha.operador;
                break;
            }
        }
        dmDados->adotaOperador(novo);
        mostraOperador();
    });
}

} // namespace operacao
