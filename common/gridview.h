#pragma once
#include "gridquery.h"

class QTableView;

// Shows `query` in `grid`: whole rows, one at a time, read-only, and the grid's
// selection and the query's current row follow each other.
void ligaGrade(QTableView *grid, GridQuery *query);

// The front desk names it in its own namespace.
namespace operacao {
using ::ligaGrade;
} // namespace operacao
