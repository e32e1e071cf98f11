#pragma once

#include <QString>

// EAN-13 barcodes: the check digit over the first twelve digits.
namespace Ean13 {

// The check digit of twelve digits, or -1 if the text is not twelve digits.
int checkDigit(const QString &twelveDigits);
// Twelve digits plus their check digit.
QString complete(const QString &twelveDigits);
bool isValid(const QString &code);

} // namespace Ean13
