#include "picksearch.h"

#include "filterqueries.h"
#include "query.h"

namespace PickSearch {

Choice choose(Transaction *transaction, const QVariantMap &values)
{
    Choice out;
    bool ordered = false;
    const int order = values.value(QStringLiteral("SIRALA")).toInt(&ordered);
    if (!ordered || (order != 1 && order != 2)) {
        out.statement = FilterQueries::productPick().build(values);
        return out;
    }
    const BuiltStatement probe =
        FilterQueries::productPickProbe(order, kProbeNames).build(values);
    Query q(transaction, probe.sql);
    for (const auto &p : probe.params)
        q.setParam(p.first, p.second);
    if (q.scalar().toInt() >= kFetchRows) {
        out.way = Way::Walk;
        out.statement = FilterQueries::productPickWalk().build(values);
    } else {
        out.way = Way::Sort;
        out.statement = FilterQueries::productPickSort().build(values);
    }
    return out;
}

} // namespace PickSearch
