#include "cadastro.h"
#include "fakeclock.h"
#include "fmmonitorfinanceiro.h"
#include "scripteddialogs.h"
#include "ui_fmmonitorfinanceiro.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QLegendMarker>
#include <QTextDocument>
#include <QPainter>
#include <QRegularExpression>
#include <QLineSeries>
#include <QPieSeries>

using namespace administracao;

namespace {
const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 128, 0), purple(128, 0, 128), yellow(255, 255, 0),
    fuchsia(255, 0, 255), navy(0, 0, 128);

// A chart's series as "label=value" texts (money in centavos).
QStringList pontos(const Grafico &g, int serie = 0)
{
    QStringList out;
    for (const PontoGrafico &p : g.series.value(serie).pontos)
        out << p.rotulo + "=" + QString::number(p.valor);
    return out;
}
QList<QColor> cores(const Grafico &g)
{
    QList<QColor> out;
    for (const PontoGrafico &p : g.series.value(0).pontos)
        out << p.cor;
    return out;
}
// Points of the first series a chart view draws.
int pontosNaTela(QChartView *v)
{
    const QList<QAbstractSeries *> s = v->chart()->series();
    if (s.isEmpty())
        return 0;
    if (auto *l = qobject_cast<QLineSeries *>(s.first()))
        return int(l->count());
    if (auto *p = qobject_cast<QPieSeries *>(s.first()))
        return int(p->count());
    auto *barras = qobject_cast<QAbstractBarSeries *>(s.first());
    return barras && !barras->barSets().isEmpty() ? int(barras->barSets().first()->count()) : -1;
}
// The numbers a chart view shows on its left axis, as the owner reads them.
QStringList numerosDoEixo(QChartView *v)
{
    QStringList out;
    const QRectF area = v->chart()->plotArea();
    for (QGraphicsItem *i : v->scene()->items())
        if (auto *t = dynamic_cast<QGraphicsTextItem *>(i); t && t->isVisible()
            && t->sceneBoundingRect().right() <= area.left() + 1 && !t->toPlainText().isEmpty()
            && !t->toPlainText().contains(QLatin1Char(' ')))
            out << t->toPlainText();
    return out;
}
// What keeps a chart's texts from reading: a text cut short ("Stand…", a bare
// "⋮"), one that leaves the view, two that print over each other, a legend
// entry without its name.
QStringList textosIlegiveis(QChartView *v)
{
    QStringList out;
    const QRectF quadro = v->mapToScene(v->viewport()->rect()).boundingRect();
    QList<QGraphicsTextItem *> textos;
    for (QGraphicsItem *i : v->scene()->items())
        if (auto *t = dynamic_cast<QGraphicsTextItem *>(i); t && t->isVisible() && !t->toPlainText().isEmpty())
            textos << t;
    // The ink, without the document's margin around it.
    auto tinta = [](QGraphicsTextItem *t) {
        const qreal m = t->document()->documentMargin();
        return t->mapRectToScene(t->boundingRect().adjusted(m, m, -m, -m));
    };
    QStringList mostrados;
    for (qsizetype i = 0; i < textos.size(); ++i) {
        const QString texto = textos[i]->toPlainText();
        mostrados << texto;
        if (texto.endsWith("...") || texto.contains(QChar(0x2026)) || texto.contains(QChar(0x22EE)))
            out << "cut: " + texto;
        if (!quadro.contains(textos[i]->sceneBoundingRect()))
            out << "outside: " + texto;
        for (qsizetype j = 0; j < i; ++j) {
            const QRectF sobre = tinta(textos[i]).intersected(tinta(textos[j]));
            if (sobre.width() > 0.5 && sobre.height() > 0.5)
                out << "over each other: " + textos[j]->toPlainText() + " / " + texto;
        }
    }
    if (v->chart()->legend()->isVisible())
        for (QLegendMarker *m : v->chart()->legend()->markers())
            if (!mostrados.contains(m->label()))
                out << "legend without its name: " + m->label();
    return out;
}

