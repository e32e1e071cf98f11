/*
 * Pure checks on a manual movement's quantity, price and line amount, each giving a refusal text
 * or an empty string, plus the number of labels for a moved quantity.
 */
#include "movementrules.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace MovementRules {

QString quantityError(std::optional<double> quantity)
{
    // The isfinite test is needed because a NaN fails every comparison and would otherwise slip
    // past the <= 0 test.
    if (!quantity || !std::isfinite(*quantity) || *quantity <= 0)
        return QStringLiteral("Miktar sıfırdan büyük olmalıdır !");
    if (*quantity > MaxQuantity)
        return QStringLiteral("Miktar çok büyük !");
    return {};
}

QString priceError(std::optional<double> price)
{
    // A missing price is accepted, and so is zero.
    if (!price)
        return {};
    if (!std::isfinite(*price) || *price < 0)
        return QStringLiteral("Birim fiyat eksi olamaz !");
    if (*price > MaxAmount)
        return QStringLiteral("Birim fiyat çok büyük !");
    return {};
}

QString amountError(std::optional<double> quantity, std::optional<double> price)
{
    // For example, 1,000,000 × 1,000,000 = 1e12 exceeds 999,999,999,999 and is refused.
    if (quantity && price && std::fabs(*quantity * *price) > MaxAmount)
        return QStringLiteral("Tutar çok büyük, satır kaydedilemez !");
    return {};
}

int labelCount(double quantity)
{
    if (!std::isfinite(quantity) || quantity <= 0)
        return 1;
    // nearbyint follows the current rounding mode, so it is set to nearest (ties to even) and
    // restored afterwards: 2.5 gives 2, 3.5 gives 4, and 0.4 gives 0, then 1.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(std::min(quantity, MaxQuantity));
    std::fesetround(saved);
    return rounded < 1 ? 1 : int(rounded);
}

} // namespace MovementRules
