#pragma once

#include "filterquery.h"

#include <QVariantMap>

class Transaction;

// The product picker's statement. Ordered by barcode or name, the products
// are read along an index in that order, so the list shows as soon as its
// first screen of matches is found and the rest comes as the cashier
// scrolls. Where the matches are sparse at the start of that order, the walk
// would read much of the table before the screen fills, out of the table's
// own order; there the picker reads the table and sorts the matches as the
// product list does. A short walk over the first products decides. Both give
// the same rows in the same order.
namespace PickSearch {

// Rows the list reads when it opens and at each scroll step: more than a
// screen. The deciding walk must find as many for the index walk to be taken.
constexpr int kFetchRows = 32;
// Products the deciding walk reads.
constexpr int kProbeNames = 1000;

enum class Way {
    Walk,      // along the index, stopping when the screen is full
    Sort,      // every match read, then sorted
    Unordered, // no ordering chosen: the table's own order
};

struct Choice
{
    Way way = Way::Unordered;
    BuiltStatement statement;
};

// The way for the filled picker fields (as ParamRecord::values() gives
// them): runs the deciding walk in the transaction when an order is chosen.
Choice choose(Transaction *transaction, const QVariantMap &values);

} // namespace PickSearch