// The legend a chart shows under itself, its entries as "■ name".
QString legenda(QChartView *v)
{
    for (QGraphicsItem *i : v->scene()->items())
        if (auto *t = dynamic_cast<QGraphicsTextItem *>(i); t && t->isVisible() && t->toPlainText().contains(QChar(0x25A0)))
            return t->toPlainText().replace(QChar(0xA0), ' ').replace(QChar(0x2028), '\n');
    return {};
}

// Brings the monitor's page forward: 0 and 1 the two of "Ocupações",
// 2 "Receitas", 3 and 4 the two of "Despesas".
void mostraPagina(TfmMonitorFinanceiro &w, int pagina)
{
    if (pagina <= 1) {
        w.ui->PageControl1->setCurrentWidget(w.ui->TabSheet1);
        w.ui->PageControl2->setCurrentWidget(pagina == 0 ? w.ui->TabSheet4 : w.ui->TabSheet5);
    } else if (pagina == 2) {
        w.ui->PageControl1->setCurrentWidget(w.ui->TabSheet2);
    } else {
        w.ui->PageControl1->setCurrentWidget(w.ui->TabSheet3);
        w.ui->PageControl3->setCurrentWidget(pagina == 3 ? w.ui->TabSheet6 : w.ui->TabSheet7);
    }
}

// Pixels of the chart drawn in the green of the revenue series.
int pixelsVerdes(QChartView *v)
{
    QImage img(v->size(), QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    v->render(&p);
    p.end();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += c.green() > 90 && c.red() < 60 && c.blue() < 60;
        }
    return n;
}
} // namespace

// The finance monitor's figures over a fixture of two months, and its window.
class TestMonitorFinanceiro : public QObject {
    Q_OBJECT
    std::unique_ptr<Cadastro> c;
    bool m_movimentado = false;
    QSqlDatabase db() { return c->dm->ConexaoBD(); }
    const QDateTime dini{QDate(2026, 4, 1), QTime(0, 0)};
    const QDateTime dfim{QDate(2026, 5, 31), QTime(23, 59, 59)};

    // Two months of a few stays and expenses, whose figures the cases below check.
    void poucos()
    {
        c->limpa({"classif", "aptos", "movaptos", "tbdespesa", "tbgrupodespesa", "tbsubgrupodespesa"});
        c->outra("insert into classif (codigo, descricao) values ('00001', 'Standard'), ('00002', 'Luxo')");
        c->outra("insert into aptos (numero, classificacao) values ('101', '00001'), ('102', '00001'), "
                 "('201', '00002')");
        // Room 999 is no longer registered; one stay enters on the last second of the period.
        c->outra("insert into movaptos (numero, datahora_e, datahora_s, qtd_horas, v_hospedagem, v_desconto, "
                 "v_consumo, total_conta, datahoraencerramento) values "
                 "('101', '2026-04-05 10:00:00', '2026-04-05 12:00:00', 2, 50, 5, 12.35, 57.35, '2026-04-05 12:01:00'),"
                 "('102', '2026-05-05 10:30:00', '2026-05-05 13:30:00', 3, 12345.67, NULL, 0.01, 12345.68, "
                 "'2026-05-05 15:00:00'),"
                 "('101', '2026-05-05 22:00:00', '2026-05-06 00:30:00', 2, 50, 0, NULL, 50, '2026-05-06 00:30:00'),"
                 "('201', '2026-04-28 23:00:00', '2026-04-29 01:00:00', 2, 100, 10, 0.10, 90.10, NULL),"
                 "('999', '2026-05-10 10:00:00', '2026-05-10 11:00:00', 1, 30, 0, 0, 30, '2026-05-10 11:00:00'),"
                 "('102', '2026-05-31 23:59:59', '2026-06-01 01:00:00', 1, 20, 0, 0, 20, '2026-06-01 03:00:00'),"
                 "('102', '2026-06-01 00:00:00', '2026-06-01 01:00:00', 1, 20, 0, 0, 20, '2026-06-01 01:00:00'),"
                 "('101', '2026-03-31 23:59:59', '2026-04-01 00:30:00', 1, 20, 0, 0, 20, '2026-04-01 00:30:00')");
        c->outra("insert into tbgrupodespesa (idgrupodespesa, descricao) values (1, 'Aluguel'), (2, 'Bebidas')");
        c->outra("insert into tbsubgrupodespesa (idsubgrupodespesa, idgrupodespesa, descricao) values "
                 "(10, 2, 'Cerveja'), (11, 2, 'Refrigerante')");
        c->outra("insert into tbdespesa (idgrupodespesa, idsubgrupodespesa, valor, quitada, arquivomorto, "
                 "datavencimento) values "
                 "(1, NULL, 1500.55, 'S', 'S', '2026-05-10'), (2, 10, 200.10, 'S', 'S', '2026-05-31'), "
                 "(2, 10, 0.05, 'S', 'S', '2026-05-01'), (2, 11, 99.99, 'S', 'S', '2026-05-15'), "
                 "(2, 11, 1000, 'S', 'N', '2026-05-15'), (3, NULL, 50, 'S', 'S', '2026-05-20'), "
                 "(1, NULL, 70, 'S', 'S', '2026-06-01'), (1, NULL, 10.01, 'S', 'S', '2025-05-10')");
    }

