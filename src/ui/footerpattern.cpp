/*
 * Turns a footer pattern and a value into the footer's text. sectionFor picks the positive or the
 * negative part of the pattern. formatFooterPattern then walks that part once: quoted and ordinary
 * characters become literal text, while the digit-place characters only set grouping, the decimal
 * count and the place of the number. The number comes from NumberFormat::formatNumber and is
 * spliced into the literal at the first digit place. An empty pattern skips all of this and gives
 * a Turkish-locale number without grouping.
 */
#include "footerpattern.h"

#include "formats.h"

#include <QLocale>
#include <cmath>

namespace {

bool isFormatChar(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',')
        || c == QLatin1Char('.');
}

// Splits at the first ";" outside quotes.
QString sectionFor(const QString &pattern, bool negative, bool *hasNegativeSection)
{
    // quote holds the open quote character and is null outside quotes, so a ";" inside quotes does
    // not split; for example "'a;b'0" has no negative part.
    QChar quote;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            *hasNegativeSection = true;
            // Only the first ";" splits; for "0;-0;x" a negative value gets "-0;x", whose second
            // ";" is later copied as literal text.
            return negative ? pattern.mid(i + 1) : pattern.left(i);
        }
    }
    *hasNegativeSection = false;
    return pattern;
}

} // namespace

QString formatFooterPattern(const QString &pattern, double value)
{
    if (pattern.isEmpty()) {
        QLocale tr(QLocale::Turkish, QLocale::Turkey);
        tr.setNumberOptions(QLocale::OmitGroupSeparator);
        // Shortest digits with a decimal comma, e.g. 2.5 gives "2,5" and 1234 gives "1234".
        return tr.toString(value, 'f', QLocale::FloatingPointShortest);
    }
    bool hasNegative = false;
    const QString section = sectionFor(pattern, value < 0, &hasNegative);
    // With its own negative part the sign is written by the pattern.
    const double shown = hasNegative && value < 0 ? -value : value;

    bool grouping = false;
    bool inDecimals = false;
    int decimals = 0;
    int numberAt = -1;
    QString literal;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (isFormatChar(c)) {
            // Only "0" and "#" after the "." count as decimals, so "0.00" gives 2 and ",0" gives 0
            // with grouping on.
            if (c == QLatin1Char(','))
                grouping = true;
            else if (c == QLatin1Char('.'))
                inDecimals = true;
            else if (inDecimals)
                ++decimals;
            // numberAt is the literal length at the first digit place; for "Satır :, 0" the ","
            // sets grouping, the space is literal, and "0" sets numberAt to 8, after "Satır : ".
            if (numberAt < 0 && (c == QLatin1Char('0') || c == QLatin1Char('#')))
                numberAt = int(literal.size());
        } else {
            literal += c;
        }
    }
    // A pattern without "0" or "#" shows only its text and never the value.
    if (numberAt < 0)
        return literal;
    QString number = NumberFormat::formatNumber(shown, decimals);
    // Without "," in the pattern, the "." thousands separators are taken out of the formatted
    // number.
    if (!grouping)
        number.remove(QLatin1Char('.'));
    return literal.left(numberAt) + number + literal.mid(numberAt);
}
