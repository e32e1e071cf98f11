#pragma once

#include "barkod_okut.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// How a special barcode definition reads a code, told to the person editing
// the definition before a scale's label meets the till. It reads the code as
// the scan does (the same parser and the same product look-up) and writes
// nothing.
class ScaleBarcodeTest
{
public:
    struct Product
    {
        QString name;
        double price = 0;
    };
    using Lookup = std::function<std::optional<Product>(const QString &productCode)>;

    struct Reading
    {
        bool fits = false; // the code fits the definition and its product exists
        QStringList lines; // what is shown, line by line, in Turkish
        QString text() const { return lines.join(QLatin1Char('\n')); }
    };

    // flag: the definition's flag, nothing when none is chosen yet.
    // moneyDecimals: the shop's money decimals, for the line amount.
    static Reading read(const QString &code, std::optional<int> flag,
                        const SpecialBarcodeDef &def, const Lookup &lookup, int moneyDecimals);
};
