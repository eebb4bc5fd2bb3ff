#include "fmmain.h"

#include "fmapartamentos.h"
#include "fmclassificacao.h"
#include "fmlocaisacesso.h"
#include "fmsenha.h"

namespace administracao {

namespace {
template <class Janela>
void abre(TfmMain *main)
{
    main->guarda([main] {
        Janela janela(main);
        janela.exec();
    });
}
} // namespace

void TfmMain::Classificao1Click() { abre<TfmClassificacao>(this); }
void TfmMain::Aptos1Click() { abre<TfmApartamentos>(this); }
void TfmMain::Locaisdeacesso1Click() { abre<TfmLocaisAcesso>(this); }
void TfmMain::Senha1Click() { abre<TfmSenha>(this); }

} // namespace administracao
