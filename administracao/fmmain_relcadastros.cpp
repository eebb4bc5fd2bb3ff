// The owner's lists of registrations, guests, stock and expenses.
#include "fmmain.h"

#include "dados.h"
#include "fconfigemail.h"
#include "fmhospederel.h"
#include "fmminimo.h"
#include "fmmovest.h"
#include "fmrelclassif.h"
#include "fmrelestoque.h"
#include "fmrelforneq.h"
#include "fmrelgrupodespq.h"
#include "fmreldespesas.h"
#include "fmrelhospede.h"

namespace administracao {

namespace {
// Form must offer a static executa(db, header, parent). The header data are read through the same
// connection the list uses.
template <class Form>
void lista(TfmMain *w)
{
    executaUnidade([w] {
        // The connection is taken anew each time the list runs.
        const QSqlDatabase db = dmDados->ConexaoBD();
        Form::executa(db, Reports::HeaderData::fromDatabase(db), w);
    });
}
} // namespace

void TfmMain::Classificao2Click() { lista<TfmRelClassif>(this); }
void TfmMain::Estoque2Click() { lista<TfmRelEstoque>(this); }
void TfmMain::Fornecedores2Click() { lista<TfmRelForneq>(this); }
void TfmMain::Planosdecontas1Click() { lista<TfmRelGrupoDespQ>(this); }
void TfmMain::Compas1Click() { lista<TfmMinimo>(this); }

void TfmMain::Configuraesdeenviodeemail1Click()
{
    executaUnidade([this] {
        TfConfigEmail fConfigEmail(this);
        fConfigEmail.exec();
    });
}

void TfmMain::Movimentaesdeestoque1Click()
{
    executaUnidade([this] {
        TfmMovest fmMovest(dmDados->ConexaoBD(), this);
        fmMovest.exec();
    });
}

void TfmMain::Vendasdeprodutos1Click()
{
    executaUnidade([this] {
        TfmMovest fmMovest(dmDados->ConexaoBD(), this);
        // vendas() is called before exec(); it is the one difference from
        // Movimentaesdeestoque1Click.
        fmMovest.vendas();
        fmMovest.exec();
    });
}

void TfmMain::DadosGerais1Click()
{
    executaUnidade([this] {
        TfmRelHospede fmRelHospede(dmDados->ConexaoBD(), this);
        fmRelHospede.exec();
    });
}

void TfmMain::PontuaoVIP1Click()
{
    executaUnidade([this] {
        TFmHospedeRel fmHospedeRel(dmDados->ConexaoBD(), this);
        // Modo is set to 1 before the window is shown; VisitasporCliente1Click calls visitas()
        // instead.
        fmHospedeRel.Modo = 1;
        fmHospedeRel.exec();
    });
}

void TfmMain::VisitasporCliente1Click()
{
    executaUnidade([this] {
        TFmHospedeRel fmHospedeRel(dmDados->ConexaoBD(), this);
        fmHospedeRel.visitas();
        fmHospedeRel.exec();
    });
}

// Also the "&Relatório" of the expense window.
void TfmMain::Despesas2Click()
{
    // The expense report receives the live connection and this window as parent.
    executaUnidade([this] {
        TfmRelDespesas fmRelDespesas(dmDados->ConexaoBD(), this);
        fmRelDespesas.exec();
    });
}

} // namespace administracao
