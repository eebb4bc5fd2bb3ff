// The owner's management reports, each through its prompt or dialog.
#include "fmmain.h"

#include "dados.h"
#include "lancadores.h"

namespace administracao {

void TfmMain::Dirio1Click()
{
    guarda([this] { Lancadores::Dirio1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Semanal1Click()
{
    guarda([this] { Lancadores::Semanal1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Mensal1Click()
{
    guarda([this] { Lancadores::Mensal1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Faturamento1Click()
{
    guarda([this] { Lancadores::Faturamento1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Analtico1Click()
{
    guarda([this] { Lancadores::Analtico1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Analtico24horas1Click()
{
    guarda([this] { Lancadores::Analtico24horas1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Ocupaesnosquartos1Click()
{
    guarda([this] { Lancadores::Ocupaesnosquartos1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Visitasporquarto1Click()
{
    guarda([this] { Lancadores::Visitasporquarto1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::ocorrencias1Click()
{
    guarda([this] { Lancadores::ocorrencias1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::FiltrodeMovimentaes1Click()
{
    guarda([this] { Lancadores::FiltrodeMovimentaes1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Movimentaesnasportas2Click()
{
    guarda([this] { Lancadores::Movimentaesnasportas2Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Movimentaesdoslocaisdeacesso1Click()
{
    guarda([this] { Lancadores::Movimentaesdoslocaisdeacesso1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Consistnciademovimentaes1Click()
{
    guarda([this] { Lancadores::Consistnciademovimentaes1Click(dmDados->ConexaoBD(), this); });
}

void TfmMain::Caixa1Click()
{
    guarda([this] { Lancadores::Caixa1Click(dmDados->ConexaoBD(), this); });
}

} // namespace administracao
