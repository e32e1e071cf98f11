/*
 * Both functions reuse the data module's shared Tbl_Genel, closing it before each new statement
 * and after use.
 */
#include "productdeletion.h"

#include "datamodul.h"

namespace ProductDeletion {

QString refusal(const QVariant &id)
{
    Query &q = Frm_DataModule->Tbl_Genel;
    q.close();
    q.setSql(QStringLiteral("Select first 1 ID from STOK_HAREKET where  STOK_ID = :ID"));
    q.setParam(QStringLiteral("ID"), id);
    // A null scalar means no matching row; the basket is checked only when the product has no
    // movement.
    const bool moved = !q.scalar().isNull();
    q.close();
    if (moved)
        return QStringLiteral("Hareket gören kayıt silinemez !");
    q.setSql(QStringLiteral("Select first 1 ID from TMP_SATIS where STOK_ID = :ID"));
    q.setParam(QStringLiteral("ID"), id);
    const bool inBasket = !q.scalar().isNull();
    q.close();
    if (inBasket)
        return QStringLiteral("Satış ekranında bekleyen ürün silinemez !");
    return {};
}

void remove(const QVariant &id)
{
    Query &q = Frm_DataModule->Tbl_Genel;
    q.close();
    q.setSql(QStringLiteral(" delete from stok where ID =:PR_ID"));
    q.setParam(QStringLiteral("PR_ID"), id);
    q.exec();
    Frm_DataModule->Tr_Edit->commitRetaining();
    q.close();
}

} // namespace ProductDeletion
