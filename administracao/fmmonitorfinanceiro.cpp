/*
 * Dialog of management charts. The tab pages pick a group of chart views, numbered 0–14 across the
 * pages. btVisualizaClick asks the graficos object for that group's figures over the typed period.
 * desenha then turns each Grafico into a QChart, drawn as told by the Desenho at the same index in
 * desenhos. Charts are redrawn on the first show, on each tab change, on choosing an expense group
 * and on the view button. Only the monthly expenses page (index 14) reads a year instead of a date
 * range.
 */
#include "fmmonitorfinanceiro.h"
#include "apptitle.h"
#include "ui_fmmonitorfinanceiro.h"

#include "clock.h"
#include "database.h"
#include "dialogs.h"
#include "formats.h"
#include "gerencial.h"
#include "titleband.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QGraphicsLayout>
#include <QGraphicsTextItem>
#include <QChart>
#include <QChartView>
#include <QGuiApplication>
#include <QLayout>
#include <QLineSeries>
#include <QPieSeries>
#include <QSqlQuery>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <cmath>

namespace administracao {

namespace {

// Tipo chooses the drawing routine. The "SemEixos" kind draws coloured bars without axes or bar
// labels.
enum class Tipo { BarrasColoridas, BarrasColoridasSemEixos, Barras, Linhas, Pizza };

// An empty axis title shows no title. legenda asks for a legend, which coloured bars draw as a
// list under the chart.
struct Desenho {
    Tipo tipo;
    QString tituloEixoY = {};
    QString tituloEixoX = {};
    bool legenda = false;
};

// How each chart is drawn, in the order of the views.
const Desenho desenhos[] = {
    {Tipo::BarrasColoridas, {}, {}, true},
    {Tipo::BarrasColoridasSemEixos, {}, {}, true},
    {Tipo::Linhas, QStringLiteral("Nº DE OCUPAÇÕES")},
    {Tipo::Linhas},
    {Tipo::Barras, QStringLiteral("Nº DE OCUPAÇÕES")},
    {Tipo::Barras, QStringLiteral("Nº DE OCUPAÇÕES")},
    {Tipo::Barras, {}, {}, true},
    {Tipo::Barras, {}, {}, true},
    {Tipo::Linhas},
    {Tipo::Linhas},
    {Tipo::Linhas},
    {Tipo::Linhas},
    {Tipo::Pizza},
    {Tipo::Pizza},
    {Tipo::Linhas, {}, QStringLiteral("Meses")},
};

// Money points hold cents: 12345 becomes 123.45 on the axis.
double valorDe(const Grafico &g, const PontoGrafico &p) { return g.dinheiro ? double(p.valor) / 100.0 : double(p.valor); }

QString textoValor(const Grafico &g, const PontoGrafico &p)
{
    // Money is shown in reais, and counts as plain integers.
    return g.dinheiro ? Formats::reais(Dinheiro::centavos(p.valor)) : QString::number(p.valor);
}

// The category axis takes each label once; repeated labels ("Antes") get
// invisible marks to stay apart.
QStringList rotulos(const SerieGrafico &s)
{
    // The first "Antes" is kept, the second gets one zero-width space appended and a third gets
    // two, so the labels differ but look the same.
    QStringList out;
    for (const PontoGrafico &p : s.pontos) {
        QString r = p.rotulo;
        while (out.contains(r))
            r += QChar(0x200B);
        out << r;
    }
    return out;
}

// Puts the labels of a category axis level and whole, as many as fit its
// width: each point's where they all do, else a long name of few points on two
// lines, else every second, third... point's. The chart's width must be known.
void rotulosQueCabem(QCategoryAxis *x, const QStringList &categorias, double largura)
{
    // Without labels or width there is nothing to place.
    const qsizetype n = categorias.size();
    if (n == 0 || largura <= 0)
        return;
    // Room on each side of a label, as the axis keeps it, and between two labels.
    const double folga = 10;
    // The width of the widest line of any text, plus the margin; texts with "<br>" are measured
    // line by line.
    auto maior = [&](const QFont &fonte, const QStringList &textos) {
        const QFontMetricsF medida(fonte);
        double m = 0;
        for (const QString &t : textos)
            for (const QString &linha : t.split(QStringLiteral("<br>")))
                m = std::max(m, medida.horizontalAdvance(linha));
        return m + folga;
    };
    // Two lines, broken at the blank nearest the middle, or after a "/".
    QStringList duas;
    for (const QString &c : categorias) {
        qsizetype corte = -1;
        // The break goes at the blank closest to the middle. In "Casa de Campo" (13 chars, middle
        // 6) the blanks at 4 and 7 are 2 and 1 away, giving "Casa de<br>Campo".
        for (qsizetype i = c.indexOf(QLatin1Char(' ')); i >= 0; i = c.indexOf(QLatin1Char(' '), i + 1))
            if (corte < 0 || std::abs(i - c.size() / 2) < std::abs(corte - c.size() / 2))
                corte = i;
        // A "/" is used only when it is neither first nor last: "A/B" becomes "A/<br>B". A text
        // with neither stays on one line.
        if (corte >= 0)
            duas << c.left(corte) + QStringLiteral("<br>") + c.mid(corte + 1);
        else if (const qsizetype barra = c.indexOf(QLatin1Char('/')); barra > 0 && barra < c.size() - 1)
            duas << c.left(barra + 1) + QStringLiteral("<br>") + c.mid(barra + 1);
        else
            duas << c;
    }
    // Every label if they fit: in one line, in two, in a smaller letter.
    QFont menor = x->labelsFont();
    // The smaller letter is three quarters of the axis font.
    menor.setPointSizeF(menor.pointSizeF() * 0.75);
    QStringList textos = categorias;
    double m = maior(x->labelsFont(), textos);
    // The forms are tried in this order, and the first where n+1 widest labels fit the width wins.
    // With n=10 and width 600, the widest must be at most about 54.5. If none fits, the one-line
    // texts stay in the axis font.
    const QList<std::pair<QFont, QStringList>> formas{
        {x->labelsFont(), categorias}, {x->labelsFont(), duas}, {menor, categorias}, {menor, duas}};
    for (const auto &[fonte, forma] : formas) {
        if (maior(fonte, forma) * double(n + 1) <= largura) {
            x->setLabelsFont(fonte);
            textos = forma;
            m = maior(fonte, textos);
            break;
        }
    }
    // The axis gives each label its share of the width: one more share than labels.
    qsizetype passo = 1;
    // The step is the smallest k whose ceil(n/k)+1 labels fit. With n=30, m=60 and width 600: k=3
    // needs 11×60=660, too much; k=4 needs 9×60=540, so labels go at points 0, 4, …, 28.
    while (passo < n && m * double((n + passo - 1) / passo + 1) > largura)
        ++passo;
    // The old labels are removed before the new ones are added.
    for (const QString &c : x->categoriesLabels())
        x->remove(c);
    // Half a label's width beyond the first and last points, so neither leaves the axis.
    const double meio = std::max(0.5, m / 2 / (largura / double(n)));
    x->setStartValue(-meio);
    for (qsizetype i = 0; i < n; i += passo)
        x->append(textos[i], double(i));
    // The range is set after the labels, from -meio to the last point plus meio.
    x->setRange(-meio, double(n - 1) + meio);
}

void eixos(QChart *chart, QAbstractSeries *serie, const QStringList &categorias, const Grafico &g, const Desenho &d)
{
    // Labels at their points, chosen once the chart has its width (see desenha).
    auto *x = new QCategoryAxis;
    // The labels are drawn at each category's end value, which is the point's index.
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The full label list stays on the axis, so desenha can fit labels once the plot width is
    // known.
    x->setProperty("categorias", categorias);
    // This is a provisional range, half a point beyond the first and last index.
    x->setRange(-0.5, double(categorias.size()) - 0.5);
    x->setTitleText(d.tituloEixoX);
    auto *y = new QValueAxis;
    y->setTitleText(d.tituloEixoY);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    serie->attachAxis(x);
    serie->attachAxis(y);
    // Both extremes start at 0, so the axis always includes zero.
    double maximo = 0, minimo = 0;
    for (const SerieGrafico &s : g.series)
        for (const PontoGrafico &p : s.pontos) {
            maximo = std::max(maximo, valorDe(g, p));
            minimo = std::min(minimo, valorDe(g, p));
        }
    if (g.dinheiro) {
        // An all-zero chart would give an empty range, so it gets 0–1 before rounding to nice
        // numbers.
        y->setRange(minimo, maximo > minimo ? maximo : minimo + 1);
        y->applyNiceNumbers();
        y->setLabelFormat(QStringLiteral("%.2f"));
    } else {
        // Counts: whole steps, at most about five of them.
        const double passo = std::max(1.0, std::ceil(maximo / 5));
        y->setRange(0, std::max(passo, std::ceil(maximo / passo) * passo));
        y->setTickType(QValueAxis::TicksDynamic);
        y->setTickAnchor(0);
        y->setTickInterval(passo);
        y->setLabelFormat(QStringLiteral("%.0f"));
    }
}

QChart *novoGrafico(const Grafico &g, const Desenho &d)
{
    auto *chart = new QChart;
    // Axis numbers as the owner writes them: "1.234,50".
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    chart->setLocalizeNumbers(true);
    chart->setTitle(g.titulo);
    QFont fonte = chart->titleFont();
    fonte.setBold(true);
    chart->setTitleFont(fonte);
    chart->setTitleBrush(QBrush(Qt::blue));
    // The legend follows the Desenho, but desenha may later replace it with a list
    // (legendaEmLista).
    chart->legend()->setVisible(d.legenda);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

void barrasColoridas(QChart *chart, const SerieGrafico &primeira, const QStringList &categorias, const Grafico &g,
                     const Desenho &d)
{
    // One set per point, so each bar keeps its own colour and legend entry.
    auto *serie = new QStackedBarSeries;
    for (qsizetype i = 0; i < primeira.pontos.size(); ++i) {
        const PontoGrafico &p = primeira.pontos[i];
        auto *set = new QBarSet(p.rotulo);
        set->setColor(p.cor);
        // With points a, b and c the sets are [a,0,0], [0,b,0] and [0,0,c], so stacking leaves
        // each bar alone in its column.
        for (qsizetype j = 0; j < primeira.pontos.size(); ++j)
            *set << (i == j ? valorDe(g, p) : 0.0);
        serie->append(set);
    }
    // Only the kind with axes shows value labels and gets axes.
    const bool marcas = d.tipo == Tipo::BarrasColoridas;
    serie->setLabelsVisible(marcas);
    chart->addSeries(serie);
    if (marcas)
        eixos(chart, serie, categorias, g, d);
}

void barras(QChart *chart, const QStringList &categorias, const Grafico &g, const Desenho &d)
{
    auto *serie = new QBarSeries;
    for (const SerieGrafico &s : g.series) {
        auto *set = new QBarSet(s.nome);
        // Each series takes the colour of its first point.
        if (!s.pontos.isEmpty())
            set->setColor(s.pontos.first().cor);
        for (const PontoGrafico &p : s.pontos)
            *set << valorDe(g, p);
        serie->append(set);
    }
    chart->addSeries(serie);
    eixos(chart, serie, categorias, g, d);
}

void linhas(QChart *chart, const QStringList &categorias, const Grafico &g, const Desenho &d)
{
    QLineSeries *primeiraLinha = nullptr;
    for (const SerieGrafico &s : g.series) {
        auto *linha = new QLineSeries;
        linha->setName(s.nome);
        for (qsizetype i = 0; i < s.pontos.size(); ++i)
            linha->append(double(i), valorDe(g, s.pontos[i]));
        if (!s.pontos.isEmpty())
            linha->setColor(s.pontos.first().cor);
        // A line of one point draws nothing: each point gets its marker.
        linha->setPointsVisible(true);
        linha->setMarkerSize(8);
        chart->addSeries(linha);
        // The axes are built once, from the first line's categories, and later lines attach to
        // them.
        if (!primeiraLinha) {
            primeiraLinha = linha;
            eixos(chart, linha, categorias, g, d);
        } else {
            for (QAbstractAxis *a : chart->axes())
                linha->attachAxis(a);
        }
    }
}

void pizza(QChart *chart, const SerieGrafico &primeira, const Grafico &g)
{
    auto *pizza = new QPieSeries;
    for (const PontoGrafico &p : primeira.pontos) {
        // A slice's label is its name and amount, or the amount alone when the name is empty.
        const QString rotulo = p.rotulo.isEmpty() ? textoValor(g, p) : p.rotulo + QStringLiteral(" ") + textoValor(g, p);
        QPieSlice *fatia = pizza->append(rotulo, valorDe(g, p));
        fatia->setColor(p.cor);
    }
    chart->addSeries(pizza);
}

// The legend as a list under the chart that takes as many lines as its
// entries need: Qt's own legend keeps to one line below the chart (a quarter
// of its width beside it) and cuts what does not fit there, down to bare
// colour squares. A pie's entries, name and amount, one a line, so small
// slices' marks neither run over each other nor leave the chart.
void legendaEmLista(QChart *chart, const QList<std::pair<QColor, QString>> &entradas, bool umPorLinha)
{
    // Qt's legend is hidden and a text item, child of the chart, takes its place.
    chart->legend()->setVisible(false);
    auto *lista = new QGraphicsTextItem(chart);
    lista->setFont(chart->legend()->font());
    QStringList html;
    // Each entry is a square in its colour plus its text. Non-breaking spaces keep an entry on one
    // line, so wrapping happens only between entries.
    for (const auto &[cor, texto] : entradas)
        html << QStringLiteral("<span style=\"color:%1\">&#9632;</span>&nbsp;%2")
                    .arg(cor.name(), texto.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;")));
    // A pie's entries go one per line; the others share lines that wrap at the list's width.
    lista->setHtml(html.join(umPorLinha ? QStringLiteral("<br>") : QStringLiteral(" &nbsp; ")));
    // These margins are the base; the list's height is added to the bottom margin each time it is
    // placed.
    const QMargins margens = chart->margins();
    auto coloca = [chart, lista, margens] {
        const QRectF area = chart->rect();
        lista->setTextWidth(area.width() - 2 * margens.left());
        const double altura = lista->boundingRect().height();
        QMargins m = margens;
        m.setBottom(margens.bottom() + int(std::ceil(altura)));
        // Margins are set only when they differ, so a repeated placement does not lay the chart
        // out again needlessly.
        if (chart->margins() != m)
            chart->setMargins(m);
        // The list sits at the bottom left, inside the original margins.
        lista->setPos(area.left() + margens.left(), area.bottom() - altura - margens.bottom());
    };
    coloca();
    // It is placed again on each geometry change. With the list as context object, the connection
    // ends when the list goes.
    QObject::connect(chart, &QGraphicsWidget::geometryChanged, lista, coloca);
}

void desenha(QChartView *view, const Grafico &g, const Desenho &d)
{
    QChart *chart = novoGrafico(g, d);
    // Without series an empty one stands in, so the labels and the pie get empty lists.
    const SerieGrafico vazia;
    const SerieGrafico &primeira = g.series.isEmpty() ? vazia : g.series.first();
    const QStringList categorias = rotulos(primeira);
    switch (d.tipo) {
    case Tipo::BarrasColoridas:
    case Tipo::BarrasColoridasSemEixos:
        barrasColoridas(chart, primeira, categorias, g, d);
        break;
    case Tipo::Barras:
        barras(chart, categorias, g, d);
        break;
    case Tipo::Linhas:
        linhas(chart, categorias, g, d);
        break;
    case Tipo::Pizza:
        pizza(chart, primeira, g);
        break;
    }
    // A page just brought forward has not placed its charts yet.
    if (QLayout *l = view->parentWidget()->layout())
        l->activate();
    // QChartView does not delete the chart it releases, so the old one is deleted here after the
    // swap.
    QChart *antigo = view->chart();
    view->setChart(chart);
    delete antigo;
    // Entries are collected only from pies and, when a legend is asked for, from coloured bars.
    // Plain bars and lines keep Qt's legend.
    QList<std::pair<QColor, QString>> entradas;
    for (QAbstractSeries *serie : chart->series()) {
        if (auto *p = qobject_cast<QPieSeries *>(serie))
            for (QPieSlice *f : p->slices())
                entradas.append({f->color(), f->label()});
        else if (auto *b = qobject_cast<QStackedBarSeries *>(serie); b && d.legenda)
            for (QBarSet *set : b->barSets())
                entradas.append({set->color(), set->label()});
    }
    if (!entradas.isEmpty())
        legendaEmLista(chart, entradas, d.tipo == Tipo::Pizza);
    const QList<QAbstractAxis *> horizontais = chart->axes(Qt::Horizontal);
    if (!horizontais.isEmpty()) {
        // The chart is sized to the viewport and laid out, so plotArea() has its real width when
        // the labels are fitted.
        chart->resize(view->viewport()->size());
        chart->layout()->activate();
        for (QAbstractAxis *a : horizontais)
            if (auto *x = qobject_cast<QCategoryAxis *>(a))
                rotulosQueCabem(x, x->property("categorias").toStringList(), chart->plotArea().width());
    }
}

} // namespace

TfmMonitorFinanceiro::TfmMonitorFinanceiro(const QSqlDatabase &db, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmMonitorFinanceiro>()), graficos(db), m_db(db)
{
    ui->setupUi(this);
    TitleBand::apply(ui->Panel1, ui->Label1);
    setWindowTitle(AppTitle::get());
    // The dialog keeps the size it was designed with.
    setFixedSize(size());
    for (QChartView *v : findChildren<QChartView *>())
        v->setRenderHint(QPainter::Antialiasing);
    connect(ui->Button1, &QPushButton::clicked, this, &TfmMonitorFinanceiro::Button1Click);
    connect(ui->btVisualiza, &QPushButton::clicked, this, &TfmMonitorFinanceiro::btVisualizaClick);
    FormCreate();
    // Set after the form is filled, so creating it draws nothing.
    for (QTabWidget *t : {ui->PageControl1, ui->PageControl2, ui->PageControl3})
        connect(t, &QTabWidget::currentChanged, this, &TfmMonitorFinanceiro::btVisualizaClick);
    // activated fires only when the operator picks a group, not when the combo is filled.
    connect(ui->DBLookupComboBox1, &QComboBox::activated, this, &TfmMonitorFinanceiro::btVisualizaClick);
}

TfmMonitorFinanceiro::~TfmMonitorFinanceiro() = default;

void TfmMonitorFinanceiro::FormCreate()
{
    graficos.cursorCor = 0;
    const QDate hoje = Clock::get().now().date();
    // The default period runs from 30 days ago to today.
    ui->edIni->setText(Formats::data(hoje.addDays(-30)));
    ui->edFim->setText(Formats::data(hoje));
    // Each group's id is stored as item data, which grupoAtual reads back.
    Gerencial::protege(m_db, [this] {
        QSqlQuery q = Db::exec(m_db, QStringLiteral("select idgrupodespesa, descricao from tbgrupodespesa "
                                                    "order by descricao"));
        while (q.next())
            ui->DBLookupComboBox1->addItem(q.value(1).toString(), q.value(0));
    });
}

void TfmMonitorFinanceiro::Button1Click() { accept(); }

void TfmMonitorFinanceiro::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // exchange returns the old value, so only the first show draws.
    if (!std::exchange(m_mostrado, true))
        btVisualizaClick();
}

std::optional<int> TfmMonitorFinanceiro::grupoAtual() const
{
    const QVariant id = ui->DBLookupComboBox1->currentData();
    // With no group listed, no group is passed to the query.
    return id.isValid() ? std::optional<int>(id.toInt()) : std::nullopt;
}

QList<QChartView *> TfmMonitorFinanceiro::graficosDaPagina() const
{
    QList<QChartView *> views;
    // Page 1 holds two sets of four views, page 2 one set of four, and page 3 either two views or
    // the single monthly one.
    if (ui->PageControl1->currentWidget() == ui->TabSheet1)
        views = ui->PageControl2->currentWidget() == ui->TabSheet4
                    ? QList<QChartView *>{ui->Chart1, ui->Chart2, ui->Chart3, ui->Chart4}
                    : QList<QChartView *>{ui->Chart5, ui->Chart6, ui->Chart7, ui->Chart8};
    else if (ui->PageControl1->currentWidget() == ui->TabSheet2)
        views = {ui->Chart9, ui->Chart10, ui->Chart11, ui->Chart12};
    else
        views = ui->PageControl3->currentWidget() == ui->TabSheet6 ? QList<QChartView *>{ui->Chart13, ui->Chart14}
                                                                    : QList<QChartView *>{ui->Chart15};
    return views;
}

// "Início" and "Fim" as dates; a start that does not read becomes 30 days ago.
void TfmMonitorFinanceiro::modoData()
{
    ui->lbFim->show();
    ui->edFim->show();
    ui->lbInicio->setText(QStringLiteral("Início"));
    const QString mascara = QStringLiteral("99/99/9999;_");
    // The mask is set only on the switch from year mode, which leaves a typed date alone on other
    // redraws.
    if (ui->edIni->inputMask() != mascara)
        ui->edIni->setInputMask(mascara);
    // A year left over from year mode does not read as a date, so the start goes back to 30 days
    // ago.
    if (!Formats::paraDataHora(ui->edIni->text()).isValid())
        ui->edIni->setText(Formats::data(Clock::get().now().date().addDays(-30)));
}

// "Ano:" alone, this year until another is typed.
void TfmMonitorFinanceiro::modoAno()
{
    ui->lbFim->hide();
    ui->edFim->hide();
    ui->lbInicio->setText(QStringLiteral("Ano:"));
    const QString mascara = QStringLiteral("9999;_");
    // The current year is written only on entering year mode; a typed year stays on later redraws.
    if (ui->edIni->inputMask() != mascara) {
        ui->edIni->setInputMask(mascara);
        ui->edIni->setText(QString::number(Clock::get().now().date().year()));
    }
}

void TfmMonitorFinanceiro::btVisualizaClick()
{
    const QList<QChartView *> views = graficosDaPagina();
    // The first view's index picks the query and the Desenho rows: 0, 4, 8, 12 or 14.
    const int primeiro = ui->PageControl1->currentWidget() == ui->TabSheet1
                             ? (ui->PageControl2->currentWidget() == ui->TabSheet4 ? 0 : 4)
                         : ui->PageControl1->currentWidget() == ui->TabSheet2
                             ? 8
                             : (ui->PageControl3->currentWidget() == ui->TabSheet6 ? 12 : 14);
    const bool mensal = primeiro == 14;
    if (mensal)
        modoAno();
    else
        modoData();
    // Views are blanked before the query, so a failure leaves empty charts rather than old data;
    // the old charts are deleted.
    for (QChartView *v : views) {
        QChart *antigo = v->chart();
        v->setChart(new QChart);
        delete antigo;
    }
    Gerencial::protege(m_db, [&] {
        QList<Grafico> figuras;
        if (mensal) {
            figuras << graficos.GraficoDespesasMensais(ui->edIni->text());
        } else {
            // modoData has already replaced an unreadable start, so only the end date is checked
            // below.
            const QDateTime dini(Formats::paraDataHora(ui->edIni->text()).date(), QTime(0, 0));
            const QDate fim = Formats::paraDataHora(ui->edFim->text()).date();
            if (!fim.isValid()) {
                Dialogs::error(QStringLiteral("'%1' não é uma data válida").arg(ui->edFim->text()));
                return;
            }
            // The end is taken at 23:59:59, so the whole last day is included.
            const QDateTime dfim(fim, QTime(23, 59, 59));
            switch (primeiro) {
            case 0: figuras = graficos.GraficosOcupacoes(dini, dfim); break;
            case 4: figuras = graficos.GraficosPermanencia(dini, dfim); break;
            case 8: figuras = graficos.GraficosReceitas(dini, dfim); break;
            // This covers index 12: expenses in the period, for the chosen group or none.
            default: figuras = graficos.GraficosDespesasGrupo(dini, dfim, grupoAtual()); break;
            }
        }
        // Only as many charts as both lists hold are drawn; views beyond the figures stay blank.
        // primeiro+i picks each chart's Desenho.
        for (qsizetype i = 0; i < views.size() && i < figuras.size(); ++i)
            desenha(views[i], figuras[i], desenhos[primeiro + i]);
    });
}

} // namespace administracao