    // A busy year to the end of May 2026: 14 rooms in four classes, 3 138 stays
    // at every hour of every day, 7 expense groups of 3 subgroups each with the
    // long names an owner gives them, 168 archived expenses.
    void movimentado()
    {
        c->limpa({"classif", "aptos", "movaptos", "tbdespesa", "tbgrupodespesa", "tbsubgrupodespesa"});
        c->outra("insert into classif (codigo, descricao) values ('00001', 'Standard'), ('00002', 'Luxo'), "
                 "('00003', 'Suíte Master Hidro'), ('00004', 'Suíte Presidencial')");
        QStringList quartos;
        for (int i = 1; i <= 14; ++i)
            quartos << QString("('%1', '0000%2')").arg(100 + i).arg(1 + (i - 1) / 4);
        c->outra("insert into aptos (numero, classificacao) values " + quartos.join(", "));
        QStringList estadias;
        quint32 semente = 45;
        auto sorteio = [&semente](int n) {
            semente = semente * 1103515245u + 12345u;
            return int((semente >> 16) % quint32(n));
        };
        const QDateTime inicio(QDate(2025, 6, 1), QTime(0, 0));
        for (int i = 0; i < 3138; ++i) {
            const QDateTime e = inicio.addSecs(qint64(i) * 365 * 86400 / 3138 + sorteio(3600));
            const int horas = 1 + sorteio(6);
            const QDateTime s = e.addSecs(horas * 3600 + sorteio(1800));
            const double hospedagem = 40.0 * horas, consumo = sorteio(30000) / 100.0, desconto = sorteio(3) ? 0 : 10;
            estadias << QString("('%1', '%2', '%3', %4, %5, %6, %7, %8, '%9')")
                            .arg(101 + sorteio(14))
                            .arg(e.toString("yyyy-MM-dd hh:mm:ss"), s.toString("yyyy-MM-dd hh:mm:ss"))
                            .arg(horas)
                            .arg(hospedagem)
                            .arg(desconto)
                            .arg(consumo)
                            .arg(hospedagem - desconto + consumo)
                            .arg(s.addSecs(60 * sorteio(120)).toString("yyyy-MM-dd hh:mm:ss"));
        }
        c->outra("insert into movaptos (numero, datahora_e, datahora_s, qtd_horas, v_hospedagem, v_desconto, "
                 "v_consumo, total_conta, datahoraencerramento) values " + estadias.join(", "));
        const QStringList grupos{"Manutenção e Reformas", "Folha de Pagamento", "Energia, Água e Gás",
                                 "Marketing", "Alimentos e Bebidas", "Lavanderia e Enxoval", "Impostos e Taxas"};
        const QStringList subgrupos{"Manutenção Elétrica e Hidráulica", "Pintura e Alvenaria", "Ar-condicionado",
                                    "Salários da Recepção", "Encargos Sociais", "Vale-transporte",
                                    "Energia Elétrica", "Água e Esgoto", "Gás de Cozinha",
                                    "Redes Sociais", "Panfletos", "Guias de Motéis",
                                    "Bebidas Alcoólicas", "Refrigerantes e Águas", "Porções e Lanches",
                                    "Lavanderia Terceirizada", "Roupas de Cama", "Toalhas e Roupões",
                                    "ISS", "IPTU", "Taxa de Licença de Funcionamento"};
        QStringList g, sg, despesas;
        for (int i = 0; i < 7; ++i)
            g << QString("(%1, '%2')").arg(i + 1).arg(grupos[i]);
        for (int i = 0; i < 21; ++i)
            sg << QString("(%1, %2, '%3')").arg(i + 1).arg(i / 3 + 1).arg(subgrupos[i]);
        for (int i = 0; i < 168; ++i) {
            const int sub = i % 21;
            // Marketing spends little, the payroll much: small slices beside big ones.
            const double valor = sub / 3 == 3 ? 20 + sorteio(4000) / 100.0 : 500 + sorteio(900000) / 100.0;
            despesas << QString("(%1, %2, %3, 'S', 'S', '%4')")
                            .arg(sub / 3 + 1)
                            .arg(sub + 1)
                            .arg(valor)
                            .arg(QDate(2025, 6, 1).addDays(i * 365 / 168).toString("yyyy-MM-dd"));
        }
        c->outra("insert into tbgrupodespesa (idgrupodespesa, descricao) values " + g.join(", "));
        c->outra("insert into tbsubgrupodespesa (idsubgrupodespesa, idgrupodespesa, descricao) values " + sg.join(", "));
        c->outra("insert into tbdespesa (idgrupodespesa, idsubgrupodespesa, valor, quitada, arquivomorto, "
                 "datavencimento) values " + despesas.join(", "));
    }

private slots:
    void initTestCase()
    {
        c = std::make_unique<Cadastro>("monitorfinanceiro");
        poucos();
    }
    // The busy cases run over the busy year, the others over the few stays.
    void init()
    {
        const bool busy = QByteArray(QTest::currentTestFunction()).startsWith("busy");
        if (busy != m_movimentado) {
            busy ? movimentado() : poucos();
            m_movimentado = busy;
        }
    }
    void cleanupTestCase() { c.reset(); }

