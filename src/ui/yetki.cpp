/*
 * Grants only when the company data module exists, its user table is open and on a row, and
 * YONETICI is exactly True.
 */
#include "yetki.h"

#include "datamodul_firma.h"
#include "msg.h"

namespace Yetki {

bool check()
{
    DataSet *users = Frm_DataModule_Firma ? Frm_DataModule_Firma->Tbl_Kullanicilar : nullptr;
    if (users && users->isOpen() && users->currentRow() >= 0
        && users->value(QStringLiteral("YONETICI")).toString() == QLatin1String("True"))
        return true;
    Msg::warning(QStringLiteral("Yetkiniz Yok !"));
    return false;
}

} // namespace Yetki
