/*
 * Pure static sums for the payment screen. change() and inCurrency() return nothing for a zero
 * amount. The standard keypad is built once from the standard amounts and cached. press() applies
 * one key to the received amount.
 */
#include "paymentmath.h"

#include <cmath>

std::optional<double> PaymentMath::change(double toPay, double received)
{
    if (toPay <= 0)
        return std::nullopt;
    return received > toPay ? received - toPay : 0.0;
}

std::optional<double> PaymentMath::inCurrency(double toPay, double rate)
{
    if (rate == 0 || toPay == 0)
        return std::nullopt;
    return toPay / rate;
}

const QList<QuickCashAmount> &PaymentMath::standardAmounts()
{
    static const QList<QuickCashAmount> amounts = {
        {QStringLiteral("1 Kr"), 0.01},  {QStringLiteral("5 Kr"), 0.05},
        {QStringLiteral("10 Kr"), 0.10}, {QStringLiteral("25 Kr"), 0.25},
        {QStringLiteral("50 Kr"), 0.50}, {QStringLiteral("1 TL"), 1},
        {QStringLiteral("5 TL"), 5},     {QStringLiteral("10 TL"), 10},
        {QStringLiteral("20 TL"), 20},   {QStringLiteral("50 TL"), 50},
        {QStringLiteral("100 TL"), 100}, {QStringLiteral("200 TL"), 200},
    };
    return amounts;
}

const QList<QuickAmountKey> &PaymentMath::keypad()
{
    static const QList<QuickAmountKey> keys = keypad(standardAmounts());
    return keys;
}

QList<QuickAmountKey> PaymentMath::keypad(const QList<QuickCashAmount> &amounts)
{
    using K = QuickAmountKey;
    constexpr int PerRow = 5;
    // Every amount but the last two goes above the last row. With the twelve standard amounts that
    // is ten, filling rows 0 and 1. A list of one or two amounts puts them all on the last row.
    const qsizetype above = qMax<qsizetype>(0, amounts.size() - 2);
    QList<QuickAmountKey> keys;
    for (qsizetype i = 0; i < above; ++i)
        keys.append({amounts.at(i).caption, K::Add, amounts.at(i).amount, int(i / PerRow)});
    // This is the ceiling of above over five, so the last row follows the final full or partial
    // row. For example, 10 amounts above give row 2, and 11 would give row 3.
    const int last = int((above + PerRow - 1) / PerRow);
    keys.append({QStringLiteral("0,00"), K::Clear, 0, last});
    keys.append({QStringLiteral("GİRİŞ"), K::Focus, 0, last, 2});
    for (qsizetype i = above; i < amounts.size(); ++i)
        keys.append({amounts.at(i).caption, K::Add, amounts.at(i).amount, last});
    return keys;
}

double PaymentMath::press(const QuickAmountKey &key, double current)
{
    switch (key.kind) {
    case QuickAmountKey::Clear:
        return 0;
    case QuickAmountKey::Focus:
        return current;
    case QuickAmountKey::Add:
        break;
    }
    // Rounding to six decimals removes binary drift. Adding 0.10 to 0.20 gives 0.30000000000000004
    // before rounding and 0.3 after.
    return std::round((current + key.amount) * 1e6) / 1e6;
}
