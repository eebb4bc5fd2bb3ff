/*
 * Handlers of the registration menu items. Each opens its window modally, as a child of the main
 * window, inside executaUnidade, so that a failure while it is created or used is handled as one
 * unit.
 */
#include "fmmain.h"

#include "dados.h"
#include "fmapartamentos.h"
#include "fmclassificacao.h"
#include "fmestoque.h"
#include "fmferiados.h"
#include "fmfornecedor.h"
#include "fmgrupodespesas.h"
#include "fmlocaisacesso.h"
#include "fmpratos.h"
#include "fmsenha.h"

namespace administracao {

namespace {
// Janela must be a dialog that can be built from a TfmMain* parent. It lives only while the unit
// runs.
template <class Janela>
void abre(TfmMain *main)
{
    executaUnidade([main] {
        Janela janela(main);
        janela.exec();
    });
}
} // namespace

void TfmMain::Classificao1Click() { abre<TfmClassificacao>(this); }
void TfmMain::Aptos1Click() { abre<TfmApartamentos>(this); }
void TfmMain::Locaisdeacesso1Click() { abre<TfmLocaisAcesso>(this); }
void TfmMain::Senha1Click() { abre<TfmSenha>(this); }
void TfmMain::Fornecedores1Click() { abre<TfmFornecedor>(this); }
void TfmMain::Descritivodeestoque1Click() { abre<TfmEstoque>(this); }
void TfmMain::Pratos1Click() { abre<TfmPratos>(this); }
void TfmMain::Feriados1Click() { abre<TfmFeriados>(this); }
void TfmMain::Gruposdeplanodecontas1Click() { abre<TfmGrupoDespesas>(this); }

} // namespace administracao
