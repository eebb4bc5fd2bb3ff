/*
 * Lists guests with their number of stays after three bounds counted back from `hoje` (30 days, 6
 * months, 1 year) and their total number of stays, plus the sums of those counts and the number of
 * rows. The query left-joins the per-guest counts onto `hospedes`, so a guest with no stays gets
 * zeros. The binds are built from `hoje` and `m_hospede` when the query runs, and `hospede()`
 * rebuilds the SQL so that the filter placeholders and the binds agree. `executa` sets `hoje` from
 * the clock, applies the guest filter and runs the report only when the query returns rows.
 */
#include "fmrelvisitashospede.h"
#include "clock.h"
#include "gerencial.h"

using namespace Reports;

namespace {
// A stay counts when the date of its entry is later than the bound. The stays
// are counted per guest before the join, from the index on the guest.
QString consulta(bool umHospede)
{
    // Each `sum` adds, per stay, the result of comparing its entry date with a bound, which counts
    // the stays after that bound. `coalesce` turns the null counts of guests with no stays into 0.
    return QStringLiteral("select h.idhospede, h.nome as Nome, h.documento as Documento, "
                          "coalesce(m.Dias, 0) as Dias, coalesce(m.Meses, 0) as Meses, coalesce(m.Ano, 0) as Ano, "
                          "coalesce(m.Total, 0) as Total from hospedes h left join "
                          "(select idhospede, sum(date(datahora_e) > :dias) as Dias, "
                          "sum(date(datahora_e) > :meses) as Meses, sum(date(datahora_e) > :ano) as Ano, "
                          "count(*) as Total from movaptos ")
           + (umHospede ? QStringLiteral("where idhospede = :hospedem ") : QString())
           + QStringLiteral("group by idhospede) m on m.idhospede = h.idhospede ")
           + (umHospede ? QStringLiteral("where h.idhospede = :hospede ") : QString())
           + QStringLiteral("order by h.idhospede");
}
} // namespace

TFmRelVisitasHospede::TFmRelVisitasHospede(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Listagem de visitas por hospede"), QPageSize::A4, QPageLayout::Portrait, header)
    , qyRelatorio(db, consulta(false))
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyRelatorio))
    , SummaryBand1(QuickRep1.addBand(BandType::Summary, QStringLiteral("SummaryBand1"), 6))
{
    // The filter-options text is left empty on this report.
    qrOpcoesFiltro.text.clear();
    qyRelatorio.setBinds([this] {
        // The bounds depend on `hoje`, so it must be set before the report runs, as `executa`
        // does.
        QVariantMap b{{"dias", hoje.addDays(-30)}, {"meses", hoje.addMonths(-6)}, {"ano", hoje.addYears(-1)}};
        // The guest binds are added only under the same condition, `> 0`, that `hospede()` uses to
        // add the placeholders.
        if (m_hospede > 0) {
            b.insert(QStringLiteral("hospede"), m_hospede);
            b.insert(QStringLiteral("hospedem"), m_hospede);
        }
        return b;
    });
    caption(QStringLiteral("lbCodigo"), QStringLiteral("Codigo"), 0, 18);
    caption(QStringLiteral("lbHospede"), QStringLiteral("Hospede"), 20, 80);
    auto campo = [this](const char *c) { return [this, c] { return fieldText(qyRelatorio.value(QLatin1String(c))); }; };
    DetailBand1.field(QStringLiteral("qrCodigo"), campo("idhospede"), QRectF(0, 0.4, 18, 3.8));
    DetailBand1.field(QStringLiteral("qrNome"), campo("Nome"), QRectF(20, 0.4, 80, 3.8));
    // Each entry gives the caption, the element name suffix, the column, x, and the member that
    // the summary field reads through its pointer.
    const QList<std::tuple<QString, QString, const char *, double, qint64 *>> contagens{
        {QStringLiteral("30 Dias"), QStringLiteral("Dias"), "Dias", 104, &dias},
        {QStringLiteral("6 Meses"), QStringLiteral("Meses"), "Meses", 126, &meses},
        {QStringLiteral("1 Ano"), QStringLiteral("Ano"), "Ano", 148, &ano},
        {QStringLiteral("Total"), QStringLiteral("Total"), "Total", 170, &total}};
    // The columns are 20 wide at x 104, 126, 148 and 170, which leaves a gap of 2 between them.
    for (const auto &[titulo, nome, c, x, soma] : contagens) {
        caption(QStringLiteral("lb") + nome, titulo, x, 20, Qt::AlignRight);
        DetailBand1.field(
            QStringLiteral("qr") + nome, [this, c] { return QString::number(qyRelatorio.value(QLatin1String(c)).toLongLong()); },
            QRectF(x, 0.4, 20, 3.8), arial(), Qt::AlignRight);
        SummaryBand1.field(
            QStringLiteral("qrSoma") + nome, [s = soma] { return QString::number(*s); }, QRectF(x, 1, 20, 4),
            arial(8, true), Qt::AlignRight);
    }
    // `registros` counts the rows printed, and the summary prints it as "Registros: n".
    DetailBand1.onRecord = [this] {
        ++registros;
        dias += qyRelatorio.value(QStringLiteral("Dias")).toLongLong();
        meses += qyRelatorio.value(QStringLiteral("Meses")).toLongLong();
        ano += qyRelatorio.value(QStringLiteral("Ano")).toLongLong();
        total += qyRelatorio.value(QStringLiteral("Total")).toLongLong();
    };
    // Clears the counts before each run, so they do not build up.
    QuickRep1.beforePrint = [this] {
        registros = 0;
        dias = meses = ano = total = 0;
    };
    SummaryBand1.frameTop = true;
    SummaryBand1.field(QStringLiteral("qrRegistros"), [this] { return QStringLiteral("Registros: %1").arg(registros); },
                       QRectF(0, 1, 60, 4));
}

void TFmRelVisitasHospede::hospede(int idHospede)
{
    m_hospede = idHospede;
    // An id of 0 or less removes the filter and lists every guest.
    qyRelatorio.setSql(consulta(idHospede > 0));
}

void TFmRelVisitasHospede::executa(const QSqlDatabase &db, const HeaderData &header, int idHospede, QWidget *parent)
{
    TFmRelVisitasHospede form(db, header);
    form.hoje = Clock::get().now().date();
    form.hospede(idHospede);
    // The report runs only when the query returns data.
    if (Gerencial::temDados(form.qyRelatorio))
        run(form.QuickRep1, parent);
}
