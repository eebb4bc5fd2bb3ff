/*
 * Prints expenses whose due date falls in a period, with their group and subgroup names, a row
 * count and the summed value. filtra must be called before the report runs. It rebuilds the SQL
 * from the fixed base query and refills m_binds, which the query's bind lambda returns when it
 * executes. A table of columns makes each caption and its field in one loop. onRecord accumulates
 * the count and total, and the report's beforePrint zeroes them for every pass.
 */
#include "fmreldespesasq.h"
#include "gerencial.h"

using namespace Reports;

namespace {
// The base ends in its where clause, so every condition is added with " and ".
const QString consulta = QStringLiteral(
    "select tbdespesa.*, tbgrupodespesa.descricao as nomegrupo, tbsubgrupodespesa.descricao as nomesubgrupo "
    "from tbdespesa left join tbgrupodespesa on tbgrupodespesa.idgrupodespesa = tbdespesa.idgrupodespesa "
    "left join tbsubgrupodespesa on tbsubgrupodespesa.idsubgrupodespesa = tbdespesa.idsubgrupodespesa "
    "where datavencimento between :dini and :dfim");
}

const QList<std::pair<QString, QString>> &TfmRelDespesasQ::ordens()
{
    // The position in this list is the order index the dialog stores, and the second text goes
    // into the SQL as the order column.
    static const QList<std::pair<QString, QString>> lista{
        {QStringLiteral("Data de vencimento"), QStringLiteral("datavencimento")},
        {QStringLiteral("Grupo"), QStringLiteral("nomegrupo")},
        {QStringLiteral("Subgrupo"), QStringLiteral("nomesubgrupo")},
        {QStringLiteral("Valor"), QStringLiteral("valor")},
        {QStringLiteral("Quitada"), QStringLiteral("quitada")},
        {QStringLiteral("Arquivo morto"), QStringLiteral("arquivomorto")},
        {QStringLiteral("Data de Pagamento"), QStringLiteral("datapagamento")},
        {QStringLiteral("Data de Lançamento"), QStringLiteral("datalancamento")},
        {QStringLiteral("Memorando"), QStringLiteral("obs")}};
    return lista;
}

QString TfmRelDespesasQ::EscreveSimNao(const QVariant &valor)
{
    return valor.toString() == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não");
}

TfmRelDespesasQ::TfmRelDespesasQ(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Despesas"), QPageSize::A4, QPageLayout::Landscape, header)
    , qyRelatorio(db, consulta)
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), qyRelatorio))
    , SummaryBand1(QuickRep1.addBand(BandType::Summary, QStringLiteral("SummaryBand1"), 6))
{
    // Saving offers PDF first.
    QuickRep1.defaultSaveFormat = SaveFormat::Pdf;
    qrOpcoesFiltro.text.clear();
    Gerencial::rotuloPeriodo(*this, {});
    // The lambda returns m_binds as it is when the query runs, so binds set by filtra after
    // construction still apply.
    qyRelatorio.setBinds([this] { return m_binds; });

    using Texto = std::function<QString(const QVariant &)>;
    const Texto simNao = &TfmRelDespesasQ::EscreveSimNao;
    // Each entry holds the caption, field name, record column, x, width and the function that
    // formats the value.
    const QList<std::tuple<QString, QString, const char *, double, double, Texto>> colunas{
        {QStringLiteral("Vencimento"), QStringLiteral("qrVencimento"), "datavencimento", 0, 20, fieldText},
        {QStringLiteral("Grupo"), QStringLiteral("qrGrupo"), "nomegrupo", 22, 40, fieldText},
        {QStringLiteral("SubGrupo"), QStringLiteral("qrSubGrupo"), "nomesubgrupo", 64, 40, fieldText},
        {QStringLiteral("Valor"), QStringLiteral("qrValor"), "valor", 106, 26, currencyText},
        {QStringLiteral("Quitada"), QStringLiteral("qrQuitada"), "quitada", 136, 14, simNao},
        {QStringLiteral("Arquivo Morto"), QStringLiteral("qrArquivoMorto"), "arquivomorto", 151, 20, simNao},
        {QStringLiteral("Pagamento"), QStringLiteral("qrPagamento"), "datapagamento", 172, 20, fieldText},
        {QStringLiteral("Lançamento"), QStringLiteral("qrLancamento"), "datalancamento", 193, 20, fieldText},
        {QStringLiteral("Memorando"), QStringLiteral("qrMemorando"), "obs", 214, 63, fieldText}};
    for (const auto &[titulo, nome, campo, x, largura, texto] : colunas) {
        const Qt::Alignment a = nome == QLatin1String("qrValor") ? Qt::AlignRight : Qt::AlignLeft;
        // The caption is named after the field: "qrVencimento".mid(2) gives "Vencimento", so
        // "lbVencimento".
        caption(QStringLiteral("lb") + nome.mid(2), titulo, x, largura, a);
        DetailBand1.field(
            nome, [this, c = campo, t = texto] { return t(qyRelatorio.value(QLatin1String(c))); },
            QRectF(x, 0.4, largura, 3.8), arial(), a);
    }
    DetailBand1.onRecord = [this] {
        ++registros;
        // The total is summed as Dinheiro per row.
        total += Gerencial::dinheiro(qyRelatorio.value(QStringLiteral("valor")));
    };
    QuickRep1.beforePrint = [this] {
        // Reset per pass, so previewing and then printing count each row once.
        registros = 0;
        total = Dinheiro();
    };
    SummaryBand1.frameTop = true;
    SummaryBand1.field(QStringLiteral("qrRegistros"), [this] { return QStringLiteral("Registros: %1").arg(registros); },
                       QRectF(0, 1, 60, 4), arial(8, true));
    SummaryBand1.field(QStringLiteral("qrSomaValor"), [this] { return fieldText(total.reais()); },
                       QRectF(106, 1, 26, 4), arial(8, true), Qt::AlignRight);
}

void TfmRelDespesasQ::filtra(const FiltroDespesas &f, const QString &periodo)
{
    qrPeriodo.text = periodo;
    m_binds = {{"dini", f.inicio}, {"dfim", f.fim}};
    // Each call starts again from the base query, so calling filtra twice does not repeat
    // conditions.
    QString sql = consulta;
    if (!f.arquivoMorto.isEmpty()) {
        sql += QStringLiteral(" and arquivomorto = :parquivomorto");
        m_binds.insert(QStringLiteral("parquivomorto"), f.arquivoMorto);
    }
    if (!f.quitada.isEmpty()) {
        sql += QStringLiteral(" and quitada = :pquitada");
        m_binds.insert(QStringLiteral("pquitada"), f.quitada);
    }
    // A group of 0 is still a condition; only an absent group skips it.
    if (f.grupo) {
        sql += QStringLiteral(" and tbdespesa.idgrupodespesa = :pidgrupo");
        m_binds.insert(QStringLiteral("pidgrupo"), *f.grupo);
    }
    if (f.subgrupo) {
        sql += QStringLiteral(" and tbdespesa.idsubgrupodespesa = :pidsubgrupo");
        m_binds.insert(QStringLiteral("pidsubgrupo"), *f.subgrupo);
    }
    // The key keeps rows that tie on the chosen column in a stable order.
    sql += QStringLiteral(" order by %1, tbdespesa.iddespesa").arg(ordens().value(f.ordem, ordens().first()).second);
    qyRelatorio.setSql(sql);
}
