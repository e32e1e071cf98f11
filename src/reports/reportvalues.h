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

} // namespace ReportValues
