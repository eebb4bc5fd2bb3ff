// The handlers of the page "Caixa": the open cash book.
#include "fmmain.h"
#include "ui_fmmain.h"

#include "cashbook.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "fmrelcaixa.h"

namespace operacao {

void TfmMain::ligaCaixa()
{
    ui->Button7->setEnabled(true);
    connect(ui->Button7, &QPushButton::clicked, this, &TfmMain::Button7Click);
    ui->Button8->setEnabled(true);
    connect(ui->Button8, &QPushButton::clicked, this, &TfmMain::Button8Click);
}

// The open book as the grid shows it, read afresh.
void TfmMain::imprimeCaixa()
{
    qyCaixa.refresh();
    TfmRelCaixa::executaOperacao(Reports::HeaderData::fromDatabase(dmDados->ConexaoBD()), qyCaixa, this);
}

void TfmMain::Button7Click()
{
    protege(m_emCaixa, [this] { imprimeCaixa(); });
}

void TfmMain::Button8Click()
{
    if (!Dialogs::yesNo(QStringLiteral("Deseja realmente finalizar o caixa? Todos os dados serão apagados!")))
        return;
    const bool imprime = m_config->tipoRelatorio() == 1 &&
                         Dialogs::yesNo(QStringLiteral("Deseja imprimir o relatorio do caixa? !"));
    int numero = 0;
    protege(m_emCaixa, [&] {
        // Printed before the book is emptied; a failure here keeps the book open.
        if (imprime)
            imprimeCaixa();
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
