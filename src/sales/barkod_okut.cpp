/*
 * Reads a scanned code. isReadable and flagOf take its leading two-character flag, and
 * parseSpecial cuts a code of exactly the length a definition demands into a product code and a
 * number. Non-digits where a number is needed raise ConversionError, whose text goes into the
 * exception as UTF-8 and comes back out through message().
 */
#include "barkod_okut.h"

#include <cmath>

ConversionError::ConversionError(const QString &text)
    : std::runtime_error(text.toUtf8().toStdString())
{
}

// An empty text also counts as all digits, so callers that need a number must refuse empty text
// themselves.
static bool allDigits(const QString &s)
{
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

static qlonglong toInteger(const QString &s)
{
    // At most 18 digits, so the value always fits a qlonglong, whose maximum has 19 digits. Longer
    // digit strings throw instead of overflowing.
    if (s.isEmpty() || !allDigits(s) || s.size() > 18)
        throw ConversionError(QStringLiteral("'%1' geçerli bir tam sayı değil.").arg(s));
    return s.toLongLong();
}

namespace BarkodOkut {

QString withoutTrailingSpace(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

bool isReadable(const QString &text)
{
    return !text.isEmpty() && allDigits(text.left(2));
}

int flagOf(const QString &text)
{
    return int(toInteger(text.left(2)));
}

qint64 expectedLength(const SpecialBarcodeDef &def)
{
    // Example: pluLength 5 and numberLength 5 give 2 + 5 + 5 + 1 = 13 characters.
    return 2 + qint64(def.pluLength) + qint64(def.numberLength) + 1;
}

bool parseSpecial(const QString &text, const SpecialBarcodeDef &def, SpecialBarcode &out)
{
    if (def.pluLength < 0 || def.numberLength < 0 || text.size() != expectedLength(def))
        return false;
    // The last character, the check digit, is counted in the length but never read.
    out.productCode = text.mid(2, def.pluLength);
    out.number = 1;
    if (def.numberLength <= 0)
        return true;
    const QString digits = text.mid(2 + def.pluLength, def.numberLength);
    // Example: numberLength 5 and decimals 3 split "01250" into whole "01" and fraction "250",
    // giving 1.25. A negative decimals counts as 0.
    const int decimals = qBound(0, def.decimals, def.numberLength);
    const QString whole = digits.left(def.numberLength - decimals);
    const QString fraction = digits.right(decimals);
    if (!allDigits(fraction))
        throw ConversionError(QStringLiteral("'%1' geçerli bir tam sayı değil.").arg(fraction));
    const double w = whole.isEmpty() ? 0.0 : double(toInteger(whole));
    const double f = fraction.isEmpty() ? 0.0 : double(fraction.toLongLong()) / std::pow(10.0, decimals);
    out.number = w + f;
    return true;
}

} // namespace BarkodOkut
