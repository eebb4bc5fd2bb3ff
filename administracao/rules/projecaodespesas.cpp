/*
 * Expands an expense plan into due dates and inserts one unpaid tbdespesa row per date. projeta
 * calls vencimentos, which checks the plan through recusa before any date is built. Each row's
 * memo is then numbered "i/n" by obs. The rows stay uncommitted for the caller.
 */
#include "projecaodespesas.h"

#include "database.h"
#include "formats.h"
#include "recusa.h"

#include <QSqlQuery>

namespace administracao {

namespace ProjecaoDespesas {

QDate proximo(const QDate &d, const PlanoProjecao &p)
{
    if (!p.mensal)
        return d.addDays(p.intervalo);
    // Stepping from the first of the month keeps a short month in d from shifting the target. From
    // the 31st with D 31, a following month of 30 days gets the 30th.
    const QDate mes = QDate(d.year(), d.month(), 1).addMonths(1);
    // With D from 1 to 31, as recusa requires, one of D down to D - 4 always fits a month of 28
    // days or more; for example, D 31 in a 28-day month lands on 28.
    for (int k = 0; k < 5; ++k) {
        const int dia = p.dia - k;
        if (dia >= 1 && dia <= mes.daysInMonth())
            return QDate(mes.year(), mes.month(), dia);
    }
    return d;
}

std::optional<Recusa> recusa(const PlanoProjecao &p)
{
    // A day or interval that cannot step would write rows on one date.
    if (p.mensal && (p.dia < 1 || p.dia > 31))
        return Recusa{Recusa::Aviso, QStringLiteral("Informe um dia do mês entre 1 e 31!")};
    if (!p.mensal && p.intervalo < 1)
        return Recusa{Recusa::Aviso, QStringLiteral("Informe um intervalo de pelo menos 1 dia!")};
    return std::nullopt;
}

QList<QDate> vencimentos(const PlanoProjecao &p)
{
    if (const std::optional<Recusa> r = recusa(p))
        throw Recusada(*r);
    QList<QDate> datas;
    QDate d = p.inicial;
    // A count of 1 or more wins over the end date. With parcelas 0, the dates run from inicial up
    // to final, and none are produced when inicial is past final.
    if (p.parcelas >= 1) {
        for (int i = 0; i < p.parcelas; ++i, d = proximo(d, p))
            datas << d;
    } else {
        for (; d <= p.final; d = proximo(d, p))
            datas << d;
    }
    return datas;
}

QString obs(const QString &memorando, int i, int n)
{
    const QString numero = QStringLiteral("  %1/%2").arg(i).arg(n);
    // The numbering keeps its width and the memo gives way: "  3/12" is 6 characters, so the memo
    // is cut to 94 and the whole fits in 100.
    return memorando.left(100 - numero.size()) + numero;
}

QVariant projeta(const QSqlDatabase &db, const PlanoProjecao &p, const QDate &hoje)
{
    const QList<QDate> datas = vencimentos(p);
    QVariant ultima;
    for (int i = 0; i < datas.size(); ++i) {
        QSqlQuery q = Db::exec(db,
                               "INSERT INTO tbdespesa (idgrupodespesa, idsubgrupodespesa, datalancamento, datavencimento, "
                               "publicado, quitada, origem, valor, obs, arquivomorto) VALUES (:g, :s, :l, :v, 'N', 'N', "
                               "'DESPESA', :valor, :obs, 'N')",
                               {{"g", p.grupo},
                                {"s", p.subgrupo},
                                {"l", hoje},
                                {"v", datas[i]},
                                {"valor", p.valor.reais()},
                                {"obs", obs(p.memorando, i + 1, int(datas.size()))}});
        // Each insert overwrites the previous key, so only the last row's key is returned.
        ultima = q.lastInsertId();
    }
    return ultima;
}

} // namespace ProjecaoDespesas

} // namespace administracao
