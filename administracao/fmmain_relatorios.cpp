// The owner's management reports, each through its prompt or dialog.
#include "fmmain.h"

#include "dados.h"
#include "lancadores.h"

namespace administracao {

void TfmMain::Dirio1Click()
{
    // Each report handler passes the module's connection and this window, as parent, to the
    // Lancadores function of the same name. It runs inside executaUnidade, so a failure while the
    // report is prompted for or built is handled there.
    executaUnidade([this] { Lancadores::Dirio1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Semanal1Click()
{
    executaUnidade([this] { Lancadores::Semanal1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Mensal1Click()
{
    executaUnidade([this] { Lancadores::Mensal1Click(dmDados->ConexaoBD(), this); });
}

// The connection is fetched from the data module on each click rather than kept by the window.
void TfmMain::Faturamento1Click()
{
    executaUnidade([this] { Lancadores::Faturamento1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Analtico1Click()
{
    executaUnidade([this] { Lancadores::Analtico1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Analtico24horas1Click()
{
    executaUnidade([this] { Lancadores::Analtico24horas1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Ocupaesnosquartos1Click()
{
    executaUnidade([this] { Lancadores::Ocupaesnosquartos1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Visitasporquarto1Click()
{
    executaUnidade([this] { Lancadores::Visitasporquarto1Click(dmDados->ConexaoBD(), this); });
}

// This handler follows the same pattern; only the Lancadores function differs.
void TfmMain::ocorrencias1Click()
{
    executaUnidade([this] { Lancadores::ocorrencias1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::FiltrodeMovimentaes1Click()
{
    executaUnidade([this] { Lancadores::FiltrodeMovimentaes1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Movimentaesnasportas2Click()
{
    executaUnidade([this] { Lancadores::Movimentaesnasportas2Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Movimentaesdoslocaisdeacesso1Click()
{
    executaUnidade([this] { Lancadores::Movimentaesdoslocaisdeacesso1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Consistnciademovimentaes1Click()
{
    executaUnidade([this] { Lancadores::Consistnciademovimentaes1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Caixa1Click()
{
    // The cash report is opened the same way, with the live connection of the moment.
    executaUnidade([this] { Lancadores::Caixa1Click(dmDados->ConexaoBD(), this); });
}

} // namespace administracao
