#pragma once

#include <QString>
#include <stdexcept>

// A typed value that is not a number where one is needed (the flag of a
// barcode, the digits of a scale barcode's number). Its text is shown as is.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString &text);
    QString message() const { return QString::fromUtf8(what()); }
};

// A special (scale) barcode definition from OZEL_BARKOD.
struct SpecialBarcodeDef
{
    int fiyatMiktar = 0;  // 1 the number is a quantity, 2 a price
    int pluLength = 0;    // digits of the product code after the flag
    int numberLength = 0; // digits of the number after the product code
    int decimals = 0;     // how many of those are decimals
};

struct SpecialBarcode
{
    QString productCode;
    double number = 1; // stays 1 when the definition carries no number
};

// Reading what the cashier scanned.
namespace BarkodOkut {

// The code without the blanks and line breaks a paste may leave at its end.
QString withoutTrailingSpace(const QString &text);

// Whether the code starts with digits where the flag stands (its first two
// characters, or its only one); a code starting with letters or a blank
// cannot be read.
bool isReadable(const QString &text);

// The integer made of the first two characters (the only one for a one-char
// text); ConversionError when they are not a decimal number.
int flagOf(const QString &text);

// The length a code must have under a definition: flag + code + number + check.
// Counted wide: the lengths come from the database as any integer.
qint64 expectedLength(const SpecialBarcodeDef &def);

// Splits a special barcode. Returns false when the length does not fit the
// definition, and for a definition with a negative length, which no code
// fits; throws ConversionError for non-digits in the number. A
// definition whose decimals take every digit reads the whole part as 0.
bool parseSpecial(const QString &text, const SpecialBarcodeDef &def, SpecialBarcode &out);

} // namespace BarkodOkut
