/*
 * Lists door and access-point movements whose door opened in a period, ordered by opening time,
 * with the door and account times. periodo stores the bounds that the bind lambda hands to Query1
 * along with the label text, so it must run before the report does, the order executa follows.
 */
#include "fmrelhistmovportas.h"
#include "gerencial.h"

using namespace Reports;

// The left join keeps movements with no matching access point, whose descricao is then null.
// Ordering by contador after aberturaporta keeps a fixed order for movements opened at the same
// instant.
TfmRelhistmovportas::TfmRelhistmovportas(const QSqlDatabase &db, const HeaderData &header)
    : ReportForm(QStringLiteral("Histórico de movimentações nas portas/locais de acesso"), QPageSize::A4,
                 QPageLayout::Portrait, header)
    , Query1(db, QStringLiteral("select l.*, a.descricao from logportas l "
                                "left join locaisacesso a on a.idacesso = l.LOCALACESSO "
                                "where l.aberturaporta between :inicio and :fim order by l.aberturaporta, l.contador"))
    , DetailBand1(addDetail(QStringLiteral("DetailBand1"), Query1))
{
    // The title takes the whole usable width so the long title fits on its line.
    qrTitulo.geometry.setWidth(QuickRep1.usableWidth());
    // The long title takes the top line: the period and its label stand together below it.
    qrPeriodo.geometry.translate(0, 7.5);
    Gerencial::rotuloPeriodo(*this, {});
    Query1.setBinds([this] { return QVariantMap{{"inicio", m_inicio}, {"fim", m_fim}}; });
    caption("lbUH", "UH/Local de Acesso", 0, 50);
    caption("lbAberturaPorta", "Abertura da porta", 52, 34);
    caption("lbFechamentoPorta", "Fechamento da porta", 88, 34);
    caption("lbAbreConta", "Abertura da conta", 124, 32);
    caption("lbFechaConta", "Fechamento da conta", 158, 32);
    // v makes a field lambda that prints a column through fieldText; the column name is a string
    // literal captured by pointer.
    auto v = [this](const char *c) { return [this, c] { return fieldText(Query1.value(c)); }; };
    // A room row has no access point and an access-point row no room: one place serves both.
    DetailBand1.field("qrQuarto", v("quarto"), QRectF(0, 0.4, 50, 3.8));
    DetailBand1.field("qrLocal", v("descricao"), QRectF(0, 0.4, 50, 3.8));
    DetailBand1.field("qrAberturaPorta", v("aberturaporta"), QRectF(52, 0.4, 34, 3.8));
    DetailBand1.field("qrFechamentoPorta", v("fechamentoporta"), QRectF(88, 0.4, 34, 3.8));
    DetailBand1.field("qrAbreConta", v("abreconta"), QRectF(124, 0.4, 32, 3.8));
    DetailBand1.field("qrFechaConta", v("fechaconta"), QRectF(158, 0.4, 32, 3.8));
}

void TfmRelhistmovportas::periodo(const QDateTime &inicio, const QDateTime &fim, const QString &textoPeriodo)
{
    m_inicio = inicio;
    m_fim = fim;
    // textoPeriodo only fills the label; the rows are chosen by inicio and fim alone.
    qrPeriodo.text = textoPeriodo;
}

void TfmRelhistmovportas::executa(const QSqlDatabase &db, const HeaderData &header, const QDateTime &inicio,
                                  const QDateTime &fim, const QString &textoPeriodo, QWidget *parent)
{
    TfmRelhistmovportas form(db, header);
    form.periodo(inicio, fim, textoPeriodo);
    run(form.QuickRep1, parent);
}
