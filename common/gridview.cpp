#include "gridview.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QHelpEvent>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QToolTip>
#include <algorithm>

namespace {

const char *const propriedadeLinhas = "linhasPorRegistro";

// A cell of `grid` as its delegate measures it.
QStyleOptionViewItem opcaoDe(QTableView *grid)
{
    QStyleOptionViewItem opcao;
    opcao.initFrom(grid->viewport());
    opcao.widget = grid;
    return opcao;
}

// What a column needs: `inteira` to show its caption and every text on one line,
// `minima` to show its caption and every word whole when its texts wrap, and
// `nasLinhas` to show them whole within the lines a row may take (`minima` when
// its rows grow freely). In a grid whose rows take a few lines at most a cut
// text shows whole under the mouse, so there `minima` keeps only the caption
// and the texts without letters (a date and its time, a number), which are
// never broken. As the view's own delegate measures a cell, and one pixel more
// for the grid line.
struct Medida {
    int inteira = 0;
    int minima = 0;
    int nasLinhas = 0;
};

// The words of cell `i`'s text as its font measures them, with the margins the
// delegate adds to the text, `uma` pixels wide on one line.
struct Palavras {
    QFontMetrics fm;
    int margens;
    QStringList lista;
    // The width the widest word needs, margins included; 0 without words.
    int maisLarga() const
    {
        int w = 0;
        for (const QString &palavra : lista)
            w = std::max(w, fm.horizontalAdvance(palavra) + margens);
        return w;
    }
};

Palavras palavrasDe(const QModelIndex &i, const QStyleOptionViewItem &opcao, const QString &texto, int uma)
{
    const QVariant fonte = i.data(Qt::FontRole);
    const QFontMetrics fm(fonte.isValid() ? qvariant_cast<QFont>(fonte) : opcao.font);
    return {fm, uma - fm.horizontalAdvance(texto), texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)};
}

// The narrowest width at which `palavras` wrap onto at most `linhas` lines, a
// line broken at the last word that fits, as the delegate breaks it.
int larguraEmLinhas(const QFontMetrics &fm, const QStringList &palavras, int linhas)
{
    auto cabe = [&](int largura) {
        int n = 1;
        qsizetype inicio = 0;
        for (qsizetype k = 1; k < palavras.size(); ++k)
            if (fm.horizontalAdvance(palavras.mid(inicio, k - inicio + 1).join(QLatin1Char(' '))) > largura) {
                ++n;
                inicio = k;
            }
        return n <= linhas;
    };
    int baixo = 0;
    for (const QString &palavra : palavras)
        baixo = std::max(baixo, fm.horizontalAdvance(palavra));
    int alto = fm.horizontalAdvance(palavras.join(QLatin1Char(' ')));
    while (baixo < alto) {
        const int meio = (baixo + alto) / 2;
        if (cabe(meio))
            alto = meio;
        else
            baixo = meio + 1;
    }
    return baixo;
}

Medida medeColuna(QTableView *grid, int coluna)
{
    const QAbstractItemModel *modelo = grid->model();
    QStyleOptionViewItem opcao = opcaoDe(grid);
    const int linha = grid->showGrid() ? 1 : 0;
    const int linhas = grid->property(propriedadeLinhas).toInt();
    const int titulo = grid->horizontalHeader()->sectionSizeHint(coluna);
    Medida m{titulo, titulo, titulo};
    for (int r = 0, n = std::min(modelo->rowCount(), 1000); r < n; ++r) {
        const QModelIndex i = modelo->index(r, coluna);
        const int uma = grid->itemDelegate()->sizeHint(opcao, i).width() + linha;
        m.inteira = std::max(m.inteira, uma);
        const QString texto = i.data().toString();
        const bool semLetras = std::none_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isLetter(); });
        const bool inteiro = linhas > 0 && semLetras;
        const bool cortavel = linhas > 0 && !semLetras;
        if (!texto.contains(QLatin1Char(' ')) || inteiro) {
            if (!cortavel)
                m.minima = std::max(m.minima, uma);
            m.nasLinhas = std::max(m.nasLinhas, uma);
            continue;
        }
        const Palavras p = palavrasDe(i, opcao, texto, uma);
        if (cortavel)
            m.nasLinhas = std::max(m.nasLinhas, larguraEmLinhas(p.fm, p.lista, linhas) + p.margens);
        else
            m.minima = std::max(m.minima, p.maisLarga());
    }
    m.nasLinhas = std::max(m.nasLinhas, m.minima);
    return m;
}

