/*
 * Builds and runs the VIP points listing. consulta writes the SQL, and the constructor lays out
 * header, detail and summary bands over qyRelatorio. hospede must run before printing, because it
 * picks both the query text and the bound guest. executa ties these steps together in one call,
 * and the summary shows how many detail rows were printed.
 */
#include "fmrellistagemvip.h"
#include "gerencial.h"

using namespace Reports;

namespace {
QString consulta(bool umHospede)
{
    // The where clause and its :hospede bind appear only for one guest; having pontos > 0 then
    // drops any guest whose rows add up to zero or less.
    return QStringLiteral("select h.idhospede, h.nome, h.documento, sum(v.pontuacaodisponivel) as pontos "
                          "from hospedes h inner join vippontuacao v on v.idhospede = h.idhospede ")
           + (umHospede ? QStringLiteral("where h.idhospede = :hospede and v.pontuacaodisponivel > 0 ") : QString())
           + QStringLiteral("group by h.idhospede, h.nome, h.documento having pontos > 0 order by h.nome");
}
} // namespace

TFmRelListagemVIP::TFmRelListagemVIP(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Listagem de pontuação cartão VIP"), QPageSize::A4, QPageLayout::Portrait, header)
    , qyRelatorio(db, consulta(false))
    , ColumnHeaderBand1(QuickRep1.addBand(BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 8.5))
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyRelatorio))
    , SummaryBand1(QuickRep1.addBand(BandType::Summary, QStringLiteral("SummaryBand1"), 6))
{
    qrOpcoesFiltro.text.clear();
    // The binds are read when the query runs, so the id set later by hospede is the one used; with
    // no guest no bind is passed, which matches the SQL that has no :hospede.
    qyRelatorio.setBinds([this] { return m_hospede > 0 ? QVariantMap{{"hospede", m_hospede}} : QVariantMap{}; });
    const QList<std::tuple<QString, QString, const char *, double, double, Qt::Alignment>> colunas{
        {QStringLiteral("Codigo"), QStringLiteral("qrCodigo"), "idhospede", 0, 18, Qt::AlignLeft},
        {QStringLiteral("Nome"), QStringLiteral("qrNome"), "nome", 20, 80, Qt::AlignLeft},
        {QStringLiteral("Documento"), QStringLiteral("qrDocumento"), "documento", 102, 60, Qt::AlignLeft},
        {QStringLiteral("Pontuação Disponível"), QStringLiteral("qrPontos"), "pontos", 164, 26, Qt::AlignHCenter}};
    for (const auto &[titulo, nome, campo, x, largura, alinhamento] : colunas) {
        // The header label takes the field's name with its first two letters replaced by lb, so
        // qrCodigo gives lbCodigo, placed at the same x and width as its field.
        Element &c = ColumnHeaderBand1.label(QStringLiteral("lb") + nome.mid(2), titulo, QRectF(x, 0.5, largura, 8),
                                             arial(8, true), alinhamento);
        c.wordWrap = true;
        DetailBand1.field(
            nome, [this, c = campo] { return fieldText(qyRelatorio.value(QLatin1String(c))); },
            QRectF(x, 0.4, largura, 3.8), arial(), alinhamento);
    }
    ColumnHeaderBand1.frameBottom = true;
    DetailBand1.onRecord = [this] { ++registros; };
    // The count is zeroed before each print, so a repeated run does not add on to the last count.
    QuickRep1.beforePrint = [this] { registros = 0; };
    SummaryBand1.frameTop = true;
    SummaryBand1.field(QStringLiteral("qrRegistros"), [this] { return QStringLiteral("Registros: %1").arg(registros); },
                       QRectF(0, 1, 60, 4));
}

void TFmRelListagemVIP::hospede(int idHospede)
{
    m_hospede = idHospede;
    // Only a positive id switches to the filtered SQL; 0 or a negative id keeps the query for
    // every guest.
    qyRelatorio.setSql(consulta(idHospede > 0));
}

void TFmRelListagemVIP::executa(const QSqlDatabase &db, const HeaderData &header, int idHospede, QWidget *parent)
{
    TFmRelListagemVIP form(db, header);
    form.hospede(idHospede);
    if (Gerencial::temDados(form.qyRelatorio))
        run(form.QuickRep1, parent);
}
