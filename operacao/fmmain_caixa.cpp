// The handlers of the page "Caixa": the open cash book.
#include "fmmain.h"
#include "ui_fmmain.h"

#include "caixa.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "fmrelcaixa.h"
#include "gridquery.h"

namespace operacao {

namespace {
QString finalizado(int numero)
{
    return QStringLiteral("Caixa foi finalizado com código de fechamento nº ") + QString::number(numero);
}
} // namespace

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
    guarda(m_emCaixa, [this] { imprimeCaixa(); });
}

void TfmMain::Button8Click()
{
    int numero = 0;
    bool imprime = false;
    guarda(m_emCaixa, [&] {
        if (lancamentoJaGravado(TipoLancamento::Encerramento))
            return;
        if (!Dialogs::yesNo(QStringLiteral("Deseja realmente finalizar o caixa? Todos os dados serão apagados!")))
            return;
        imprime = m_config->tipoRelatorio() == 1 &&
                  Dialogs::yesNo(QStringLiteral("Deseja imprimir o relatorio do caixa? !"));
        Caixa caixa(dmDados->ConexaoBD());
        const int n = caixa.encerra(dmDados->NomeOperador);
        gravaLancamento(caixa, TipoLancamento::Encerramento, finalizado(n));
        // Only a closing its server took has a number to show.
        numero = n;
        executaLeitura([this] { qyCaixa.refresh(); });
    });
    if (!numero)
        return;
    // The paper shows the book as the closing archived it under the lock, rows
    // another station wrote meanwhile included; the preview waits for nobody.
    if (imprime)
        guarda(m_emCaixa, [&] {
            GridQuery arquivado(QStringLiteral("qyArquivado"));
            arquivado.setConnection(dmDados->ConexaoBD());
            arquivado.setSql(QStringLiteral("select idcaixa, datahora, descricao, observacao, %1, %2, %3, login "
                                            "from hstcaixa where idhstcaixa = :n order by idcaixa")
                                 .arg(Db::dinheiro("entrada"), Db::dinheiro("saida"), Db::dinheiro("saldo")));
            arquivado.setParam(QStringLiteral("n"), numero);
            arquivado.open();
            TfmRelCaixa::executaOperacao(Reports::HeaderData::fromDatabase(dmDados->ConexaoBD()), arquivado, this);
        });
    Dialogs::information(finalizado(numero));
}

} // namespace operacao
