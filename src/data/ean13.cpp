/*
 * Computes EAN-13 check digits by weighting the twelve digits 1,3,1,3,... and taking the amount
 * that lifts the sum to a multiple of ten; complete appends that digit, and isValid compares it
 * with the thirteenth character.
 */
#include "ean13.h"

namespace Ean13 {

int checkDigit(const QString &d)
{
    if (d.size() != 12)
        return -1;
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        const QChar c = d.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        sum += (c.unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    }
    // For example, 590123412345 sums to 83, so the check digit is 7.
    return (10 - sum % 10) % 10;
}

QString complete(const QString &twelveDigits)
{
    const int c = checkDigit(twelveDigits);
    return c < 0 ? QString() : twelveDigits + QChar('0' + c);
}

bool isValid(const QString &code)
{
    return code.size() == 13 && checkDigit(code.left(12)) == code.at(12).unicode() - '0';
}

} // namespace Ean13
