#pragma once

#include "gridcolumn.h"

class QAbstractItemModel;

// Footer summaries over one model column, apart from any widget.
class GridSummary
{
public:
    // Sum of the column's numeric values; NULLs and texts that are no number count as 0.
    static double sum(const QAbstractItemModel &model, int modelColumn);
    // The footer text of column (count of rows, or sum) over model's rows.
    static QString footerText(const GridColumn &column, const QAbstractItemModel &model,
                              int modelColumn);
};
