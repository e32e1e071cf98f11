#pragma once

#include <QString>
#include <optional>

// What a manual stock movement may hold: a shop never books a zero or
// negative quantity, a negative price, or a line whose amount the database
// cannot hold. Each check gives the Turkish message shown for a refused
// value, or an empty text when the value may be booked.
namespace MovementRules {

// Largest quantity and amount a movement takes (well inside the columns).
constexpr double MaxQuantity = 999999999.0;
constexpr double MaxAmount = 999999999999.0;

QString quantityError(std::optional<double> quantity);
QString priceError(std::optional<double> price);
// The amount quantity x price must fit.
QString amountError(std::optional<double> quantity, std::optional<double> price);

// Labels for a moved quantity: rounded to the nearest whole number, a half
// to the even neighbour, and at least one.
int labelCount(double quantity);

} // namespace MovementRules
