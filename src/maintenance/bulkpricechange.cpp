/*
 * Runs a filtered price change as two statements inside one transaction. The first is a count
 * query that reports how many of the selected products would get a price below zero or above
 * PriceRule::kMaxPrice. Only if both counts are zero does the second, an update that writes the
 * computed price, run. Both statements are built from the same product filter and bound the same
 * way, with V as the entered value. Progress is reported as Checking, Storing and Finished.
 */
#include "bulkpricechange.h"

#include "dberror.h"
#include "filterqueries.h"
#include "pricerule.h"
#include "query.h"
#include "transaction.h"

namespace {

// Binds the filter's own parameters first, then V, which the price expression refers to.
void bind(Query &q, const BuiltStatement &statement, double value)
{
    for (const auto &p : statement.params)
        q.setParam(p.first, p.second);
    q.setParam(QStringLiteral("V"), value);
}

} // namespace

BulkPriceChange::BulkPriceChange(Database *database) : m_database(database) {}

BulkPriceChange::Outcome BulkPriceChange::run(int kind, int operation, double value,
                                              const QVariantMap &filter,
                                              const std::function<void(Step)> &progress)
{
    const QString column = PriceRule::column(kind);
    const QString price = PriceRule::expression(operation, column);
    // An unknown kind or operation gives an empty column or expression, refused before any
    // transaction starts.
    if (column.isEmpty() || price.isEmpty())
        throw DbError(QStringLiteral("Fiyat türü ya da işlem şekli geçersiz."));
    auto report = [&](Step s) {
        if (progress)
            progress(s);
    };

    Transaction tr(m_database);
    tr.start();
    Outcome out;
    report(Checking);
    {
        const BuiltStatement check =
            FilterQueries::productConditions(
                {QStringLiteral("select sum(iif(%1 < 0, 1, 0)), sum(iif(%1 > %2, 1, 0)) "
                                "from stok ")
                     .arg(price, QString::number(PriceRule::kMaxPrice, 'f', 0))})
                .build(filter);
        Query q(&tr, check.sql);
        bind(q, check, value);
        q.exec();
        q.next();
        const qint64 negative = q.value(0).toLongLong();
        const qint64 tooLarge = q.value(1).toLongLong();
        q.close();
        // A negative count wins: two negative and one too large give Negative with count 2, and
        // the transaction is rolled back, so nothing changes.
        if (negative > 0 || tooLarge > 0) {
            tr.rollback();
            out.kind = negative > 0 ? Outcome::Negative : Outcome::TooLarge;
            out.count = negative > 0 ? negative : tooLarge;
            return out;
        }
    }
    report(Storing);
    const BuiltStatement update =
        FilterQueries::productConditions(
            {QStringLiteral("update stok set %1 = %2 ").arg(column, price)})
            .build(filter);
    Query q(&tr, update.sql);
    bind(q, update, value);
    q.exec();
    // The rows the update touched become the count returned with Done.
    out.count = q.rowsAffected();
    tr.commit();
    report(Finished);
    return out;
}
