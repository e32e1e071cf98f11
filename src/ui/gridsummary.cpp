/*
 * Builds footer texts for one model column: a row count or a sum, formatted by the column's
 * pattern or number format.
 */
#include "gridsummary.h"

#include "footerpattern.h"
#include "formats.h"

#include <QAbstractItemModel>

double GridSummary::sum(const QAbstractItemModel &model, int modelColumn)
{
    double total = 0.0;
    // An out-of-range column sums to 0.
    if (modelColumn < 0 || modelColumn >= model.columnCount())
        return total;
    const int rows = model.rowCount();
    for (int r = 0; r < rows; ++r) {
        const QVariant v = model.index(r, modelColumn).data(Qt::EditRole);
        if (isNullValue(v))
            continue;
        bool ok = false;
        // Values that do not convert to a number are left out of the total.
        const double d = v.toDouble(&ok);
        if (ok)
            total += d;
    }
    return total;
}

QString GridSummary::footerText(const GridColumn &column, const QAbstractItemModel &model,
                                int modelColumn)
{
    switch (column.footer) {
    case FooterKind::None:
        return {};
    case FooterKind::Count:
        // A count with no pattern falls back to the pattern "0".
        return formatFooterPattern(column.footerPattern.isEmpty() ? QStringLiteral("0")
                                                                  : column.footerPattern,
                                   model.rowCount());
    case FooterKind::Sum: {
        const double total = sum(model, modelColumn);
        // Without a pattern the column's number format is used when it has one; otherwise the
        // empty pattern goes to formatFooterPattern.
        if (column.footerPattern.isEmpty()) {
            if (NumberFormat *f = column.numberFormat())
                return f->format(total);
        }
        return formatFooterPattern(column.footerPattern, total);
    }
    }
    return {};
}
