// Stock bookings, expenses and the deletion of movements.
#include "fmmain.h"

#include "dados.h"
#include "fmdelmov.h"
#include "fmdespesas.h"
#include "fmlogestoque.h"

namespace administracao {

void TfmMain::EntradasAcerto1Click()
{
    executaUnidade([this] {
        // The booking window gets the main window's current date as its default booking date; the
        // timer refreshes that date every 10 s.
        TfmLogEstoque fmLogEstoque(DataAtual, this);
        fmLogEstoque.exec();
    });
}

void TfmMain::ExclusodeMovimentos1Click()
{
    executaUnidade([this] {
        // The deletion window receives the same current date.
        TfmDelMov fmDelMov(DataAtual, this);
        fmDelMov.exec();
    });
}

void TfmMain::Lanamentos1Click()
{
    executaUnidade([this] {
        TfmDespesas fmDespesas(this);
        fmDespesas.exec();
    });
}

} // namespace administracao
