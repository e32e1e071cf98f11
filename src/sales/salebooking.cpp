#include "salebooking.h"

#include "dataset.h"
#include "query.h"
#include "transaction.h"

QString SaleBooking::transferSql()
{
    return QStringLiteral("INSERT INTO STOK_HAREKET "
                          "(STOK_ID,TARIH,SAAT,MIKTAR,TUTAR,FIYAT,EVRAK_NO,GIRIS_CIKIS,"
                          "ISLEM_YERI,KULLANICI) "
                          "SELECT "
                          "STOK_ID,TARIH,SAAT,MIKTAR,SATIR_TUTAR,SATIR_FIYAT,EVRAK_NO,"
                          "GIRIS_CIKIS,ISLEM_YERI,KULLANICI "
                          "FROM TMP_SATIS");
}

QString SaleBooking::emptySql()
{
    return QStringLiteral("Delete From TMP_SATIS");
}

int SaleBooking::book(DataSet *settings, const QString &receiptNo)
{
    Transaction *tr = settings->transaction();
    int booked = 0;
    try {
        if (!settings->isOpen())
            settings->open();
        // The single settings row; an empty table gets it now.
        if (settings->isEmpty())
            settings->append();
        else
            settings->edit();
        settings->setValue(QStringLiteral("FIS_NO"), receiptNo);
        settings->post();

        Query transfer(tr, transferSql());
        transfer.exec();
        booked = int(transfer.rowsAffected());
        Query empty(tr, emptySql());
        empty.exec();
        tr->commitRetaining();
    } catch (...) {
        try {
            settings->cancel();
        } catch (...) {
        }
        try {
            tr->rollbackRetaining();
        } catch (...) {
            // Half-done work must never ride along with a later commit: end
            // the transaction for good (the handle is dropped even if the
            // engine cannot be reached). The first error is the one to report.
            try {
                tr->rollback();
            } catch (...) {
            }
        }
        try {
            settings->fullRefresh();
        } catch (...) {
        }
        throw;
    }
    settings->fullRefresh();
    return booked;
}
