/*
 * Keeps the BARKOD label list in step with Tr_Edit1. Each change runs one statement, commits it
 * retaining and re-reads Tbl_Barkod, so the shown list matches the table; prepare re-reads in the
 * same way before binding the list for a report.
 */
#include "labelprintlist.h"

#include "datamodul.h"
#include "reportengine.h"
#include "reportpaths.h"

namespace LabelPrintList {

void add(const QList<QVariant> &productIds)
{
    if (productIds.isEmpty())
        return;
    Transaction *tr = Frm_DataModule->Tr_Edit1;
    // One prepared insert serves every ID; only the STOK_KART_ID parameter changes per row.
    Query q(tr, QStringLiteral("insert into barkod (id, stok_kart_id, basim_adedi) "
                               "values (gen_id(gen_barkod_id, 1), :STOK_KART_ID, 1)"));
    try {
        for (const QVariant &id : productIds) {
            q.setParam(QStringLiteral("STOK_KART_ID"), id);
            q.exec();
        }
    } catch (...) {
        // None of them, rather than a part.
        tr->rollbackRetaining();
        reread();
        throw;
    }
    tr->commitRetaining();
    reread();
}

void remove(const QVariant &entryId)
{
    Query q(Frm_DataModule->Tr_Edit1, QStringLiteral("delete from barkod where id = :ID"));
    q.setParam(QStringLiteral("ID"), entryId);
    q.exec();
    Frm_DataModule->Tr_Edit1->commitRetaining();
    reread();
}

void removeAll()
{
    Query q(Frm_DataModule->Tr_Edit1, QStringLiteral("delete from barkod"));
    q.exec();
    Frm_DataModule->Tr_Edit1->commitRetaining();
    reread();
}

void reread()
{
    DataSet *list = Frm_DataModule->Tbl_Barkod;
    if (list->isOpen())
        list->fullRefresh();
    else
        list->open();
}

void prepare(ReportEngine &engine, int templateNumber)
{
    // Re-reading first lets a print include entries added since the list was last shown.
    reread();
    DataSet *settings = Frm_DataModule->Tbl_Tanimlar;
    if (!settings->isOpen())
        settings->open();
    engine.bind(QStringLiteral("Fr_FU"), Frm_DataModule->Tbl_Barkod);
    engine.bind(QStringLiteral("Fr_FT"), settings);
    engine.load(ReportPaths::labelFile(templateNumber));
}

} // namespace LabelPrintList
