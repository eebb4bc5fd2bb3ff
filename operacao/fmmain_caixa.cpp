// The handlers of the page "Caixa": the open cash book.
#include "fmmain.h"
#include "ui_fmmain.h"

#include "cashbook.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"

namespace operacao {

void TfmMain::ligaCaixa()
{
    ui->Button8->setEnabled(true);
    connect(ui->Button8, &QPushButton::clicked, this, &TfmMain::Button8Click);
}

void TfmMain::Button8Click()
{
    if (!Dialogs::yesNo(QStringLiteral("Deseja realmente finalizar o caixa? Todos os dados serão apagados!")))
        return;
    int numero = 0;
    protege(m_emCaixa, [&] {
        CashBook caixa(dmDados->ConexaoBD());
        numero = caixa.encerra(dmDados->NomeOperador, agora());
        Db::commit(dmDados->ConexaoBD());
    });
    qyCaixa.refresh();
    if (numero)
        Dialogs::information(QStringLiteral("Caixa foi finalizado com código de fechamento nº ") +
                             QString::number(numero));
}

} // namespace operacao
