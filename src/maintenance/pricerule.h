#pragma once

#include <QList>
#include <QString>

// The rules of the quick price change: how a new price N comes from the
// current price P and the typed value V, computed in double precision.
namespace PriceRule {

enum Operation {
    PercentUp = 1,  // N = P + (P / 100) * V
    PercentDown,    // N = P - (P / 100) * V
    Add,            // N = P + V
    Multiply,       // N = P * V
    Subtract,       // N = P - V
    Divide,         // N = P / V
    Fixed,          // N = V
};

struct Choice
{
    int value;
    QString caption;
};

// The drop-downs: price kind (1 sale, 2 purchase) and operation, in order.
QList<Choice> priceKinds();
QList<Choice> operations();
// The price column of a kind, empty for an unknown kind.
QString column(int kind);
// The formula shown when an operation is chosen.
QString hint(int operation);
// The new price as a database expression over column (an empty price counts
// as 0) and the double parameter ":V"; empty for an unknown operation.
QString expression(int operation, const QString &column);

// The largest price a price column holds (NUMERIC(18,6)), with room to spare.
constexpr double kMaxPrice = 9.0e12;

} // namespace PriceRule
