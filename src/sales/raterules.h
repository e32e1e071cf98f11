#pragma once

// What a daily rate must be before it is stored: above zero, and, when it
// moves by more than half from the stored rate, confirmed by the user (a
// typing slip or a wrong page would otherwise price every foreign total).
class RateRules
{
public:
    static bool acceptable(double rate) { return rate > 0; }
    // True when next differs from a positive stored rate by more than half of it.
    static bool largeMove(double stored, double next)
    {
        if (stored <= 0)
            return false;
        const double diff = next > stored ? next - stored : stored - next;
        return diff > stored / 2;
    }
};
