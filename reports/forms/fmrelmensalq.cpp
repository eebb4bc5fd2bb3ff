/*
 * Computes the month's figures from the database and lays them out as a one-page summary.
 * Mensal::calcula sets the period from the closing hour, sums closed stays and counter sales
 * within it, and reads paid expenses. TfmRelMensalq only formats the values it is given and runs
 * no query of its own.
 */
#include "fmrelmensalq.h"
#include "database.h"
#include "gerencial.h"

using namespace Reports;

Dinheiro Mensal::media() const
{
    const Dinheiro soma = hospedagem + consumo - desconto;
    // For example, hospedagem 1000, consumo 200, desconto 100 and 4 stays give 1100 / 4 = 275;
    // with 0 stays the whole 1100 is returned rather than divided.
    return usuarios == 0 ? soma : soma.divididoPor(usuarios);
}

Mensal Mensal::calcula(const QSqlDatabase &db, int mes, int ano, int horaEncerra)
{
    using Gerencial::somaDinheiro;
    Mensal m;
    const QDate primeiro(ano, mes, 1);
    // With horaEncerra 6, the period runs from 06:00 on day 1 to 06:00 on day 1 of the next month,
    // so the early hours of day 1 count toward the month before.
    m.inicio = QDateTime(primeiro, QTime(0, 0)).addSecs(qint64(horaEncerra) * 3600);
    m.fim = QDateTime(primeiro.addMonths(1), QTime(0, 0)).addSecs(qint64(horaEncerra) * 3600);
    const QVariantMap periodo{{"inicio", m.inicio}, {"fim", m.fim}};

    QSqlQuery q = Db::exec(db,
        QStringLiteral("select count(*), %1, %2, %3, %4, %5 from movaptos "
                       "where datahora_s >= :inicio and datahora_s < :fim")
            .arg(somaDinheiro("v_hospedagem", "hospedagem"), somaDinheiro("v_desconto", "desconto"),
                 somaDinheiro("v_consumo", "consumo"), somaDinheiro("v_fiado", "fiado"),
                 somaDinheiro("total_conta", "total")),
        periodo);
    // An aggregate with no group by returns one row even when no stay matches, so the result of
    // next is not checked.
    q.next();
    m.usuarios = q.value(0).toInt();
    m.hospedagem = Gerencial::dinheiro(q.value(1));
    m.desconto = Gerencial::dinheiro(q.value(2));
    m.consumo = Gerencial::dinheiro(q.value(3));
    m.fiado = Gerencial::dinheiro(q.value(4));
    m.total = Gerencial::dinheiro(q.value(5));

    q = Db::exec(db,
        QStringLiteral("select %1, %2, %3 from movsocon where datahora_e >= :inicio and datahora_e < :fim")
            .arg(somaDinheiro("v_consumo", "consumo"), somaDinheiro("v_fiado", "fiado"),
                 somaDinheiro("total_conta", "total")),
        periodo);
    q.next();
    // Counter sales, taken by their entry time, add to the stays' consumption, credit and total,
    // but not to the stay count.
    m.consumo += Gerencial::dinheiro(q.value(0));
    m.fiado += Gerencial::dinheiro(q.value(1));
    m.total += Gerencial::dinheiro(q.value(2));

    // Expenses are compared by date only, so the closing hour does not shift them: due dates from
    // day 1 up to, but not including, day 1 of the next month.
    m.despesas = Gerencial::dinheiro(Db::scalar(db,
        QStringLiteral("select coalesce(sum(valor), 0) from tbdespesa where quitada = 'S' "
                       "and datavencimento >= :de and datavencimento < :ate"),
        {{"de", m.inicio.date()}, {"ate", m.fim.date()}}));
    return m;
}

TfmRelMensalq::TfmRelMensalq(const Mensal &m, const HeaderData &header)
    : ReportForm(QStringLiteral("Mensal"), QPageSize::Letter, QPageLayout::Portrait, header)
    , SummaryBand1(QuickRep1.addBand(BandType::Summary, QStringLiteral("SummaryBand1"), 80))
    , lbMes(cabecalho.label(QStringLiteral("lbMes"),
                            QStringLiteral("Mês/ano: ") + Formats::formataData(QStringLiteral("mm/yyyy"), m.inicio),
                            QRectF(QuickRep1.usableWidth() - 60, 0, 60, 5), arial(10, true), Qt::AlignRight))
    , lbPeriodo(SummaryBand1.label(
          QStringLiteral("lbPeriodo"),
          QStringLiteral("Período: ") + Formats::formataData(QStringLiteral("dd/mm/yyyy hh:mm"), m.inicio)
              + QStringLiteral(" a ") + Formats::formataData(QStringLiteral("dd/mm/yyyy hh:mm"), m.fim),
          QRectF(0, 2, 150, 5), arial(10)))
    , lbMedia(SummaryBand1.label(QStringLiteral("lbMedia"),
                                 QStringLiteral("Média por Usuário: ") + Formats::milhar(m.media()),
                                 QRectF(0, 70, 150, 6), arial(12, true)))
{
    // The stay count is padded to four digits, so 7 shows as 0007.
    const QList<std::pair<QString, QString>> linhas{
        {"Nr  Usuários", QStringLiteral("%1").arg(m.usuarios, 4, 10, QChar('0'))},
        {"Uso", Formats::milhar(m.hospedagem)},
        {"Desconto", Formats::milhar(m.desconto)},
        {"Consumo Geral", Formats::milhar(m.consumo)},
        {"Fiado", Formats::milhar(m.fiado)},
        {"Total", Formats::milhar(m.total)},
        {"Despesas", Formats::milhar(m.despesas)},
        {"Líquido", Formats::milhar(m.liquido())}};
    // Eight rows starting at y 10 in steps of 7 end at 65, which leaves room before the average at
    // 70 in the 80-high band.
    double y = 10;
    int i = 0;
    for (const auto &[titulo, valor] : linhas) {
        SummaryBand1.label(QStringLiteral("lbTitulo%1").arg(i), titulo, QRectF(0, y, 60, 6), arial(12, true));
        // The field's text is the value already formatted above, captured by copy.
        SummaryBand1.field(QStringLiteral("qrValor%1").arg(i), [valor] { return valor; }, QRectF(65, y, 50, 6),
                           arial(12, true), Qt::AlignRight);
        y += 7;
        ++i;
    }
}
