#pragma once
#include "gridquery.h"

class QTableView;

// Shows `query` in `grid`: whole rows, one at a time, read-only, and the grid's
// selection and the query's current row follow each other.
void ligaGrade(QTableView *grid, GridQuery *query);

// Shares `grid`'s width among the columns of its model by their content, as
// ligaGrade does, now and whenever the grid's width changes; call it again when
// the rows or the columns change.
void larguraPorConteudo(QTableView *grid);

// Lets no row of `grid` take more than `linhas` lines: a text that would need
// more is cut at the last one, and shows whole where the mouse points at it.
void linhasPorRegistro(QTableView *grid, int linhas);

// The front desk names it in its own namespace.
namespace operacao {
using ::ligaGrade;
} // namespace operacao
