/*
 * Implements GridColumn's display rules. numberFormat maps money and quantity columns to their
 * shared format objects, and isNumeric and effectiveAlignment decide numeric treatment and default
 * alignment. displayText turns a cell value into its text, trying value labels first and then the
 * column kind. isNullValue is shared by displayText and the export.
 */
#include "gridcolumn.h"

#include "formats.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

bool isNullValue(const QVariant &v)
{
    // Both an invalid QVariant and one holding a typed null, such as an SQL NULL, count as no
    // value.
    return !v.isValid() || v.isNull();
}

NumberFormat *GridColumn::numberFormat() const
{
    switch (kind) {
    // Returns addresses of the shared objects from moneyFormat() and quantityFormat(); the column
    // does not own them.
    case ColumnKind::Money: return &moneyFormat();
    case ColumnKind::Quantity: return &quantityFormat();
    default: return nullptr;
    }
}

bool GridColumn::isNumeric() const
{
    // A labelled column shows texts, so it is not numeric whatever its kind; this sets its
    // alignment and makes the export write text.
    return valueLabels.isEmpty()
        && (kind == ColumnKind::Money || kind == ColumnKind::Quantity
            || kind == ColumnKind::Number || kind == ColumnKind::Integer);
}

Qt::Alignment GridColumn::effectiveAlignment() const
{
    // Any non-zero alignment wins; only zero falls back to the default.
    if (alignment)
        return alignment;
    return (isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QString GridColumn::displayText(const QVariant &value) const
{
    if (isNullValue(value))
        return {};
    if (!valueLabels.isEmpty()) {
        bool ok = false;
        // A code must convert to an integer: with {2, "Ürün Çıkış"}, a value of 2 or "2" shows
        // "Ürün Çıkış", while an unlisted or non-integer value shows its own text.
        const qlonglong code = value.toLongLong(&ok);
        if (ok && valueLabels.contains(code))
            return valueLabels.value(code);
        return value.toString();
    }
    bool ok = false;
    switch (kind) {
    case ColumnKind::Money:
    case ColumnKind::Quantity: {
        const double d = value.toDouble(&ok);
        // numberFormat() is non-null for exactly these two kinds, so the call has an object.
        return ok ? numberFormat()->format(d) : value.toString();
    }
    case ColumnKind::Number: {
        const double d = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        // Decimal comma, no grouping, shortest digits: 1234.5 gives "1234,5".
        QLocale tr(QLocale::Turkish, QLocale::Turkey);
        tr.setNumberOptions(QLocale::OmitGroupSeparator);
        return tr.toString(d, 'f', QLocale::FloatingPointShortest);
    }
    case ColumnKind::Integer: {
        const qlonglong n = value.toLongLong(&ok);
        return ok ? QString::number(n) : value.toString();
    }
    case ColumnKind::Date:
        // Only typed QDateTime or QDate values are formatted; a string is shown as it stands.
        if (value.metaType().id() == QMetaType::QDateTime)
            return formatDate(value.toDateTime().date());
        if (value.metaType().id() == QMetaType::QDate)
            return formatDate(value.toDate());
        return value.toString();
    case ColumnKind::Time:
        if (value.metaType().id() == QMetaType::QDateTime)
            return formatTime(value.toDateTime().time());
        if (value.metaType().id() == QMetaType::QTime)
            return formatTime(value.toTime());
        return value.toString();
    case ColumnKind::Text:
        break;
    }
    // Text columns end here, as the values that failed their conversion did above.
    return value.toString();
}
