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

// A quick-cash button that adds an amount: its caption and the amount.
struct QuickCashAmount
{
    QString caption;
    double amount = 0;
    bool operator==(const QuickCashAmount &) const = default;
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

    // The standard amounts: 1, 5, 10, 25, 50 Kr, 1, 5, 10, 20, 50, 100, 200 TL.
    static const QList<QuickCashAmount> &standardAmounts();
    // The keypad, row by row, left to right, over the standard amounts.
    static const QList<QuickAmountKey> &keypad();
    // The keypad over other amounts: rows of five amount buttons, then a last
    // row of "0,00", "GİRİŞ" (double width) and the last two amounts; with
    // the standard amounts that is the standard keypad.
    static QList<QuickAmountKey> keypad(const QList<QuickCashAmount> &amounts);
    // The received amount after pressing a key (current is 0 for an empty
    // field). Sums are kept to six decimals so coins add up exactly.
    static double press(const QuickAmountKey &key, double current);
};
