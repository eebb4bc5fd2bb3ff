/*
 * Runs grouped SQL over closed stays in movaptos and expenses in tbdespesa and turns each result
 * row into a labelled point, so every chart is a Grafico of one or two series built row by row.
 * Counts pass through as they come; money is summed in the query by somaDinheiro and read back by
 * centavos(), so money points are whole centavos. The occupation points per room and per class and
 * the expense points per group and subgroup take colours from the cursor that ProximaCor advances;
 * the other series use fixed colours. Every method binds its dates by name and returns its charts
 * in a fixed order.
 */
#include "graficosfinanceiros.h"

#include "database.h"
#include "formats.h"
#include "gerencial.h"
#include "rotinas.h"

#include <QSqlQuery>
#include <array>

namespace administracao {

namespace {
using Gerencial::somaDinheiro;

// $BBGGRR of the original palette, as RGB; maroon in place of its cream,
// which a bar or slice on the white chart would not show.
const std::array<QColor, 12> paleta{
    QColor(0xFF, 0x00, 0x00), QColor(0x00, 0x00, 0xFF), QColor(0x00, 0x80, 0x00), QColor(0x80, 0x00, 0x80),
    QColor(0xFF, 0xFF, 0x00), QColor(0xFF, 0x00, 0xFF), QColor(0x80, 0x80, 0x00), QColor(0x00, 0xFF, 0xFF),
    QColor(0x00, 0x00, 0x80), QColor(0x80, 0x00, 0x00), QColor(0xFF, 0x80, 0x00), QColor(0x00, 0x80, 0x80)};
// Fixed colours for series that keep one colour across their points; unlike ProximaCor they leave
// the cursor alone.
const QColor vermelho(0xFF, 0x00, 0x00);
const QColor verde(0x00, 0x80, 0x00);
const QColor marinho(0x00, 0x00, 0x80);

// Every money point is whole centavos, read through Gerencial::dinheiro.
qint64 centavos(const QVariant &v) { return Gerencial::dinheiro(v).emCentavos(); }

// The average of a sum over `n` values, rounded to the centavo; 0 without values.
qint64 media(const QVariant &soma, const QVariant &n)
{
    const qint64 q = n.toLongLong();
    // A null count reads as 0, so a group whose column is all empty averages to 0 with no
    // division.
    if (q <= 0)
        return 0;
    // In whole centavos, so half a centavo always rounds away from zero.
    const qint64 s = centavos(soma);
    // Doubling both sides rounds half away from zero: s = 5, q = 2 gives (10 + 2) / 4 = 3; s = -5
    // gives -3; s = 7, q = 3 gives 17 / 6 = 2.
    return s >= 0 ? (2 * s + q) / (2 * q) : -((-2 * s + q) / (2 * q));
}

QString diaMes(const QVariant &v) { return Formats::formataData(QStringLiteral("dd/mm"), v.toDate()); }

// The period queries bind these as :dini and :dfim.
QVariantMap periodo(const QDateTime &dini, const QDateTime &dfim) { return {{"dini", dini}, {"dfim", dfim}}; }
} // namespace

QColor GraficosFinanceiros::ProximaCor()
{
    // cursorCor is public and must lie in 0..11 here, or at() throws.
    const QColor cor = paleta.at(size_t(cursorCor));
    // Counts 10, 11, 0, 1, so consecutive charts keep cycling instead of restarting at the first
    // colour.
    cursorCor = cursorCor >= 11 ? 0 : cursorCor + 1;
    return cor;
}

QList<Grafico> GraficosFinanceiros::GraficosOcupacoes(const QDateTime &dini, const QDateTime &dfim)
{
    const QVariantMap p = periodo(dini, dfim);
    const QString juntaQuarto = QStringLiteral(" from movaptos m join aptos a on a.numero = m.numero ");
    const QString noPeriodo = QStringLiteral(" where m.datahora_e between :dini and :dfim ");

    // {{}} makes one unnamed series, which the loop fills as series[0].
    Grafico uh{QStringLiteral("Ocupações por unidade habitacional"), false, {{}}};
    QSqlQuery q = Db::exec(m_db, QStringLiteral("select a.numero, count(m.contador)") + juntaQuarto + noPeriodo +
                                     QStringLiteral("group by a.numero order by a.numero"), p);
    while (q.next())
        uh.series[0].pontos << PontoGrafico{q.value(0).toString(), q.value(1).toLongLong(), ProximaCor()};

    Grafico tipo{QStringLiteral("Ocupações por tipo de unidade habitacional"), false, {{}}};
    q = Db::exec(m_db, QStringLiteral("select min(c.descricao), count(m.contador)") + juntaQuarto +
                           QStringLiteral("join classif c on c.codigo = a.classificacao") + noPeriodo +
                           QStringLiteral("group by c.codigo order by c.codigo"), p);
    while (q.next())
        tipo.series[0].pontos << PontoGrafico{q.value(0).toString(), q.value(1).toLongLong(), ProximaCor()};

    Grafico dia{QStringLiteral("Ocupações por período"), false, {{}}};
    q = Db::exec(m_db, QStringLiteral("select date(m.datahora_e) as dia, count(m.contador) from movaptos m") + noPeriodo +
                           QStringLiteral("group by dia order by dia"), p);
    while (q.next())
        dia.series[0].pontos << PontoGrafico{diaMes(q.value(0)), q.value(1).toLongLong(), vermelho};

    Grafico hora{QStringLiteral("Ocupações por horário"), false, {{}}};
    q = Db::exec(m_db, QStringLiteral("select hour(m.datahora_e) as hora, count(m.contador) from movaptos m") +
                           noPeriodo + QStringLiteral("group by hora order by hora"), p);
    while (q.next())
        hora.series[0].pontos << PontoGrafico{QStringLiteral("%1").arg(q.value(0).toInt(), 2, 10, QLatin1Char('0')),
                                              q.value(1).toLongLong(), vermelho};
    return {uh, tipo, dia, hora};
}

QList<Grafico> GraficosFinanceiros::GraficosPermanencia(const QDateTime &dini, const QDateTime &dfim)
{
    const QVariantMap p = periodo(dini, dfim);
    const QString noPeriodo = QStringLiteral(" where m.datahora_e between :dini and :dfim ");

    Grafico horas{QStringLiteral("Tempo de permanência em horas"), false, {{}}};
    QSqlQuery q = Db::exec(m_db, QStringLiteral("select m.qtd_horas, count(m.contador) from movaptos m") + noPeriodo +
                                     QStringLiteral("group by m.qtd_horas order by m.qtd_horas"), p);
    while (q.next())
        horas.series[0].pontos << PontoGrafico{q.value(0).toString(), q.value(1).toLongLong(), vermelho};

    Grafico excedido{QStringLiteral("Tempo excedido do fechamento da conta"), false, {{QStringLiteral("Tempo"), {}}}};
    q = Db::exec(m_db, QStringLiteral("select left(timediff(m.datahoraencerramento, m.datahora_s), 5) as t, "
                                      "count(m.contador) from movaptos m") +
                           noPeriodo + QStringLiteral("group by t order by t"), p);
    while (q.next())
        excedido.series[0].pontos << PontoGrafico{TextoMinutos(q.value(0).toString()), q.value(1).toLongLong(), vermelho};

    // Averages of the non-empty values, as an average over the column counts them.
    const QString medias = QStringLiteral(", %1, count(m.total_conta), %2, count(m.v_consumo) from movaptos m "
                                          "join aptos a on a.numero = m.numero ")
                               .arg(somaDinheiro(QStringLiteral("m.total_conta"), QStringLiteral("total")),
                                    somaDinheiro(QStringLiteral("m.v_consumo"), QStringLiteral("consumo")));
    // Each query must return label, total sum, total count, consumption sum and consumption count
    // in that column order, which the indexes below assume.
    auto receitaMedia = [&](const QString &titulo, const QString &sql) {
        Grafico g{titulo, true, {{QStringLiteral("Gasto total"), {}}, {QStringLiteral("Consumo"), {}}}};
        QSqlQuery r = Db::exec(m_db, sql, p);
        while (r.next()) {
            const QString rotulo = r.value(0).toString();
            g.series[0].pontos << PontoGrafico{rotulo, media(r.value(1), r.value(2)), vermelho};
            // Each label gets a point in both series, so the two bars of a room or class stay
            // aligned.
            g.series[1].pontos << PontoGrafico{rotulo, media(r.value(3), r.value(4)), verde};
        }
        return g;
    };
    const Grafico porQuarto = receitaMedia(QStringLiteral("Receita média por ocupação"),
                                           QStringLiteral("select m.numero") + medias + noPeriodo +
                                               QStringLiteral("group by m.numero order by min(a.numero)"));
    const Grafico porTipo = receitaMedia(QStringLiteral("Receita média por tipo de apartamento"),
                                         QStringLiteral("select min(c.descricao)") + medias +
                                             QStringLiteral("join classif c on c.codigo = a.classificacao") +
                                             noPeriodo + QStringLiteral("group by c.codigo order by c.codigo"));
    return {horas, excedido, porQuarto, porTipo};
}

QList<Grafico> GraficosFinanceiros::GraficosReceitas(const QDateTime &dini, const QDateTime &dfim)
{
    const QVariantMap p = periodo(dini, dfim);
    const QString noPeriodo = QStringLiteral(" from movaptos m where m.datahora_s between :dini and :dfim ");
    const QString total = somaDinheiro(QStringLiteral("m.total_conta"), QStringLiteral("total"));

    Grafico dia{QStringLiteral("Receitas por dia"), true, {{}}};
    QSqlQuery q = Db::exec(m_db, QStringLiteral("select date(m.datahora_s) as dia, ") + total + noPeriodo +
                                     QStringLiteral("group by dia order by dia"), p);
    while (q.next())
        dia.series[0].pontos << PontoGrafico{diaMes(q.value(0)), centavos(q.value(1)), verde};

    Grafico semana{QStringLiteral("Receitas por dia da semana"), true, {{}}};
    q = Db::exec(m_db, QStringLiteral("select dayofweek(m.datahora_s) as d, ") + total + noPeriodo +
                           QStringLiteral("group by d order by d"), p);
    while (q.next())
        semana.series[0].pontos << PontoGrafico{NomeDiaSemana(q.value(0).toInt()), centavos(q.value(1)), verde};

    // Both per-room charts in the order of the room's total.
    Grafico uh{QStringLiteral("Receitas por UH"), true, {{}, {}}};
    Grafico hospedagem{QStringLiteral("Hospedagem VS Consumo"), true, {{}, {}}};
    // Ascending by total, with ties broken by room number.
    q = Db::exec(m_db,
                 QStringLiteral("select m.numero, %1, %2, %3, %4")
                         .arg(total, somaDinheiro(QStringLiteral("m.v_consumo"), QStringLiteral("consumo")),
                              somaDinheiro(QStringLiteral("m.v_hospedagem"), QStringLiteral("hospedagem")),
                              somaDinheiro(QStringLiteral("m.v_desconto"), QStringLiteral("desconto"))) +
                     noPeriodo + QStringLiteral("group by m.numero order by total, m.numero"),
                 p);
    while (q.next()) {
        const QString numero = q.value(0).toString();
        uh.series[0].pontos << PontoGrafico{numero, centavos(q.value(1)), verde};
        uh.series[1].pontos << PontoGrafico{numero, centavos(q.value(2)), marinho};
        // Lodging less discount: hospedagem 15000 with desconto 2000 gives a 13000-centavo bar;
        // the second series is consumption, as in Receitas por UH.
        hospedagem.series[0].pontos << PontoGrafico{numero, centavos(q.value(3)) - centavos(q.value(4)), verde};
        hospedagem.series[1].pontos << PontoGrafico{numero, centavos(q.value(2)), marinho};
    }
    return {dia, semana, uh, hospedagem};
}

QList<Grafico> GraficosFinanceiros::GraficosDespesasGrupo(const QDateTime &dini, const QDateTime &dfim,
                                                          std::optional<int> grupo)
{
    // Not const, because the subgroup query adds :grupo to the same map.
    QVariantMap p = periodo(dini, dfim);
    const QString valor = somaDinheiro(QStringLiteral("d.valor"), QStringLiteral("valor"));
    const QString arquivadas =
        QStringLiteral(" where d.arquivomorto = 'S' and d.datavencimento between :dini and :dfim ");

    Grafico porGrupo{QStringLiteral("Despesas por grupo"), true, {{}}};
    QSqlQuery q = Db::exec(m_db,
                           QStringLiteral("select min(g.descricao), ") + valor +
                               QStringLiteral(" from tbdespesa d left join tbgrupodespesa g "
                                              "on g.idgrupodespesa = d.idgrupodespesa") +
                               arquivadas + QStringLiteral("group by d.idgrupodespesa order by d.idgrupodespesa"),
                           p);
    while (q.next())
        porGrupo.series[0].pontos << PontoGrafico{q.value(0).toString(), centavos(q.value(1)), ProximaCor()};

    Grafico porSubgrupo{QStringLiteral("Despesas por subgrupo"), true, {{}}};
    // Without a group the subgroup chart comes back with one empty series.
    if (grupo) {
        p.insert(QStringLiteral("grupo"), *grupo);
        q = Db::exec(m_db,
                     QStringLiteral("select min(s.descricao), ") + valor +
                         QStringLiteral(" from tbdespesa d left join tbsubgrupodespesa s "
                                        "on s.idsubgrupodespesa = d.idsubgrupodespesa") +
                         arquivadas +
                         QStringLiteral("and d.idgrupodespesa = :grupo "
                                        "group by d.idsubgrupodespesa order by d.idsubgrupodespesa"),
                     p);
        while (q.next())
            porSubgrupo.series[0].pontos << PontoGrafico{q.value(0).toString(), centavos(q.value(1)), ProximaCor()};
    }
    return {porGrupo, porSubgrupo};
}

Grafico GraficosFinanceiros::GraficoDespesasMensais(const QString &ano)
{
    Grafico g{QStringLiteral("Despesas Mensais"), true, {{}}};
    QList<qint64> meses(12, 0);
    const std::optional<int> a = Formats::paraInteiro(ano);
    // A year that does not read or lies outside 1..9999 runs no query and yields twelve zero
    // points.
    if (a && *a >= 1 && *a <= 9999) {
        QSqlQuery q = Db::exec(m_db,
                               QStringLiteral("select month(d.datavencimento) as mes, ") +
                                   somaDinheiro(QStringLiteral("d.valor"), QStringLiteral("valor")) +
                                   QStringLiteral(" from tbdespesa d where d.arquivomorto = 'S' and "
                                                  "d.datavencimento >= :ini and d.datavencimento < :fim "
                                                  "group by mes"),
                               {{"ini", QDate(*a, 1, 1)}, {"fim", QDate(*a + 1, 1, 1)}});
        while (q.next())
            meses[q.value(0).toInt() - 1] = centavos(q.value(1));
    }
    for (int m = 1; m <= 12; ++m)
        g.series[0].pontos << PontoGrafico{::NomeMes(m) + QLatin1Char('/') + ano, meses[m - 1], vermelho};
    return g;
}

QString GraficosFinanceiros::NomeDiaSemana(int dia)
{
    static const char *const nomes[] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    // Out of range, including 0 from a null dayofweek, gives an empty string.
    return dia >= 1 && dia <= 7 ? QString::fromUtf8(nomes[dia - 1]) : QString();
}

QString GraficosFinanceiros::TextoMinutos(const QString &t)
{
    bool okH = false, okM = false;
    // Reads by position, hours from characters 0-1 and minutes from 3-4, so "01:30" gives 90.
    const int h = t.mid(0, 2).toInt(&okH);
    const int m = t.mid(3, 2).toInt(&okM);
    if (!okH || !okM)
        return QStringLiteral("Antes");
    const int n = h * 60 + m;
    // Singular below 2: "00:01" gives "1 minuto" and "00:00" gives "0 minuto".
    return QString::number(n) + (n < 2 ? QStringLiteral(" minuto") : QStringLiteral(" minutos"));
}

} // namespace administracao