// The height row `r` needs to show every text whole, wrapped within its
// column as the grid paints it (the grid line off the column's width).
int alturaDaLinha(QTableView *grid, int r)
{
    QStyleOptionViewItem opcao = opcaoDe(grid);
    opcao.features |= QStyleOptionViewItem::WrapText;
    const int linha = grid->showGrid() ? 1 : 0;
    int altura = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        opcao.rect = QRect(0, 0, grid->columnWidth(c) - linha, QWIDGETSIZE_MAX / 2);
        altura = std::max(altura, grid->itemDelegate()->sizeHint(opcao, grid->model()->index(r, c)).height() + linha);
    }
    return altura;
}

// Widths for `medidas` that together take `largura`, the widest giving way
// first and none below its minimum (the caller checks the minimums fit).
QList<int> aperta(const QList<Medida> &medidas, int largura)
{
    // The highest width every column may keep that still lets them all fit.
    auto total = [&](int teto) {
        int t = 0;
        for (const Medida &m : medidas)
            t += std::max(m.minima, std::min(m.inteira, teto));
        return t;
    };
    int baixo = 0, alto = 0;
    for (const Medida &m : medidas)
        alto = std::max(alto, m.inteira);
    while (baixo < alto) {
        const int meio = (baixo + alto + 1) / 2;
        if (total(meio) <= largura)
            baixo = meio;
        else
            alto = meio - 1;
    }
    QList<int> w;
    int resta = largura - total(baixo);
    for (const Medida &m : medidas) {
        int l = std::max(m.minima, std::min(m.inteira, baixo));
        // The pixels the level leaves over go to the columns still cut.
        if (resta > 0 && l < m.inteira) {
            ++l;
            --resta;
        }
        w << l;
    }
    return w;
}

// Widths for `medidas` that together take `largura`: the column with the longest
// texts gives way first, down to its minimum, before the next gives any, so the
// short texts stay on one line (the caller checks the minimums fit).
QList<int> cedemOsMaisLongos(const QList<Medida> &medidas, int largura)
{
    QList<int> w, ordem;
    int sobra = -largura;
    for (int k = 0; k < medidas.size(); ++k) {
        w << medidas[k].inteira;
        ordem << k;
        sobra += medidas[k].inteira;
    }
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) { return medidas[a].inteira > medidas[b].inteira; });
    for (int k : std::as_const(ordem)) {
        const int cede = std::clamp(sobra, 0, w[k] - medidas[k].minima);
        w[k] -= cede;
        sobra -= cede;
    }
    return w;
}

