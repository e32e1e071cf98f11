#pragma once

#include <QList>
#include <QString>
#include <optional>

// One button of the payment screen's quick-amount keypad.
struct QuickAmountKey
{
    enum Kind { Add, Clear, Focus };
    QString caption;
    Kind kind = Add;
    double amount = 0; // what Add adds
    int row = 0;
    int span = 1; // columns the button takes
};

// The sums behind the payment screen: the change, the foreign-currency
// totals and the quick-amount keypad.
class PaymentMath
{
public:
    // The change for an amount received; nothing when the amount to pay is 0
    // or less (the change field then keeps what it shows). Never negative.
    static std::optional<double> change(double toPay, double received);

    // The amount to pay in a currency at its rate (lira per unit), not
    // rounded; nothing when the rate or the amount is 0.
    static std::optional<double> inCurrency(double toPay, double rate);

    // The keypad, row by row, left to right.
    static const QList<QuickAmountKey> &keypad();
    // The received amount after pressing a key (current is 0 for an empty
    // field). Sums are kept to six decimals so coins add up exactly.
    static double press(const QuickAmountKey &key, double current);
};
