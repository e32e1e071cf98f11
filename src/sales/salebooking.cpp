#include "salebooking.h"

#include "database.h"
#include "dberror.h"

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

SaleBooking::SaleBooking(Database *db)
    : QObject(db), m_tr(db), m_numbers(&m_tr), m_transfer(&m_tr, transferSql()),
      m_empty(&m_tr, emptySql())
{
}

SaleBooking *SaleBooking::forDatabase(Database *db)
{
    if (auto *found = db->findChild<SaleBooking *>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    return new SaleBooking(db);
}

SaleBooking::Result SaleBooking::runOnce(const QString &till, int lockWaitSeconds,
                                         const BeforeBooking &before, bool *beforeCalled)
{
    // Each booking starts a transaction of its own, with this call's lock wait.
    if (m_tr.isActive())
        m_tr.rollback();
    m_tr.setLockWait(lockWaitSeconds);
    Result result;
    try {
        result.receiptNo = m_numbers.take();
        if (before) {
            *beforeCalled = true;
            before(result.receiptNo);
        }
        m_transfer.setParam(QStringLiteral("N"), result.receiptNo);
        m_transfer.setParam(QStringLiteral("K"), till);
        m_transfer.exec();
        result.lines = int(m_transfer.rowsAffected());
        if (result.lines == 0) {
            // Nothing of this till's to book: the number is given back.
            m_tr.rollback();
            return Result();
        }
        m_empty.setParam(QStringLiteral("K"), till);
        m_empty.exec();
        m_tr.commit();
    } catch (...) {
        // Ended for good, so nothing half-done rides along with later work.
        try {
            m_tr.rollback();
        } catch (...) {
        }
        throw;
    }
    return result;
}

SaleBooking::Result SaleBooking::run(const QString &till, int lockWaitSeconds,
                                     const BeforeBooking &before)
{
    // The engine may answer a wait for a row another till has just committed
    // with an update conflict rather than the new row: start again with the
    // number that till stored, for as long as the wait allows.
    QElapsedTimer waited;
    waited.start();
    // Once before has run (a receipt printed), a failure is not retried
    // quietly: a second round would print again.
    bool beforeCalled = false;
    for (;;) {
        try {
            return runOnce(till, lockWaitSeconds, before, &beforeCalled);
        } catch (const DbError &e) {
            if (!e.isLockConflict() || beforeCalled
                || waited.elapsed() >= qint64(lockWaitSeconds) * 1000)
                throw;
        }
    }
}
