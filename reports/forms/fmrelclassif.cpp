/*
 * Prints every room class in description order, each followed by its price rows. qyClassif feeds
 * the detail band. qyPrecos is the sub-detail query, bound to the current class's codigo each time
 * it runs, so it yields only that class's prices. diaDaSemana turns each price's day code into a
 * name.
 */
#include "fmrelclassif.h"
#include "database.h"
#include "formats.h"

using namespace Reports;

TfmRelClassif::TfmRelClassif(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Classificações"), QPageSize::Letter, QPageLayout::Portrait, header)
    , qyClassif(db, QStringLiteral("select * from classif order by descricao"))
    , qyPrecos(db, QStringLiteral("select diasemana, qtdHora, %1 from precos where cod_class = :codigo")
                       .arg(Db::dinheiro(QStringLiteral("valor"))))
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyClassif, 5, false))
    , SubDetailBand1(QuickRep1.addSubDetail(QStringLiteral("SubDetailBand1"), rowHeight, DetailBand1, qyPrecos))
{
    // The lambda reads the class row current at the time, so each class gets its own price rows
    // rather than the first class's.
    qyPrecos.setBinds([this] { return QVariantMap{{"codigo", qyClassif.value(QStringLiteral("codigo"))}}; });
    // The price rows stand right of the class caption, not under it.
    caption(QStringLiteral("lbClassificacao"), QStringLiteral("Classificação"), 0, 23);
    caption(QStringLiteral("lbDiaSemana"), QStringLiteral("Dia da Semana"), 25, 28);
    caption(QStringLiteral("lbQtdHoras"), QStringLiteral("Qtd de Horas"), 55, 25, Qt::AlignRight);
    caption(QStringLiteral("lbValor"), QStringLiteral("Valor"), 90, 30, Qt::AlignRight);

    // The class name field spans the full 120 width, in bold 8 point.
    DetailBand1.field(
        QStringLiteral("qrDescricao"), [this] { return qyClassif.value(QStringLiteral("descricao")).toString(); },
        QRectF(0, 0.8, 120, 3.8), arial(8, true));

    SubDetailBand1.beforePrint = [](Band &band, bool &) { alternateColor(band); };
    SubDetailBand1.field(
        QStringLiteral("qrDiaSemana"), [this] { return diaDaSemana(qyPrecos.value(QStringLiteral("diasemana")).toString()); },
        QRectF(25, 0.2, 28, 3.8));
    SubDetailBand1.field(
        QStringLiteral("qrQtdHora"),
        [this] { return qyPrecos.value(QStringLiteral("qtdHora")).toString() + QStringLiteral(":00"); },
        QRectF(55, 0.2, 25, 3.8), arial(), Qt::AlignRight);
    SubDetailBand1.field(
        QStringLiteral("qrValor"),
        [this] { return Formats::milhar(Dinheiro::fromReais(qyPrecos.value(QStringLiteral("valor")).toDouble())); },
        QRectF(90, 0.2, 30, 3.8), arial(), Qt::AlignRight);
}

QString TfmRelClassif::diaDaSemana(const QString &codigo)
{
    static const QStringList nomes{QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"),
                                   QStringLiteral("Quarta"),  QStringLiteral("Quinta"),  QStringLiteral("Sexta"),
                                   QStringLiteral("Sábado"),  QStringLiteral("Feriado"), QStringLiteral("Vésperas")};
    bool ok = false;
    const int n = codigo.toInt(&ok);
    // Example: "3" gives "Terça"; "0", "10" and "x" all fail the checks and give "0 não definido",
    // "10 não definido" and "x não definido".
    if (ok && codigo.size() == 1 && n >= 1 && n <= 9)
        return nomes.at(n - 1);
    return codigo + QStringLiteral(" não definido");
}

void TfmRelClassif::executa(const QSqlDatabase &db, const HeaderData &header, QWidget *parent)
{
    TfmRelClassif form(db, header);
    run(form.QuickRep1, parent);
}