// The grid's width is shared among its visible columns by their content:
// together they fill it, a column whose texts fit gets what they need, and when
// they cannot all fit the widest give way, never below their caption or their
// longest word, and their texts wrap onto rows that grow to show them. Only
// when not even that fits does the grid scroll sideways: the leading columns
// that fit are squeezed into the view and the others show their texts whole.
// A grid whose rows take a few lines at most keeps a row on one line where its
// texts fit: the column with the longest texts gives way first, they wrap
// within those lines and are cut when not even that fits, but a date and its
// time stay on one line.
// A width of its own (`query`) is what a column takes while the grid is empty;
// with rows it follows its texts as the others do.
void repartePorConteudo(QTableView *grid, const GridQuery *query)
{
    QHeaderView *titulos = grid->horizontalHeader();
    const int livre = grid->viewport()->width();
    const int linhas = grid->property(propriedadeLinhas).toInt();
    const auto cabeEm = [linhas](const QList<Medida> &ms, int largura) {
        return linhas > 0 ? cedemOsMaisLongos(ms, largura) : aperta(ms, largura);
    };
    const bool vazia = grid->model()->rowCount() == 0;
    QList<int> colunas;
    QList<Medida> medidas;
    for (int i = 0; i < grid->model()->columnCount(); ++i) {
        if (grid->isColumnHidden(i))
            continue;
        Medida m = medeColuna(grid, i);
        const int propria = query && i < query->columns().size() ? query->columns()[i].width : 0;
        if (vazia && propria > m.inteira)
            m.inteira = m.minima = propria;
        colunas << i;
        medidas << m;
    }
    if (colunas.isEmpty())
        return;
    int precisam = 0, minimas = 0, nasLinhas = 0, cabem = 0;
    for (const Medida &m : std::as_const(medidas)) {
        precisam += m.inteira;
        minimas += m.minima;
        nasLinhas += m.nasLinhas;
    }
    // A grid whose rows take a few lines at most cuts its texts only when they
    // would not fit within those lines otherwise.
    QList<Medida> inteirasNasLinhas = medidas;
    for (Medida &m : inteirasNasLinhas)
        m.minima = m.nasLinhas;
    QList<int> larguras;
    if (precisam <= livre) {
        // Room to spare: each gets its share of it by its need.
        int resta = livre;
        for (int k = 0; k < medidas.size(); ++k) {
            const int w = k + 1 == medidas.size() ? resta : int(qint64(livre) * medidas[k].inteira / precisam);
            larguras << w;
            resta -= w;
        }
    } else if (nasLinhas <= livre) {
        larguras = cabeEm(inteirasNasLinhas, livre);
    } else if (minimas <= livre) {
        larguras = cabeEm(medidas, livre);
    } else {
        // The leading columns whose minimums fit share the view; the rest scroll.
        medidas = inteirasNasLinhas;
        int soma = 0;
        while (cabem < int(medidas.size()) && soma + medidas[cabem].minima <= livre)
            soma += medidas[cabem++].minima;
        larguras = cabeEm(medidas.mid(0, cabem), livre);
        for (int k = cabem; k < int(medidas.size()); ++k)
            larguras << medidas[k].inteira;
    }
    // A stretched last column would take no more than what is left, however little.
    titulos->setStretchLastSection(minimas <= livre);
    bool quebra = false;
    for (int k = 0; k < colunas.size(); ++k) {
        grid->setColumnWidth(colunas[k], larguras[k]);
        quebra = quebra || larguras[k] < medidas[k].inteira;
    }
    // Rows of one line, unless a column squeezed below its texts wraps them.
    if (!quebra && !grid->wordWrap())
        return;
    grid->setWordWrap(quebra);
    const int padrao = grid->verticalHeader()->defaultSectionSize();
    // A row capped at some lines grows one line spacing for each line past the first.
    const int teto = linhas > 0 ? padrao + (linhas - 1) * grid->fontMetrics().lineSpacing() : QWIDGETSIZE_MAX;
    for (int r = 0, n = std::min(grid->model()->rowCount(), 1000); r < n; ++r)
        grid->setRowHeight(r, quebra ? std::clamp(alturaDaLinha(grid, r), padrao, std::max(padrao, teto)) : padrao);
}

// The text of cell `i` when the grid does not show it whole: wider than its
// column on one line, or, wrapped, with a word wider than its column or taller
// than its row.
QString textoCortado(QTableView *grid, const QModelIndex &i)
{
    QStyleOptionViewItem opcao = opcaoDe(grid);
    const int linha = grid->showGrid() ? 1 : 0;
    const int largura = grid->columnWidth(i.column()) - linha;
    const QString texto = i.data().toString();
    const int uma = grid->itemDelegate()->sizeHint(opcao, i).width();
    bool cortado = uma > largura;
    if (cortado && grid->wordWrap()) {
        cortado = palavrasDe(i, opcao, texto, uma).maisLarga() > largura;
        opcao.features |= QStyleOptionViewItem::WrapText;
        opcao.rect = QRect(0, 0, largura, QWIDGETSIZE_MAX / 2);
        cortado = cortado || grid->itemDelegate()->sizeHint(opcao, i).height() + linha > grid->rowHeight(i.row());
    }
    return cortado ? texto : QString();
}

