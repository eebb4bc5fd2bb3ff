#pragma once
#include <QHeaderView>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <QTableView>

// What a grid cuts, as its delegate and header measure it: "row,column: text"
// for each cell, and "caption: text" for each title, too wide for its column.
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
            if (grid->itemDelegate()->sizeHint(opcao, i).width() > largura - linha)
                cortados << QStringLiteral("%1,%2: %3").arg(r).arg(c).arg(i.data().toString());
        }
    }
    return cortados;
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
