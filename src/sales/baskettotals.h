#pragma once

#include <optional>

class QAbstractItemModel;
class Query;

// The three sums of a basket: gross (TUTAR), discount (ISKONTO) and the
// amount to pay (SATIR_TUTAR), as the database sums them.
struct BasketTotals
{
    double gross = 0.0;
    double discount = 0.0;
    double toPay = 0.0;
    // The database's sums of no lines are empty, not 0.
    bool hasLines = false;

    // From the open totals query (columns gross, discount, to pay).
    static BasketTotals fromQuery(const Query &query);
    // The sums of the lines a model holds, added as the database adds its
    // NUMERIC(18,6) columns: in whole millionths, so they equal its sums
    // exactly. Nothing when a column is missing or a sum would overflow.
    static std::optional<BasketTotals> ofLines(const QAbstractItemModel &lines);
};
