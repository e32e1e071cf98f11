/*
 * Checks the stok_parca table against a fresh rebuild of it. The current rows are read, the table
 * is emptied and refilled by running stok_parca_yaz for every stok row, and the new rows are read.
 * The transaction is then rolled back, so the database is left as it was. The two sorted row lists
 * are compared in memory, and any differences are reported.
 */
#include "namepairs.h"

#include "query.h"
#include "transaction.h"

#include <algorithm>

namespace {

QStringList pairRows(Transaction &tr)
{
    Query q(&tr, QStringLiteral("select stok_id, parca, ad from stok_parca"));
    q.exec();
    QStringList out;
    while (q.next())
        out << QStringLiteral("%1 [%2] %3")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    // The sort lets namePairFaults look rows up with std::binary_search, which needs a sorted
    // range.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

QStringList namePairFaults(Database *db)
{
    Transaction tr(db);
    const QStringList kept = pairRows(tr);
    Query(&tr, QStringLiteral("delete from stok_parca")).exec();
    Query(&tr, QStringLiteral("execute block as declare v_id integer; "
                              "declare v_ad varchar(250); begin "
                              "for select id, stok_adi from stok into v_id, v_ad do "
                              "execute procedure stok_parca_yaz (v_id, v_ad); end"))
        .exec();
    const QStringList fresh = pairRows(tr);
    // Both lists are already in memory, so the rollback can come before the comparison and undoes
    // the delete and the rewrite.
    tr.rollback();
    QStringList faults;
    for (const QString &row : fresh) {
        if (!std::binary_search(kept.begin(), kept.end(), row))
            faults << QStringLiteral("+ ") + row;
    }
    for (const QString &row : kept) {
        if (!std::binary_search(fresh.begin(), fresh.end(), row))
            faults << QStringLiteral("- ") + row;
    }
    // The size check catches duplicates that the lookups miss. For example, kept {"A","A"} against
    // fresh {"A"} finds every row on both sides but still differs by one.
    if (kept.size() != fresh.size())
        faults << QStringLiteral("%1 pairs, %2 expected").arg(kept.size()).arg(fresh.size());
    // The result is capped at eight entries, so the count line can be cut off when there are many
    // row differences; a shorter list comes back whole.
    return faults.mid(0, 8);
}
