#pragma once

#include "ratepage.h"

#include <QByteArray>
#include <optional>

// Reads the dollar and euro rates from the central bank's daily XML bulletin:
// one <Currency CurrencyCode="..."> element per currency, holding <Unit> and
// <ForexSelling> (the forex selling rate for Unit units, "." before the
// decimals). The rate taken is ForexSelling divided by Unit.
class RateXml
{
public:
    // Nothing when the bytes are not such a bulletin (no <Currency> element,
    // or not XML at all): the caller then tries the older text page. Throws
    // ConversionError, with a Turkish text, when the bulletin lacks the
    // dollar or the euro or its figure is not a number.
    static std::optional<RatePage::Rates> parse(const QByteArray &xml);
};