    // Stays by entry: per room (registered rooms only), per class, per date in
    // date order (the 5th of two months apart), per hour.
    void occupations()
    {
        GraficosFinanceiros g(db());
        const QList<Grafico> o = g.GraficosOcupacoes(dini, dfim);
        QCOMPARE(o.size(), 4);
        QCOMPARE(o[0].titulo, QString("Ocupações por unidade habitacional"));
        QCOMPARE(pontos(o[0]), (QStringList{"101=2", "102=2", "201=1"}));
        QCOMPARE(cores(o[0]), (QList<QColor>{red, blue, green}));
        QCOMPARE(pontos(o[1]), (QStringList{"Standard=4", "Luxo=1"}));
        QCOMPARE(cores(o[1]), (QList<QColor>{purple, yellow}));
        QCOMPARE(pontos(o[2]), (QStringList{"05/04=1", "28/04=1", "05/05=2", "10/05=1", "31/05=1"}));
        QCOMPARE(cores(o[2]), QList<QColor>(5, red));
        QCOMPARE(pontos(o[3]), (QStringList{"10=3", "22=1", "23=2"}));
        // The colours run on: drawing again starts where the last drawing stopped.
        QCOMPARE(cores(g.GraficosOcupacoes(dini, dfim)[0]), (QList<QColor>{fuchsia, QColor(128, 128, 0), QColor(0, 255, 255)}));
        g.cursorCor = 11;
        QCOMPARE(g.ProximaCor(), QColor(0, 128, 128));
        QCOMPARE(g.ProximaCor(), red);
        // No colour of the twelve fades into the white of the chart.
        for (int i = 0; i < 12; ++i) {
            const QColor cor = g.ProximaCor();
            QVERIFY2(std::min({cor.red(), cor.green(), cor.blue()}) <= 0x80, qPrintable(cor.name()));
        }
    }

