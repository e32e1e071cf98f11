#pragma once

#include <QString>

class Database;

// Books one till's sale basket as one database transaction of its own: the
// receipt number is taken (see takeReceiptNumber), every TMP_SATIS line of
// the till becomes a STOK_HAREKET movement carrying that number (one
// statement) and the till's lines leave the basket. All three commit together
// or not at all, so a failure can neither lose nor double a line, and two
// tills never book under one number.
class SaleBooking
{
public:
    struct Result
    {
        QString receiptNo; // empty when there was nothing to book
        int lines = 0;
    };

    // The statement that copies a till's basket (:K) into the movements under
    // the receipt number :N.
    static QString transferSql();
    // The statement that empties a till's basket (:K).
    static QString emptySql();

    // Seconds a booking waits for another till that is booking at the same
    // moment before it gives up with a "record in use" error.
    static constexpr int kLockWaitSeconds = 5;

    // Books the lines of till. A basket that holds no lines of the till (a
    // sale already booked by an attempt whose answer was lost) takes no
    // number and books nothing. On failure nothing is written and the error
    // is passed on; the transaction is over either way.
    static Result book(Database *db, const QString &till, int lockWaitSeconds = kLockWaitSeconds);
};
