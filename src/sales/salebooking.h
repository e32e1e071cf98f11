#pragma once

#include <QString>

class DataSet;
class Transaction;

// Books the sale basket as one database transaction: the receipt number is
// stored as the last one used, every TMP_SATIS line becomes a STOK_HAREKET
// movement (one statement) and the basket is emptied. All three commit
// together or not at all, so a failure can neither lose nor double a line.
class SaleBooking
{
public:
    // The statement that copies the basket into the movements.
    static QString transferSql();
    static QString emptySql();

    // settings is the TANIMLAR dataset; the work runs in its transaction, so
    // a receipt-number row it has posted but not committed yet goes along.
    // Returns the number of lines booked. On failure the transaction is
    // rolled back (retaining), the settings are re-read as they are stored,
    // and the error is passed on.
    static int book(DataSet *settings, const QString &receiptNo);
};
