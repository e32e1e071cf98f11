/*
 * Picks how the product picker reads its matches. When an order is set, it first probes the typed
 * name's letter pairs and then falls back to probing the products alone. Each probe is a count
 * statement run in the caller's transaction. The returned Choice carries the chosen way and the
 * built statement the list runs.
 */
#include "picksearch.h"

#include "filterqueries.h"
#include "query.h"
#include "turkishfold.h"

namespace PickSearch {

namespace {

int orderOf(const QVariantMap &values)
{
    // SIRALA must parse as 1 or 2. Anything else, including empty or non-numeric text, gives 0,
    // and with 0 no probe statement is run.
    bool ordered = false;
    const int order = values.value(QStringLiteral("SIRALA")).toInt(&ordered);
    return ordered && (order == 1 || order == 2) ? order : 0;
}

int count(Transaction *transaction, const BuiltStatement &statement, const QString &pair)
{
    Query q(transaction, statement.sql);
    for (const auto &p : statement.params)
        q.setParam(p.first, p.second);
    // A null pair means the statement binds no PARCA. The pair probes get PARCA here rather than
    // from their built parameters.
    if (!pair.isNull())
        q.setParam(QStringLiteral("PARCA"), pair);
    return q.scalar().toInt();
}

bool isPattern(QChar c)
{
    return c == QLatin1Char('%') || c == QLatin1Char('_');
}

Choice pairWay(Way way, const QVariantMap &values, const QString &pair)
{
    Choice out;
    out.way = way;
    out.statement = FilterQueries::productPickPair().build(values);
    // The chosen pair joins the filter's own parameters, so the list's statement runs with PARCA
    // bound.
    out.statement.params.prepend({QStringLiteral("PARCA"), pair});
    return out;
}

// The pairs' way for the typed name, if one of its pairs leads there.
bool choosePair(Transaction *transaction, const QVariantMap &values, int order, Choice *out)
{
    // An empty list, for text that cannot be stored or folds to under two usable characters, skips
    // the loop and leaves rare null.
    const QStringList pairs = namePairs(values.value(QStringLiteral("STOK_ADI")).toString());
    const BuiltStatement rows = {
        QStringLiteral("select count(*) from (select first %1 stok_id from stok_parca "
                       "where parca = :PARCA)")
            .arg(kProbeNames),
        {}};
    const BuiltStatement probe = FilterQueries::productPickPairProbe(kProbeNames).build(values);
    QString rare;
    // The rows statement counts at most kProbeNames products. Only a pair held by fewer than 1000
    // products can replace this start value and win.
    int fewest = kProbeNames;
    for (const QString &pair : pairs.mid(0, kProbePairs)) {
        // By name, a pair whose first products hold a screen of matches is
        // walked at once, whatever the others.
        if (order == 2 && count(transaction, probe, pair) >= kFetchRows) {
            *out = pairWay(Way::PairWalk, values, pair);
            return true;
        }
        const int n = count(transaction, rows, pair);
        // A strict comparison keeps the earliest pair on a tie. For example, counts of 40, 12 and
        // 12 choose the second pair.
        if (n < fewest) {
            fewest = n;
            rare = pair;
        }
    }
    // If no pair is under the limit, or there are no pairs, the caller falls back to the ways that
    // read the products alone.
    if (rare.isNull())
        return false;
    *out = pairWay(order == 2 ? Way::PairWalk : Way::PairSort, values, rare);
    return true;
}

// The ways that read the products alone.
Choice productWays(Transaction *transaction, const QVariantMap &values)
{
    Choice out;
    const int order = orderOf(values);
    if (order == 0) {
        out.statement = FilterQueries::productPick().build(values);
        return out;
    }
    const BuiltStatement probe =
        FilterQueries::productPickProbe(order, kProbeNames).build(values);
    // The probe counts matches among the first kProbeNames products in the chosen order. If it
    // finds kFetchRows (32) or more, the walk fills the list's first fetch, so the walk is chosen.
    if (count(transaction, probe, QString()) >= kFetchRows) {
        out.way = Way::Walk;
        out.statement = FilterQueries::productPickWalk().build(values);
    } else {
        out.way = Way::Sort;
        out.statement = FilterQueries::productPickSort().build(values);
    }
    return out;
}

} // namespace

// Each pair is kept at its first position. A folded text "abab" gives "ab" and "ba", with the
// second "ab" dropped.
QStringList namePairs(const QString &typed)
{
    if (!FilterText::fitsShopText(typed))
        return {};
    const QString folded = TurkishFold::text(typed);
    QStringList out;
    for (int i = 0; i + 1 < folded.size(); ++i) {
        if (isPattern(folded.at(i)) || isPattern(folded.at(i + 1)))
            continue;
        const QString pair = folded.mid(i, 2);
        if (!out.contains(pair))
            out << pair;
    }
    return out;
}

Choice choose(Transaction *transaction, const QVariantMap &values)
{
    const int order = orderOf(values);
    Choice out;
    // Pairs are only tried when an order is set. Without one, the products are read in the table's
    // own order.
    if (order != 0 && choosePair(transaction, values, order, &out))
        return out;
    return productWays(transaction, values);
}

} // namespace PickSearch
