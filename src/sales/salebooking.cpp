#include "salebooking.h"

#include "dberror.h"
#include "query.h"
#include "receiptno.h"
#include "transaction.h"

#include <QElapsedTimer>

QString SaleBooking::transferSql()
{
    return QStringLiteral("INSERT INTO STOK_HAREKET "
                          "(STOK_ID,TARIH,SAAT,MIKTAR,TUTAR,FIYAT,EVRAK_NO,GIRIS_CIKIS,"
                          "ISLEM_YERI,KULLANICI) "
                          "SELECT "
                          "STOK_ID,TARIH,SAAT,MIKTAR,SATIR_TUTAR,SATIR_FIYAT,"
                          "CAST(:N AS VARCHAR(50)),GIRIS_CIKIS,ISLEM_YERI,KULLANICI "
                          "FROM TMP_SATIS WHERE KASA = :K ORDER BY ID");
}

QString SaleBooking::emptySql()
{
    return QStringLiteral("Delete From TMP_SATIS where KASA = :K");
}

static SaleBooking::Result bookOnce(Database *db, const QString &till, int lockWaitSeconds)
{
    Transaction tr(db);
    tr.setLockWait(lockWaitSeconds);
    SaleBooking::Result result;
    try {
        Query count(&tr, QStringLiteral("select count(*) from tmp_satis where kasa = :K"));
        count.setParam(QStringLiteral("K"), till);
        if (count.scalar().toInt() == 0) {
            tr.rollback();
            return result;
        }
        result.receiptNo = takeReceiptNumber(&tr);
        Query transfer(&tr, SaleBooking::transferSql());
        transfer.setParam(QStringLiteral("N"), result.receiptNo);
        transfer.setParam(QStringLiteral("K"), till);
        transfer.exec();
        result.lines = int(transfer.rowsAffected());
        Query empty(&tr, SaleBooking::emptySql());
        empty.setParam(QStringLiteral("K"), till);
        empty.exec();
        tr.commit();
    } catch (...) {
        // Ended for good, so nothing half-done rides along with later work.
        try {
            tr.rollback();
        } catch (...) {
        }
        throw;
    }
    return result;
}

SaleBooking::Result SaleBooking::book(Database *db, const QString &till, int lockWaitSeconds)
{
    // The engine may answer a wait for a row another till has just committed
    // with an update conflict rather than the new row: start again with the
    // number that till stored, for as long as the wait allows.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            return bookOnce(db, till, lockWaitSeconds);
        } catch (const DbError &e) {
            if (!e.isLockConflict() || waited.elapsed() >= qint64(lockWaitSeconds) * 1000)
                throw;
        }
    }
}