    // Hours of stay, minutes from the exit to the bill's closing, and average
    // revenue to the centavo (empty values left out of an average).
    void lengthOfStayAndAverages()
    {
        GraficosFinanceiros g(db());
        const QList<Grafico> p = g.GraficosPermanencia(dini, dfim);
        QCOMPARE(pontos(p[0]), (QStringList{"1=2", "2=3", "3=1"}));
        QCOMPARE(pontos(p[1]), (QStringList{"Antes=1", "0 minuto=2", "1 minuto=1", "90 minutos=1", "120 minutos=1"}));
        QCOMPARE(p[1].series[0].nome, QString("Tempo"));
        QCOMPARE(p[2].titulo, QString("Receita média por ocupação"));
        QCOMPARE(p[2].series[0].nome, QString("Gasto total"));
        QCOMPARE(p[2].series[1].nome, QString("Consumo"));
        QCOMPARE(pontos(p[2], 0), (QStringList{"101=5368", "102=618284", "201=9010"}));
        QCOMPARE(pontos(p[2], 1), (QStringList{"101=1235", "102=1", "201=10"}));
        QCOMPARE(p[2].series[1].pontos[0].cor, green);
        QCOMPARE(pontos(p[3], 0), (QStringList{"Standard=311826", "Luxo=9010"}));
        QCOMPARE(pontos(p[3], 1), (QStringList{"Standard=412", "Luxo=10"}));
    }

    // Stays by exit (the one that entered before the period counts): per date, per
    // weekday, per room in the order of its total, lodging less discount (a
    // missing discount counts 0) against consumption.
    void revenue()
    {
        GraficosFinanceiros g(db());
        const QList<Grafico> r = g.GraficosReceitas(dini, dfim);
        QVERIFY(r[0].dinheiro);
        QCOMPARE(pontos(r[0]), (QStringList{"01/04=2000", "05/04=5735", "29/04=9010", "05/05=1234568", "06/05=5000", "10/05=3000"}));
        QCOMPARE(pontos(r[1]), (QStringList{"Domingo=8735", "Terça=1234568", "Quarta=16010"}));
        QCOMPARE(pontos(r[2], 0), (QStringList{"999=3000", "201=9010", "101=12735", "102=1234568"}));
        QCOMPARE(pontos(r[2], 1), (QStringList{"999=0", "201=10", "101=1235", "102=1"}));
        QCOMPARE(r[2].series[1].pontos[0].cor, navy);
        QCOMPARE(pontos(r[3], 0), (QStringList{"999=3000", "201=9000", "101=11500", "102=1234567"}));
        QCOMPARE(pontos(r[3], 1), pontos(r[2], 1));
    }

