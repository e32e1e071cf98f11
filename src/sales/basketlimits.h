#pragma once

#include <QString>

// What a basket line may hold, so that nothing a shop must never book gets
// into the basket: a quantity above 0, a price not below 0, and amounts well
// inside the database's number columns (quantities NUMERIC(18,4), prices and
// amounts NUMERIC(18,6), the basket sums over the same). Each check returns
// the Turkish reason a value is refused, or an empty text when it is fine.
namespace BasketLimits {

constexpr double MaxQuantity = 1e6;
constexpr double MaxPrice = 1e9;
constexpr double MaxLineAmount = 1e9;
constexpr double MaxTotal = 1e12;

QString quantityError(double quantity);
QString priceError(double price);
// A whole line: its quantity, its price, its amount, and the basket's gross
// total once it is in (otherLines: the gross amount of the other lines).
QString lineError(double quantity, double price, double otherLines = 0);

// A discount for the whole basket: a rate from 0 to 100 percent, an amount
// from 0 up to the gross total.
QString discountRateError(double rate);
QString discountAmountError(double amount, double gross);

} // namespace BasketLimits
