#pragma once

#include <optional>

class DataSet;

// One discount for the whole basket, written as a rate into ISK_ORAN of
// every line; the database derives each line's discount and net amounts.
class BasketDiscount
{
public:
    // The rate that spreads an amount over the gross total (amount / gross
    // * 100, unrounded); nothing when the gross total is 0.
    static std::optional<double> amountRate(double amount, double gross);

    // Sets ISK_ORAN of every line, first to last, posting each line (so the
    // basket's after-post work runs for each). A line that fails to post is
    // cancelled and the error passed on; lines before it keep the new rate.
    static void applyRate(DataSet *basket, double rate);

    // Takes exactly amount off the basket: every line gets the rate that
    // spreads it over the gross total, then what the lines' rounded discounts
    // miss of the amount goes to the line with the largest gross amount, as
    // the rate that makes its rounded discount absorb it.
    static void applyAmount(DataSet *basket, double amount, double rate);

    // Posts the current line unchanged, so the after-post work runs once more.
    static void touchCurrent(DataSet *basket);
};
