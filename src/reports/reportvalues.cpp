/*
 * Turns field values into report text and conditions. displayText dispatches on the stored type:
 * dates and times go to the shared formats, booleans become Evet/Hayır, and doubles get a trimmed
 * decimal-comma form. isPresent decides the "_VAR" conditions. The unit helpers fold a unit name
 * through Turkish upper-casing before matching it against the weighed units.
 */
#include "reportvalues.h"

#include "formats.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>

namespace ReportValues {

bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

QString displayText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return formatDate(v.toDate());
    case QMetaType::QTime:
        return formatTime(v.toTime());
    case QMetaType::QDateTime:
        return formatDateTime(v.toDateTime());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return {};
        // Six fixed decimals, then trailing zeros and a bare dot are cut: 2.5 gives "2.500000",
        // then "2.5", then "2,5"; 3.0 gives "3".
        QString s = QString::number(d, 'f', 6);
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
        // A tiny negative such as -0.0000001 prints as "-0.000000" and trims to "-0", which is
        // shown as "0".
        if (s == QLatin1String("-0"))
            s = QStringLiteral("0");
        return s.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    default:
        break;
    }
    return v.toString();
}

QString moneyText(double v) { return moneyFormat().formatEdit(v); }
QString quantityText(double v) { return quantityFormat().formatEdit(v); }

bool isPresent(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (isNumeric(v))
        return v.toDouble() != 0.0;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QByteArray)
        return !v.toByteArray().isEmpty();
    if (v.typeId() == QMetaType::QString)
        return !v.toString().trimmed().isEmpty();
    return true;
}

namespace {
const QLocale &turkish()
{
    static const QLocale locale(QLocale::Turkish);
    return locale;
}

QString foldedUnit(const QString &unit)
{
    // Turkish upper-casing turns "i" into "İ", so "kilo" becomes "KİLO". The replacements below
    // turn it into "KILO", which the list matches. Trailing dots go too, so "Kg." matches "KG".
    QString u = turkish().toUpper(unit.trimmed());
    while (u.endsWith(QLatin1Char('.')))
        u.chop(1);
    u.replace(QChar(0x0130), QLatin1Char('I')); // İ
    u.replace(QChar(0x0131), QLatin1Char('I')); // ı, should an upper-casing leave one
    return u;
}
} // namespace

bool isWeighedUnit(const QString &unit)
{
    static const QStringList units{QStringLiteral("KG"),    QStringLiteral("KILO"),
                                   QStringLiteral("KILOGRAM"), QStringLiteral("GR"),
                                   QStringLiteral("GRAM"),  QStringLiteral("LT"),
                                   QStringLiteral("LITRE")};
    return units.contains(foldedUnit(unit));
}

QString unitPriceText(const QVariant &price, const QString &unit)
{
    if (!isWeighedUnit(unit) || !price.isValid() || price.isNull())
        return {};
    // The shown unit is upper-cased but not folded: "kg" shows as "KG" and "litre" as "LİTRE".
    return QStringLiteral("%1 TL / %2").arg(moneyText(price.toDouble()),
                                           turkish().toUpper(unit.trimmed()));
}

} // namespace ReportValues
