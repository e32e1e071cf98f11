/*
 * Produces a basket's three sums in one of two ways: from a totals query the database has already
 * run, or by adding up the lines a model holds. ofLines finds each column by its header name,
 * ignoring case, and adds in whole millionths.
 */
#include "baskettotals.h"

#include "query.h"

#include <QAbstractItemModel>
#include <cmath>

namespace {

constexpr double Scale = 1e6; // NUMERIC(18,6)

int columnOf(const QAbstractItemModel &model, const char *field)
{
    const QString name = QString::fromLatin1(field);
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.headerData(c, Qt::Horizontal).toString().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

} // namespace

BasketTotals BasketTotals::fromQuery(const Query &query)
{
    BasketTotals t;
    t.hasLines = !query.value(0).isNull();
    t.gross = query.value(0).toDouble();
    t.discount = query.value(1).toDouble();
    t.toPay = query.value(2).toDouble();
    return t;
}

std::optional<BasketTotals> BasketTotals::ofLines(const QAbstractItemModel &lines)
{
    const int columns[3] = {columnOf(lines, "TUTAR"), columnOf(lines, "ISKONTO"),
                            columnOf(lines, "SATIR_TUTAR")};
    for (int c : columns)
        if (c < 0)
            return std::nullopt;
    qint64 sums[3] = {0, 0, 0};
    const int rows = lines.rowCount();
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < 3; ++k) {
            const QVariant v = lines.index(r, columns[k]).data(Qt::EditRole);
            if (v.isNull())
                continue; // the database's SUM skips it too
            const double scaled = std::round(v.toDouble() * Scale);
            // Written so that NaN is refused as well. The bound keeps the conversion to qint64
            // below that type's limit of about 9.22e18.
            if (!(std::fabs(scaled) < 9e18))
                return std::nullopt;
            // The GCC/Clang builtin stores the sum and returns true on overflow, which ends the
            // whole computation with nothing.
            if (__builtin_add_overflow(sums[k], qint64(scaled), &sums[k]))
                return std::nullopt;
        }
    }
    BasketTotals t;
    // Unlike fromQuery, a model with rows counts as having lines even if every value in them is
    // null.
    t.hasLines = rows > 0;
    // Example: 12.345678 and 0.000001 become 12345678 and 1, whose sum 12345679 converts back to
    // 12.345679.
    t.gross = double(sums[0]) / Scale;
    t.discount = double(sums[1]) / Scale;
    t.toPay = double(sums[2]) / Scale;
    return t;
}
