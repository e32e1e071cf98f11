/*
 * validate ignores the cursor and delegates to check, which refuses any character other than
 * digits, '.', ' ', ',' and a leading '-', and allows at most one comma. NumberFormat::parse then
 * decides between Acceptable and Intermediate.
 */
#include "numbervalidator.h"

#include "formats.h"

NumberValidator::NumberValidator(QObject *parent) : QValidator(parent) {}

QValidator::State NumberValidator::validate(QString &input, int &) const
{
    return check(input);
}

QValidator::State NumberValidator::check(const QString &input)
{
    const QString t = input.trimmed();
    // Empty text is acceptable, so the field can be cleared.
    if (t.isEmpty())
        return Acceptable;
    int commas = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('-')) {
            if (i != 0)
                return Invalid;
        } else if (c == QLatin1Char(',')) {
            if (++commas > 1)
                return Invalid;
        } else if (c != QLatin1Char('.') && c != QLatin1Char(' ')
                   && !(c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
            return Invalid;
        }
    }
    return NumberFormat::parse(t) ? Acceptable : Intermediate;
}
