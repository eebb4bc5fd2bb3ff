// Stock bookings, expenses and the deletion of movements.
#include "fmmain.h"

#include "fmdelmov.h"
#include "fmdespesas.h"
#include "fmlogestoque.h"

namespace administracao {

void TfmMain::EntradasAcerto1Click()
{
    guarda([this] {
        TfmLogEstoque fmLogEstoque(DataAtual, this);
        fmLogEstoque.exec();
    });
}

void TfmMain::ExclusodeMovimentos1Click()
{
    guarda([this] {
        TfmDelMov fmDelMov(DataAtual, this);
        fmDelMov.exec();
    });
}

void TfmMain::Lanamentos1Click()
{
    guarda([this] {
        TfmDespesas fmDespesas(this);
        fmDespesas.exec();
    });
}

} // namespace administracao
