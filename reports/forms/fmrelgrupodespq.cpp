/*
 * Lists every expense group by name and, below each one, its subgroups indented by 10. The
 * subdetail band runs qySubgrupos for each group row, and its bind lambda reads idgrupodespesa
 * from the current qyGrupos row, so each group shows only its own subgroups.
 */
#include "fmrelgrupodespq.h"

using namespace Reports;

TfmRelGrupoDespQ::TfmRelGrupoDespQ(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Grupos de Despesas"), QPageSize::Letter, QPageLayout::Portrait, header)
    , qyGrupos(db, QStringLiteral("select * from tbgrupodespesa order by descricao"))
    , qySubgrupos(db, QStringLiteral("select * from tbsubgrupodespesa where idgrupodespesa = :idgrupodespesa "
                                     "order by descricao"))
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyGrupos, 2 * rowHeight, false))
    , SubDetailBand1(QuickRep1.addSubDetail(QStringLiteral("SubDetailBand1"), rowHeight, DetailBand1, qySubgrupos))
{
    // The bind is read when the subdetail opens for a group, so it takes the id of the group row
    // being printed at that moment.
    qySubgrupos.setBinds(
        [this] { return QVariantMap{{"idgrupodespesa", qyGrupos.value(QStringLiteral("idgrupodespesa"))}}; });
    caption(QStringLiteral("lbGrupo"), QStringLiteral("Grupo"), 0, 60);
    caption(QStringLiteral("lbItens"), QStringLiteral("Itens"), 10, 60);
    // The group name sits on the band's second line: a blank line above each group.
    DetailBand1.field(
        QStringLiteral("qrGrupo"), [this] { return qyGrupos.value(QStringLiteral("descricao")).toString(); },
        QRectF(0, rowHeight + 0.4, 120, 3.8));
    // Subgroup rows alternate their background through alternateColor, set just before each one
    // prints.
    SubDetailBand1.beforePrint = [](Band &band, bool &) { alternateColor(band); };
    SubDetailBand1.field(
        QStringLiteral("qrSubgrupo"), [this] { return qySubgrupos.value(QStringLiteral("descricao")).toString(); },
        QRectF(10, 0.2, 120, 3.8));
}

void TfmRelGrupoDespQ::executa(const QSqlDatabase &db, const HeaderData &header, QWidget *parent)
{
    TfmRelGrupoDespQ form(db, header);
    run(form.QuickRep1, parent);
}