    // Archived expenses only, due in the period (its last day included), per
    // group and per subgroup of the chosen group; twelve months of a year.
    void expenses()
    {
        GraficosFinanceiros g(db());
        const QDateTime maio(QDate(2026, 5, 1), QTime(0, 0)), fim(QDate(2026, 5, 31), QTime(23, 59, 59));
        const QList<Grafico> d = g.GraficosDespesasGrupo(maio, fim, 2);
        QCOMPARE(pontos(d[0]), (QStringList{"Aluguel=150055", "Bebidas=30014", "=5000"}));
        QCOMPARE(cores(d[0]), (QList<QColor>{red, blue, green}));
        QCOMPARE(pontos(d[1]), (QStringList{"Cerveja=20015", "Refrigerante=9999"}));
        QCOMPARE(cores(d[1]), (QList<QColor>{purple, yellow}));
        QVERIFY(g.GraficosDespesasGrupo(maio, fim, std::nullopt)[1].series[0].pontos.isEmpty());

        const Grafico m = g.GraficoDespesasMensais("2026");
        QStringList esperado;
        for (const char *mes : {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto",
                                "Setembro", "Outubro", "Novembro", "Dezembro"}) {
            const QString m = QString::fromUtf8(mes);
            esperado << m + "/2026=" + (m == "Maio" ? "185069" : m == "Junho" ? "7000" : "0");
        }
        QCOMPARE(pontos(m), esperado);
        QCOMPARE(pontos(g.GraficoDespesasMensais("2025"))[4], QString("Maio/2025=1001"));
        QCOMPARE(pontos(g.GraficoDespesasMensais("20")).size(), 12);
    }

    void minutesText_data()
    {
        QTest::addColumn<QString>("t");
        QTest::addColumn<QString>("texto");
        QTest::newRow("one minute") << "00:01" << "1 minuto";
        QTest::newRow("none") << "00:00" << "0 minuto";
        QTest::newRow("an hour and a half") << "01:30" << "90 minutos";
        QTest::newRow("no time") << "" << "Antes";
        QTest::newRow("negative") << "-00:0" << "Antes";
        QTest::newRow("100 hours") << "100:0" << "Antes";
    }
    void minutesText()
    {
        QFETCH(QString, t);
        QFETCH(QString, texto);
        QCOMPARE(GraficosFinanceiros::TextoMinutos(t), texto);
    }

