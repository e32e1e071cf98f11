#pragma once

#include <QString>
#include <optional>

// Reads the dollar and euro rates from the central bank's daily rate page.
// The page is plain text to us: after the first "1 ABD DOLARI" and the first
// "1 EURO", the rest of the page is trimmed and the rate is cut by position
// (from the 14th character: 9 characters for the dollar, 10 for the euro),
// "." becomes "," and the text is read as a Turkish number.
class RatePage
{
public:
    struct Rates
    {
        double usd = 0;
        double euro = 0;
    };

    static const QString DollarMarker;
    static const QString EuroMarker;

    // Nothing when either marker is missing. Throws ConversionError when a
    // cut text is not a number (the page's layout has changed).
    static std::optional<Rates> parse(const QString &page);

    // The rate text after a marker as it is cut, trimmed; nothing when the
    // marker is missing.
    static std::optional<QString> cut(const QString &page, const QString &marker, int length);
    // Trims blanks and control characters at both ends.
    static QString trimControls(const QString &text);
    // "." to ",", then a number with "," before the decimals; nothing if not one.
    static std::optional<double> toNumber(const QString &rateText);
};
