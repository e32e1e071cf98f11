#pragma once

#include <QVariantMap>
#include <functional>

class Database;

// One run of the quick price change over the products a product filter
// selects: checked, then computed and stored by the database in a single
// statement, in a transaction of its own, so every listed price changes or
// none does.
class BulkPriceChange
{
public:
    struct Outcome
    {
        enum Kind { Done, Negative, TooLarge };
        Kind kind = Done;
        // Products changed (Done) or products that would get a refused price.
        qint64 count = 0;
    };
    // Steps of a run, reported as they begin.
    enum Step { Checking = 1, Storing, Finished };

    explicit BulkPriceChange(Database *database);

    // kind: 1 sale price, 2 purchase price; operation: PriceRule::Operation;
    // filter: the product filter's values of the query whose rows are meant.
    // A database error rolls the run back and is thrown.
    Outcome run(int kind, int operation, double value, const QVariantMap &filter,
                const std::function<void(Step)> &progress = {});

private:
    Database *m_database;
};
