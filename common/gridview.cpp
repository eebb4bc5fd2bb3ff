#include "gridview.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <algorithm>

namespace {

// What a column needs to show its caption and every text whole, as the view's
// own delegate measures a cell, and one pixel more for the grid line.
int larguraDoConteudo(QTableView *grid, int coluna)
{
    const QAbstractItemModel *modelo = grid->model();
    QStyleOptionViewItem opcao;
    opcao.initFrom(grid->viewport());
    opcao.widget = grid;
    const int linha = grid->showGrid() ? 1 : 0;
    int largura = grid->horizontalHeader()->sectionSizeHint(coluna);
    for (int r = 0, n = std::min(modelo->rowCount(), 1000); r < n; ++r)
        largura = std::max(largura, grid->itemDelegate()->sizeHint(opcao, modelo->index(r, coluna)).width() + linha);
    return largura;
}

// The columns without a width of their own share what the others leave of the
// grid's width by their content: together they fill it, a column whose texts fit
// gets what they need, and when the texts cannot all fit only the widest are cut,
// never below their caption. When not even the captions fit, nothing is cut and
// the grid scrolls sideways. `query` gives the widths of their own; without it
// every column shares.
void repartePorConteudo(QTableView *grid, const GridQuery *query)
{
    QHeaderView *titulos = grid->horizontalHeader();
    int livre = grid->viewport()->width();
    QList<std::pair<int, int>> precisam; // need, column
    QList<int> minimo;                   // the caption's width, by column
    int titulosJuntos = 0;
    for (int i = 0; i < grid->model()->columnCount(); ++i) {
        minimo << titulos->sectionSizeHint(i);
        if (grid->isColumnHidden(i))
            continue;
        const int propria = query && i < query->columns().size() ? query->columns()[i].width : 0;
        if (propria > 0) {
            // A width of its own, unless its texts need more.
            const int w = std::max(propria, larguraDoConteudo(grid, i));
            grid->setColumnWidth(i, w);
            livre -= w;
        } else {
            precisam.append({larguraDoConteudo(grid, i), i});
            titulosJuntos += minimo[i];
        }
    }
    if (precisam.isEmpty())
        return;
    qint64 total = 0;
    for (const auto &p : std::as_const(precisam))
        total += p.first;
    // A stretched last column would take no more than what is left, however little.
    const bool rola = titulosJuntos > livre;
    titulos->setStretchLastSection(!rola);
    if (rola) {
        for (const auto &[precisa, coluna] : std::as_const(precisam))
            grid->setColumnWidth(coluna, precisa);
        return;
    }
    if (total <= livre) {
        // Room to spare: each gets its share of it by its need.
        int resta = livre;
        for (int k = 0; k < precisam.size(); ++k) {
            const auto [precisa, coluna] = precisam[k];
            const int w = k + 1 == precisam.size() ? resta : int(qint64(livre) * precisa / total);
            grid->setColumnWidth(coluna, w);
            resta -= w;
        }
        return;
    }
    // Too little room: the narrow columns keep what they need, the widest share the
    // rest, each keeping at least its caption.
    std::sort(precisam.begin(), precisam.end());
    int resta = livre;
    int reservado = titulosJuntos;
    for (int k = 0; k < precisam.size(); ++k) {
        const int quantas = int(precisam.size()) - k;
        const auto [precisa, coluna] = precisam[k];
        reservado -= minimo[coluna];
        const int w = std::max(minimo[coluna], precisa * quantas <= resta ? precisa : std::min(precisa, resta / quantas));
        const int cabe = std::max(minimo[coluna], std::min(w, resta - reservado));
        grid->setColumnWidth(coluna, cabe);
        resta -= cabe;
    }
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
        if (o == m_viewport && e->type() == QEvent::Resize && qobject_cast<QTableView *>(parent()))
            repartePorConteudo(m_grid, m_query);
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
