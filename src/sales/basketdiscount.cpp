/*
 * Writes a basket-wide discount as ISK_ORAN rates into the lines of the basket dataset, editing
 * and posting one line at a time so that each line's ISKONTO is derived from the rate. applyAmount
 * first runs applyRate and then corrects a single line. touchCurrent re-posts the current line
 * with no change. Each failing edit or post is cancelled before the exception is rethrown, so no
 * failed line is left in edit.
 */
#include "basketdiscount.h"

#include "dataset.h"

#include <cmath>

std::optional<double> BasketDiscount::amountRate(double amount, double gross)
{
    if (gross == 0)
        return std::nullopt;
    return amount / gross * 100.0;
}

void BasketDiscount::applyRate(DataSet *basket, double rate)
{
    if (!basket->isOpen())
        basket->open();
    basket->fetchAll();
    for (int row = 0; row < basket->recordCount(); ++row) {
        basket->setCurrentRow(row);
        try {
            basket->edit();
            basket->setValue(QStringLiteral("ISK_ORAN"), rate);
            basket->post();
        } catch (...) {
            basket->cancel();
            throw;
        }
    }
}

void BasketDiscount::applyAmount(DataSet *basket, double amount, double rate)
{
    applyRate(basket, rate);
    double given = 0;
    int largest = -1;
    double largestGross = 0;
    for (int row = 0; row < basket->recordCount(); ++row) {
        // The discounts summed here are the ones the posts in applyRate produced from the rate.
        given += basket->value(row, QStringLiteral("ISKONTO")).toDouble();
        const double gross = basket->value(row, QStringLiteral("TUTAR")).toDouble();
        if (std::abs(gross) > std::abs(largestGross)) {
            largest = row;
            largestGross = gross;
        }
    }
    // Amounts carry at most six decimals; the rest is binary noise.
    const double remainder = std::round((amount - given) * 1e6) / 1e6;
    // Nothing to correct when the discounts already add up to the amount, or when no line has a
    // nonzero gross amount, which leaves largest at -1.
    if (remainder == 0 || largest < 0)
        return;
    basket->setCurrentRow(largest);
    const double target = basket->value(QStringLiteral("ISKONTO")).toDouble() + remainder;
    try {
        basket->edit();
        // The line's current discount plus the remainder, as a percentage of its gross amount.
        // largestGross is nonzero here, since only a gross amount whose absolute value is above 0
        // can be picked.
        basket->setValue(QStringLiteral("ISK_ORAN"), target / largestGross * 100.0);
        basket->post();
    } catch (...) {
        basket->cancel();
        throw;
    }
}

void BasketDiscount::touchCurrent(DataSet *basket)
{
    if (!basket->isOpen() || basket->isEmpty() || basket->currentRow() < 0)
        return;
    try {
        basket->edit();
        basket->post();
    } catch (...) {
        basket->cancel();
        throw;
    }
}
