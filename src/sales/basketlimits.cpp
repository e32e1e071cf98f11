/*
 * Checks basket values against fixed ceilings and returns a Turkish refusal text, or an empty text
 * when the value passes. lineError chains the quantity, price, line-amount and basket-total checks
 * and returns the first failure.
 */
#include "basketlimits.h"

#include "formats.h"

#include <cmath>

namespace BasketLimits {

static QString whole(double v)
{
    return NumberFormat::formatNumber(v, 0);
}

QString quantityError(double quantity)
{
    // Written so that a value that is not a number is refused as well.
    if (!(quantity > 0))
        return QStringLiteral("Miktar sıfırdan büyük olmalıdır.");
    // Exactly MaxQuantity is still allowed; only values above it are refused.
    if (quantity > MaxQuantity)
        return QStringLiteral("Miktar çok büyük: en fazla %1 girilebilir.")
            .arg(whole(MaxQuantity));
    return {};
}

QString priceError(double price)
{
    if (!(price >= 0))
        return QStringLiteral("Fiyat eksi olamaz.");
    if (price > MaxPrice)
        return QStringLiteral("Fiyat çok büyük: en fazla %1 girilebilir.").arg(whole(MaxPrice));
    return {};
}

QString lineError(double quantity, double price, double otherLines)
{
    QString error = quantityError(quantity);
    if (error.isEmpty())
        error = priceError(price);
    if (!error.isEmpty())
        return error;
    const double amount = quantity * price;
    if (amount > MaxLineAmount)
        return QStringLiteral("Satır tutarı çok büyük: en fazla %1 olabilir. Miktarı ve fiyatı "
                              "kontrol edin.")
            .arg(whole(MaxLineAmount));
    // Example: with otherLines at 999999999999 and a line of 2 x 1, the total is 1000000000001,
    // which exceeds MaxTotal (1e12).
    if (otherLines + amount > MaxTotal)
        return QStringLiteral("Satış toplamı çok büyük: en fazla %1 olabilir.")
            .arg(whole(MaxTotal));
    return {};
}

QString discountRateError(double rate)
{
    // Written as a negated range, so that NaN fails too. Both 0 and 100 are allowed.
    if (!(rate >= 0 && rate <= 100))
        return QStringLiteral("İndirim oranı 0 ile 100 arasında olmalıdır.");
    return {};
}

QString discountAmountError(double amount, double gross)
{
    if (!(amount >= 0))
        return QStringLiteral("İndirim tutarı eksi olamaz.");
    // A cent's fraction of tolerance: the amount is compared as shown.
    if (std::round(amount * 1e6) > std::round(gross * 1e6))
        return QStringLiteral("İndirim tutarı satış toplamından (%1) büyük olamaz.")
            .arg(NumberFormat::formatNumber(gross, 2));
    return {};
}

} // namespace BasketLimits