// Shares the widths again whenever the grid's visible width changes (shown, a
// scroll bar came or went).
class LarguraPorConteudo : public QObject {
public:
    LarguraPorConteudo(QTableView *grid, const GridQuery *query)
        : QObject(grid), m_grid(grid), m_viewport(grid->viewport()), m_query(query)
    {
        m_viewport->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The viewport still gets events while the grid is destroyed, when the
        // grid is no table view any more: then there is nothing to share.
        if (o != m_viewport || !qobject_cast<QTableView *>(parent()))
            return false;
        if (e->type() == QEvent::Resize)
            repartePorConteudo(m_grid, m_query);
        // A cut text shows whole where the mouse points; elsewhere the grid's own tip.
        if (e->type() == QEvent::ToolTip && m_grid->property(propriedadeLinhas).toInt() > 0) {
            const auto *ajuda = static_cast<QHelpEvent *>(e);
            const QModelIndex i = m_grid->indexAt(ajuda->pos());
            const QString texto = i.isValid() ? textoCortado(m_grid, i) : QString();
            if (!texto.isEmpty()) {
                QToolTip::showText(ajuda->globalPos(), texto, m_viewport, m_grid->visualRect(i));
                return true;
            }
        }
        return false;
    }

private:
    QTableView *m_grid;
    QWidget *m_viewport;
    const GridQuery *m_query;
};

} // namespace

void larguraPorConteudo(QTableView *grid)
{
    const QString nome = QStringLiteral("larguraPorConteudo");
    if (!grid->findChild<QObject *>(nome, Qt::FindDirectChildrenOnly))
        (new LarguraPorConteudo(grid, nullptr))->setObjectName(nome);
    repartePorConteudo(grid, nullptr);
}

void linhasPorRegistro(QTableView *grid, int linhas)
{
    grid->setProperty(propriedadeLinhas, linhas);
    repartePorConteudo(grid, qobject_cast<GridQuery *>(grid->model()));
}

void ligaGrade(QTableView *grid, GridQuery *query)
{
    grid->setModel(query);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    // Compact rows of one line each, as a desk grid shows them.
    grid->setWordWrap(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setDefaultSectionSize(90);
    grid->horizontalHeader()->setStretchLastSection(true);
    auto larguras = [grid, query] {
        for (int i = 0; i < query->columns().size(); ++i)
            if (query->columns()[i].width > 0)
                grid->setColumnWidth(i, query->columns()[i].width);
        repartePorConteudo(grid, query);
    };
    new LarguraPorConteudo(grid, query);
    larguras();
    QObject::connect(query, &QAbstractItemModel::modelReset, grid, larguras);
    auto follow = [grid, query] {
        const int row = query->current();
        QItemSelectionModel *sel = grid->selectionModel();
        if (row < 0) {
            sel->clear();
            // Set, not left unset: a grid without a current index takes its first row
            // when the focus tabs into it, which would choose a row nobody chose.
            grid->setCurrentIndex(QModelIndex());
            return;
        }
        if (sel->currentIndex().row() == row && sel->isRowSelected(row, {}))
            return;
        const QModelIndex idx = query->index(row, 0);
        sel->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grid->scrollTo(idx);
    };
    QObject::connect(query, &GridQuery::currentChanged, grid, follow);
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, query,
                     [query](const QModelIndex &cur) {
                         if (cur.isValid())
                             query->setCurrent(cur.row());
                     });
    follow();
}
