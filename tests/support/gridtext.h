#pragma once
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <QTableView>

// Whether a word of cell `i` is wider than its column, so that wrapping does not
// show it whole.
inline bool palavraLarga(const QTableView *grid, const QModelIndex &i)
{
    const QVariant fonte = i.data(Qt::FontRole);
    const QFontMetrics fm(fonte.isValid() ? qvariant_cast<QFont>(fonte) : grid->font());
    const int margem = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const int largura = grid->columnWidth(i.column()) - (grid->showGrid() ? 1 : 0);
    for (const QString &palavra : i.data().toString().split(' ', Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(palavra) + 2 * margem > largura)
            return true;
    return false;
}

// What a grid cuts, as its delegate and header measure it: "row,column: text"
// for each cell, and "caption: text" for each title, too wide for its column.
// In a grid that wraps its texts a cell is cut when a word is wider than its
// column or its lines are taller than its row.
inline QStringList textosCortados(QTableView *grid)
{
    QStringList cortados;
    const QAbstractItemModel *m = grid->model();
    QStyleOptionViewItem opcao;
    opcao.initFrom(grid->viewport());
    opcao.widget = grid;
    const int linha = grid->showGrid() ? 1 : 0;
    for (int c = 0; c < m->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const int largura = grid->columnWidth(c);
        if (grid->horizontalHeader()->sectionSizeHint(c) > largura)
            cortados << "caption: " + m->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex i = m->index(r, c);
            bool cortado = grid->itemDelegate()->sizeHint(opcao, i).width() > largura - linha;
            if (cortado && grid->wordWrap()) {
                QStyleOptionViewItem quebra = opcao;
                quebra.rect = QRect(0, 0, largura - linha, grid->rowHeight(r));
                quebra.features |= QStyleOptionViewItem::WrapText;
                cortado = grid->itemDelegate()->sizeHint(quebra, i).height() > grid->rowHeight(r) || palavraLarga(grid, i);
            }
            if (cortado)
                cortados << QStringLiteral("%1,%2: %3").arg(r).arg(c).arg(i.data().toString());
        }
    }
    return cortados;
}

// The captions of the visible columns that do not show whole in the grid's
// view as it stands (scrolled, or past its right edge).
inline QStringList colunasForaDaVista(const QTableView *grid)
{
    QStringList fora;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const int x = grid->columnViewportPosition(c);
        if (!grid->isColumnHidden(c) && (x < 0 || x + grid->columnWidth(c) > grid->viewport()->width()))
            fora << grid->model()->headerData(c, Qt::Horizontal).toString();
    }
    return fora;
}

// The width the visible columns take together.
inline int larguraDasColunas(const QTableView *grid)
{
    int total = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            total += grid->columnWidth(c);
    return total;
}

// A label's text when it does not show whole: laid out as the label lays it out
// (wrapped when it wraps), it must keep inside the label and clear of the
// widgets beside it. Empty when it reads whole.
inline QString rotuloCortado(const QLabel *rotulo)
{
    const QRect area = rotulo->contentsRect();
    const int modo = int(rotulo->alignment()) | (rotulo->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect texto = rotulo->fontMetrics().boundingRect(area, modo, rotulo->text());
    bool cortado = !area.contains(texto);
    const QRect naTela = texto.translated(rotulo->pos());
    for (const QObject *o : rotulo->parentWidget()->children())
        if (auto *w = qobject_cast<const QWidget *>(o); w && w != rotulo && w->isVisibleTo(rotulo->parentWidget()))
            cortado = cortado || w->geometry().intersects(naTela);
    return cortado ? rotulo->text() : QString();
}
