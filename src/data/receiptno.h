#pragma once

#include <QString>

// The receipt number that follows a stored one: counting from the last
// character, "9" rolls to "0" and "Z" to "A" with a carry, any other character
// steps to the next code; the length never changes ("999999" -> "000000").
QString nextReceiptNumber(const QString &number);

class Transaction;

// The number a fresh shop starts from when no receipt has been booked yet.
QString firstReceiptNumber();

// Takes the next receipt number for a sale being booked in tr: the settings
// row is locked (another till booking at this moment holds tr up until it
// commits, or until tr's lock wait runs out), its FIS_NO steps on and the
// number is returned. It stays taken only if tr commits.
QString takeReceiptNumber(Transaction *tr);
