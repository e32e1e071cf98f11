#pragma once

#include "query.h"
#include "receiptno.h"
#include "transaction.h"

#include <QObject>
#include <QString>

#include <functional>

class Database;

// Books one till's sale basket as one database transaction of its own: the
// receipt number is taken (see ReceiptNumbers), every TMP_SATIS line of the
// till becomes a STOK_HAREKET movement carrying that number (one statement)
// and the till's lines leave the basket. All three commit together or not at
// all, so a failure can neither lose nor double a line, and two tills never
// book under one number.
//
// One booking object lives with each connection (see forDatabase) and keeps
// its statements prepared from one sale to the next; closing or reopening
// the connection drops them and the next sale prepares them again.
class SaleBooking : public QObject
{
    Q_OBJECT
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

    // The booking object of db, made at the first call and owned by db.
    static SaleBooking *forDatabase(Database *db);

    // Books the lines of till. A basket that holds no lines of the till (a
    // sale already booked by an attempt whose answer was lost) takes no
    // number and books nothing. On failure nothing is written and the error
    // is passed on; the transaction is over either way.
    //
    // before, when given, is called with the number taken while this booking
    // holds it and before any line is copied, so a receipt printed there
    // shows the number the sale is booked under; no other till can take a
    // number meanwhile. If it throws, nothing is written, the number stays
    // unused and the error is passed on.
    using BeforeBooking = std::function<void(const QString &receiptNo)>;
    Result run(const QString &till, int lockWaitSeconds = kLockWaitSeconds,
               const BeforeBooking &before = {});

    // The same through db's booking object.
    static Result book(Database *db, const QString &till, int lockWaitSeconds = kLockWaitSeconds)
    {
        return forDatabase(db)->run(till, lockWaitSeconds);
    }

private:
    explicit SaleBooking(Database *db);
    Result runOnce(const QString &till, int lockWaitSeconds, const BeforeBooking &before,
                   bool *beforeCalled);

    // Declared before the statements, which end before it does.
    Transaction m_tr;
    ReceiptNumbers m_numbers;
    Query m_transfer;
    Query m_empty;
};