    // At the window's own size every text a chart shows (titles, axis labels and
    // titles, legends, marks) reads whole and lies inside its chart; the monthly
    // chart shows the twelve months.
    void chartTextsReadWholeInsideTheirCharts_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::newRow("occupations 01") << 0;
        QTest::newRow("occupations 02") << 1;
        QTest::newRow("revenue") << 2;
        QTest::newRow("expenses per group") << 3;
        QTest::newRow("monthly expenses") << 4;
    }
    void chartTextsReadWholeInsideTheirCharts()
    {
        QFETCH(int, pagina);
        FakeClock clock(QDateTime(QDate(2026, 5, 31), QTime(10, 0)));
        ScriptedDialogs dialogs;
        TfmMonitorFinanceiro w(db());
        w.ui->edIni->setText("01/04/2026");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        mostraPagina(w, pagina);
        if (pagina == 4) {
            w.ui->edIni->setText("2026");
            w.btVisualizaClick();
        }
        QCoreApplication::processEvents();
        for (QChartView *v : w.graficosDaPagina()) {
            const QStringList ilegiveis = textosIlegiveis(v);
            QVERIFY2(ilegiveis.isEmpty(), qPrintable(v->chart()->title() + ": " + ilegiveis.join(" | ")));
            if (pagina == 4) {
                QStringList mostrados;
                for (QGraphicsItem *i : v->scene()->items())
                    if (auto *t = dynamic_cast<QGraphicsTextItem *>(i); t && t->isVisible())
                        mostrados << t->toPlainText().remove(QChar(0x2028)).remove('\n'); // two lines read as one
                for (const QString &mes : {"Janeiro/2026", "Fevereiro/2026", "Setembro/2026", "Dezembro/2026"})
                    QVERIFY2(mostrados.contains(mes), qPrintable(mostrados.join(" | ")));
            }
        }
        QVERIFY_DIALOGS(dialogs);
    }

    // A busy month and a busy year, each page at the window's own size: every
    // text of every chart reads whole, inside its chart, none over another, the
    // legends with their names.
    void busyChartsReadWhole_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("inicio");
        for (int pagina = 0; pagina <= 4; ++pagina) {
            if (pagina < 4)
                QTest::addRow("page %d, May", pagina) << pagina << "01/05/2026";
            QTest::addRow("page %d, a year", pagina) << pagina << (pagina == 4 ? "2025" : "01/06/2025");
        }
    }
    void busyChartsReadWhole()
    {
        QFETCH(int, pagina);
        QFETCH(QString, inicio);
        FakeClock clock(QDateTime(QDate(2026, 5, 31), QTime(10, 0)));
        ScriptedDialogs dialogs;
        TfmMonitorFinanceiro w(db());
        w.ui->edIni->setText(inicio);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        mostraPagina(w, pagina);
        if (pagina == 3)
            w.ui->DBLookupComboBox1->setCurrentIndex(w.ui->DBLookupComboBox1->findText("Manutenção e Reformas"));
        if (pagina >= 3) {
            w.ui->edIni->setText(inicio);
            w.btVisualizaClick();
        }
        QCoreApplication::processEvents();
        for (QChartView *v : w.graficosDaPagina()) {
            QVERIFY2(!v->chart()->series().isEmpty(), qPrintable(v->objectName()));
            const QStringList ilegiveis = textosIlegiveis(v);
            QVERIFY2(ilegiveis.isEmpty(), qPrintable(v->chart()->title() + ": " + ilegiveis.join(" | ")));
        }
        QVERIFY_DIALOGS(dialogs);
    }

    // The window draws the page in view; the monthly page turns the start into a
    // year, and the date pages turn it back.
    void windowDrawsThePageInView()
    {
        FakeClock clock(QDateTime(QDate(2026, 5, 31), QTime(10, 0)));
        ScriptedDialogs dialogs;
        TfmMonitorFinanceiro w(db());
        QCOMPARE(w.ui->edIni->text(), QString("01/05/2026"));
        QCOMPARE(w.ui->edFim->text(), QString("31/05/2026"));
        QCOMPARE(w.ui->DBLookupComboBox1->currentText(), QString("Aluguel"));
        w.ui->edIni->setText("01/04/2026");
        w.btVisualizaClick();
        QCOMPARE(w.ui->Chart1->chart()->title(), QString("Ocupações por unidade habitacional"));
        QCOMPARE(pontosNaTela(w.ui->Chart1), 3);
        QCOMPARE(pontosNaTela(w.ui->Chart3), 5);
        QCOMPARE(legenda(w.ui->Chart1), QString("■ 101   ■ 102   ■ 201"));
        QVERIFY(legenda(w.ui->Chart3).isEmpty() && !w.ui->Chart3->chart()->legend()->isVisible());

        w.ui->PageControl1->setCurrentWidget(w.ui->TabSheet3); // opens on the monthly chart
        QCOMPARE(w.ui->lbInicio->text(), QString("Ano:"));
        QVERIFY(w.ui->edFim->isHidden());
        QCOMPARE(w.ui->edIni->text(), QString("2026"));
        QCOMPARE(pontosNaTela(w.ui->Chart15), 12);

        w.ui->PageControl3->setCurrentWidget(w.ui->TabSheet6);
        QCOMPARE(w.ui->lbInicio->text(), QString("Início"));
        QCOMPARE(w.ui->edIni->text(), QString("01/05/2026"));
        QCOMPARE(pontosNaTela(w.ui->Chart13), 3);
        QCOMPARE(pontosNaTela(w.ui->Chart14), 1); // "Aluguel": one slice of expenses without a subgroup
        w.ui->DBLookupComboBox1->setCurrentIndex(1);
        emit w.ui->DBLookupComboBox1->activated(1);
        QCOMPARE(pontosNaTela(w.ui->Chart14), 2);
        auto *pizza = qobject_cast<QPieSeries *>(w.ui->Chart14->chart()->series().first());
        QCOMPARE(pizza->slices().first()->label(), QString("Cerveja R$ 200,15"));
        QVERIFY_DIALOGS(dialogs);
    }

    // Left axes in the Brazilian format, counts whole, and each axis titled for
    // its own chart.
    void axesReadAsTheOwnerExpects_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("grafico");
        QTest::addColumn<QString>("tituloEixo");
        QTest::addColumn<bool>("dinheiro");
        QTest::newRow("stays per day") << 0 << "Chart3" << "Nº DE OCUPAÇÕES" << false;
        QTest::newRow("hours of stay") << 1 << "Chart5" << "Nº DE OCUPAÇÕES" << false;
        QTest::newRow("average revenue per occupation") << 1 << "Chart7" << "" << true;
        QTest::newRow("average revenue per class") << 1 << "Chart8" << "" << true;
        QTest::newRow("revenue per day") << 2 << "Chart9" << "" << true;
    }
    void axesReadAsTheOwnerExpects()
    {
        QFETCH(int, pagina);
        QFETCH(QString, grafico);
        QFETCH(QString, tituloEixo);
        QFETCH(bool, dinheiro);
        FakeClock clock(QDateTime(QDate(2026, 5, 31), QTime(10, 0)));
        ScriptedDialogs dialogs;
        TfmMonitorFinanceiro w(db());
        w.ui->edIni->setText("01/04/2026");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (pagina == 2)
            w.ui->PageControl1->setCurrentWidget(w.ui->TabSheet2);
        else
            w.ui->PageControl2->setCurrentWidget(pagina == 0 ? w.ui->TabSheet4 : w.ui->TabSheet5);
        w.btVisualizaClick();
        QCoreApplication::processEvents();
        auto *v = w.findChild<QChartView *>(grafico);
        QCOMPARE(v->chart()->axes(Qt::Vertical).value(0)->titleText(), tituloEixo);
        const QStringList numeros = numerosDoEixo(v);
        QVERIFY2(numeros.size() >= 2, qPrintable(numeros.join(" | ")));
        static const QRegularExpression reais(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
        static const QRegularExpression inteiro(QStringLiteral("^\\d+$"));
        for (const QString &n : numeros)
            QVERIFY2((dinheiro ? reais : inteiro).match(n).hasMatch(), qPrintable(numeros.join(" | ")));
        QVERIFY_DIALOGS(dialogs);
    }

    // A day with takings: each chart of one point shows it with a marker.
    void aSinglePointShowsWithAMarker()
    {
        FakeClock clock(QDateTime(QDate(2026, 5, 31), QTime(10, 0)));
        ScriptedDialogs dialogs;
        TfmMonitorFinanceiro w(db());
        w.ui->edIni->setText("10/05/2026");
        w.ui->edFim->setText("10/05/2026");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ui->PageControl1->setCurrentWidget(w.ui->TabSheet2);
        QCoreApplication::processEvents();
        for (QChartView *v : {w.ui->Chart9, w.ui->Chart10}) {
            QCOMPARE(pontosNaTela(v), 1);
            QVERIFY2(pixelsVerdes(v) > 20, qPrintable(v->chart()->title()));
        }
        QVERIFY_DIALOGS(dialogs);
    }

    // An end that is not a date: the error box, and the page's charts stay empty.
    void badEndDateStopsTheDrawing()
    {
        FakeClock clock(QDateTime(QDate(2026, 5, 31), QTime(10, 0)));
        ScriptedDialogs dialogs;
        TfmMonitorFinanceiro w(db());
        w.btVisualizaClick();
        QVERIFY(pontosNaTela(w.ui->Chart1) > 0);
        w.ui->edFim->setText("31/02/2026");
        dialogs.expect("'31/02/2026' não é uma data válida");
        w.btVisualizaClick();
        QVERIFY_DIALOGS(dialogs);
        QVERIFY(w.ui->Chart1->chart()->series().isEmpty());
        // A start that is not a date becomes 30 days ago.
        w.ui->edIni->setText("99/99/2026");
        w.ui->edFim->setText("31/05/2026");
        w.btVisualizaClick();
        QCOMPARE(w.ui->edIni->text(), QString("01/05/2026"));
    }
};

QTEST_MAIN(TestMonitorFinanceiro)
#include "tst_fmmonitorfinanceiro.moc"
