/*
 * Formats and reads money and quantity numbers the Turkish way, and formats dates and times. Each
 * NumberFormat holds a decimals setting that applySetting changes within 0..maxSetting, signalling
 * changed() only on a real change. format, formatEdit and the format texts all read that setting,
 * and every formatted value goes through roundTo first. moneyFormat, quantityFormat and
 * twoDecimalFormat each hand out one shared instance, created on first use.
 */
#include "formats.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>

NumberFormat::NumberFormat(int maxSetting, bool rightAligned, QObject *parent)
    : QObject(parent), m_maxSetting(maxSetting), m_rightAligned(rightAligned)
{
}

QString NumberFormat::displayFormatFor(int decimals)
{
    // For 2 decimals the part is ",0.00" and the result is ",0.00 ;-,0.00 "; for 0 decimals the
    // result is ",0 ;-,0 ".
    const QString part = decimals == 0 ? QStringLiteral(",0")
                                       : QStringLiteral(",0.") + QString(decimals, QLatin1Char('0'));
    return part + QStringLiteral(" ;-") + part + QLatin1Char(' ');
}

QString NumberFormat::editFormatFor(int decimals)
{
    // Only the zero-decimal edit text differs from the display text: it has no trailing blanks.
    return decimals == 0 ? QStringLiteral(",0;-,0") : displayFormatFor(decimals);
}

QString NumberFormat::displayFormat() const { return displayFormatFor(m_decimals); }
QString NumberFormat::editFormat() const { return editFormatFor(m_decimals); }

bool NumberFormat::applySetting(int value)
{
    if (value < 0 || value > m_maxSetting)
        return false;
    // Setting the same value again is accepted without emitting changed(), so listeners do not
    // repaint for nothing.
    if (value != m_decimals) {
        m_decimals = value;
        emit changed();
    }
    return true;
}

QString NumberFormat::formatNumber(double value, int decimals)
{
    // The Turkish locale groups with "." and separates decimals with ",", so 1234.5 at 2 decimals
    // reads "1.234,50".
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // Round half away from zero at the shown decimals, as a till receipt expects.
    return tr.toString(roundTo(value, decimals), 'f', decimals);
}

double NumberFormat::roundTo(double value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0)
        return value;
    // The shortest decimal text that reads back as this value ("8.255"), so
    // the rounding is that of the digits typed, not of the binary fraction.
    QString t = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    // A value that already has no more than the wanted digits, such as "8.25" at 2 or a whole
    // number, is returned as it is.
    if (dot < 0 || t.size() - dot - 1 <= decimals)
        return value;
    QString digits = t.left(dot) + t.mid(dot + 1, decimals);
    // Trace 8.255 at 2 decimals: the digits are "825" and the next digit is 5, so they become
    // "826" and then "8.26". For 9.995 the nines carry to "000" and a 1 is prepended, giving
    // "10.00".
    if (t.at(dot + 1 + decimals) >= QLatin1Char('5')) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0 && digits.at(i) == QLatin1Char('9'); --i)
            digits[i] = QLatin1Char('0');
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[i] = QChar(digits.at(i).unicode() + 1);
    }
    digits.insert(digits.size() - decimals, QLatin1Char('.'));
    const double rounded = digits.toDouble();
    if (rounded == 0.0)
        return 0.0; // no "-0,00"
    // The rounding ran on the absolute value, so the sign is put back here.
    return value < 0 ? -rounded : rounded;
}

QString NumberFormat::format(double value) const
{
    return formatNumber(value, m_decimals) + QLatin1Char(' ');
}

QString NumberFormat::formatEdit(double value) const
{
    return formatNumber(value, m_decimals);
}

std::optional<double> NumberFormat::parse(const QString &input)
{
    QString t = input.trimmed();
    t.remove(QLatin1Char(' '));
    if (t.isEmpty())
        return std::nullopt;
    // With a comma present every dot is grouping: "1.234,50" becomes "1234.50".
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else {
        // Dots only: grouping when every group after the first has three digits.
        static const QRegularExpression grouped(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})+$"));
        // "-1.234.567" matches and loses its dots. "1.23.4" does not match, keeps its dots, and
        // then fails the number check below.
        if (grouped.match(t).hasMatch())
            t.remove(QLatin1Char('.'));
    }
    static const QRegularExpression number(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

NumberFormat &moneyFormat()
{
    static NumberFormat f(6, true);
    return f;
}

NumberFormat &quantityFormat()
{
    static NumberFormat f(4, false);
    return f;
}

NumberFormat &twoDecimalFormat()
{
    // Built once on the heap and fixed at two decimals; 2 lies within the maximum of 6, so
    // applySetting accepts it.
    static NumberFormat *f = [] {
        auto *format = new NumberFormat(6, true);
        format->applySetting(2);
        return format;
    }();
    return *f;
}

QString formatDate(const QDate &date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }
QString formatTime(const QTime &time) { return time.toString(QStringLiteral("HH:mm:ss")); }
QString formatDateTime(const QDateTime &dt)
{
    return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}
