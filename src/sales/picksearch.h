#pragma once

#include "filterquery.h"

#include <QStringList>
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
//
// A typed name of two letters or more is first looked for through the
// products' letter pairs (STOK_PARCA): every match holds each pair of the
// typed text. A pair held by few products gives them all at once (sorted by
// barcode, or walked by name); a pair whose first products in name order
// hold a screen of matches is walked by name. Otherwise the ways above.
namespace PickSearch {

// Rows the list reads when it opens and at each scroll step: more than a
// screen. The deciding walk must find as many for the index walk to be taken.
constexpr int kFetchRows = 32;
// Products the deciding walk reads.
constexpr int kProbeNames = 1000;
// Pairs of the typed name looked at, at most.
constexpr int kProbePairs = 4;

enum class Way {
    Walk,      // along the index, stopping when the screen is full
    Sort,      // every match read, then sorted
    Unordered, // no ordering chosen: the table's own order
    PairWalk,  // one pair's products along its index in name order
    PairSort,  // one pair's products (fewer than kProbeNames), sorted by barcode
};

struct Choice
{
    Way way = Way::Unordered;
    BuiltStatement statement;
};

// The distinct letter pairs of a typed name as the pairs table holds them
// (folded as the search folds), in the order they first occur; pairs with a
// pattern character ("%", "_") are left out, as is everything when the text
// cannot be stored.
QStringList namePairs(const QString &typed);

// The way for the filled picker fields (as ParamRecord::values() gives
// them): runs the deciding walks in the transaction when an order is chosen.
Choice choose(Transaction *transaction, const QVariantMap &values);

} // namespace PickSearch
