#pragma once

#include <QString>
#include <QVariant>

// How field values appear in a filled template.
namespace ReportValues {

bool isNumeric(const QVariant &v);
// Text of a value: numbers with a decimal comma and no grouping ("1234,5"),
// dates "dd.MM.yyyy", times "HH:mm:ss", NULL as an empty text.
QString displayText(const QVariant &v);
// The shared money / quantity display (grouping, the set decimals).
QString moneyText(double v);
QString quantityText(double v);
// Condition value of "<FIELD>_VAR": not NULL, not empty, not zero.
bool isPresent(const QVariant &v);
// A unit a product is weighed or measured out in: KG, KİLO, KILOGRAM, GR,
// GRAM, LT, LİTRE, in any case and with or without Turkish dotted letters.
bool isWeighedUnit(const QString &unit);
// "49,90 TL / KG" for a product sold by such a unit; empty otherwise.
QString unitPriceText(const QVariant &price, const QString &unit);

} // namespace ReportValues
