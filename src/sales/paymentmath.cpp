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

const QList<QuickAmountKey> &PaymentMath::keypad()
{
    using K = QuickAmountKey;
    static const QList<QuickAmountKey> keys = {
        {QStringLiteral("1 Kr"), K::Add, 0.01, 0},   {QStringLiteral("5 Kr"), K::Add, 0.05, 0},
        {QStringLiteral("10 Kr"), K::Add, 0.10, 0},  {QStringLiteral("25 Kr"), K::Add, 0.25, 0},
        {QStringLiteral("50 Kr"), K::Add, 0.50, 0},  {QStringLiteral("1 TL"), K::Add, 1, 1},
        {QStringLiteral("5 TL"), K::Add, 5, 1},      {QStringLiteral("10 TL"), K::Add, 10, 1},
        {QStringLiteral("20 TL"), K::Add, 20, 1},    {QStringLiteral("50 TL"), K::Add, 50, 1},
        {QStringLiteral("0,00"), K::Clear, 0, 2},    {QStringLiteral("GİRİŞ"), K::Focus, 0, 2, 2},
        {QStringLiteral("100 TL"), K::Add, 100, 2},  {QStringLiteral("200 TL"), K::Add, 200, 2},
    };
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
    return std::round((current + key.amount) * 1e6) / 1e6;
}
