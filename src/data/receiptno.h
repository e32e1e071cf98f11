#pragma once

#include "query.h"

#include <QString>

// The receipt number that follows a stored one: counting from the last
// character, "9" rolls to "0" and "Z" to "A" with a carry, any other character
// steps to the next code; the length never changes ("999999" -> "000000").
QString nextReceiptNumber(const QString &number);

class Transaction;

// The number a fresh shop starts from when no receipt has been booked yet.
QString firstReceiptNumber();

// Takes receipt numbers in one transaction object, time after time, with its
// statements prepared once (a till takes one at every completion). The
// settings row is locked by an update that returns the stored number, so
// another till booking at this moment holds the transaction up until it
// commits, or until the transaction's lock wait runs out; then FIS_NO steps
// on. A number stays taken only if the transaction commits.
class ReceiptNumbers
{
public:
    explicit ReceiptNumbers(Transaction *tr);

    // The next number, stored in the transaction (started if needed).
    QString take();

private:
    Query m_lock;
    Query m_store;
    Query m_make;
};

// Takes the next receipt number for a sale being booked in tr (see
// ReceiptNumbers), with statements of its own.
QString takeReceiptNumber(Transaction *tr);
