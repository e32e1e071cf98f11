#pragma once

#include <QString>

// The receipt number that follows a stored one: counting from the last
// character, "9" rolls to "0" and "Z" to "A" with a carry, any other character
// steps to the next code; the length never changes ("999999" -> "000000").
QString nextReceiptNumber(const QString &number);
