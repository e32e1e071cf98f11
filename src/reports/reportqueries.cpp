/*
 * Builds the SQL text of the sales and end-of-day reports and binds their values on a DataSet.
 * Windows only choose a statement and a range. The sales statements share one range condition and
 * an optional cashier condition. prepareSales binds both the day bounds and the exact time bounds,
 * and binds the cashier only when one is given, so a statement built with byCashier needs a range
 * with a non-empty cashier. headerModel turns the same range into the one-row header data set.
 */
#include "reportqueries.h"

#include "dataset.h"

#include <QStandardItemModel>

namespace ReportQueries {

namespace {

// The day condition narrows the rows through the index on TARIH; the exact
// range is the day plus the time of day.
const char *const RangeCondition =
    " where stok_hareket.tarih between :gun1 and :gun2"
    " and stok_hareket.tarih + stok_hareket.saat between :p1 and :p2";
// The cashier is matched exactly by full name.
const char *const CashierCondition = " and stok_hareket.kullanici = :kullanici";

// Cost of one movement at today's purchase price, rounded like every amount
// booked, so that the rows and their totals add up as printed.
QString costSum(int moneyDecimals)
{
    // Decimals are clamped to 0..6 before going into the text, so only a small integer reaches the
    // SQL; 2 gives round(miktar * alis_fiyat, 2).
    const int d = qBound(0, moneyDecimals, 6);
    return QStringLiteral("coalesce(sum(round(stok_hareket.miktar * stok.alis_fiyat, %1)), 0)"
                          " as maliyet, ")
        .arg(d);
}

QString cashierCondition(bool byCashier)
{
    // With no cashier, the condition is empty and every cashier's rows are included.
    return byCashier ? QLatin1String(CashierCondition) : QString();
}

} // namespace

QString detailedSql(bool byCashier)
{
    // The left join keeps movements whose product no longer exists, with null product columns, and
    // there is no islem_yeri filter here.
    return QStringLiteral("select stok_hareket.*,"
                          " stok_hareket.cikis_tutar as ciro,"
                          " stok_hareket.giris_tutar as iade,"
                          " stok.barkod, stok.stok_adi"
                          " from stok_hareket"
                          " left join stok on stok_hareket.stok_id = stok.id")
        + QLatin1String(RangeCondition) + cashierCondition(byCashier)
        + QStringLiteral(" order by stok_hareket.tarih, stok_hareket.id");
}

QString dailySql(bool byCashier, int moneyDecimals)
{
    // Unlike the detailed list, only rows with islem_yeri 2 are summed, grouped by day.
    return QStringLiteral("select stok_hareket.tarih, ") + costSum(moneyDecimals)
        + QStringLiteral("coalesce(sum(stok_hareket.cikis_tutar), 0) as ciro,"
                         " coalesce(sum(stok_hareket.giris_tutar), 0) as iade"
                         " from stok_hareket"
                         " left join stok on stok_hareket.stok_id = stok.id")
        + QLatin1String(RangeCondition) + QStringLiteral(" and stok_hareket.islem_yeri = 2")
        + cashierCondition(byCashier)
        + QStringLiteral(" group by stok_hareket.tarih order by stok_hareket.tarih");
}

QString categorySql(bool byCashier, int moneyDecimals)
{
    // "group by 1" groups by the coalesced category, so products without a category and deleted
    // products fall into one group with an empty name.
    return QStringLiteral("select coalesce(kategori.kategori, '') as kategori, ")
        + costSum(moneyDecimals)
        + QStringLiteral("coalesce(sum(stok_hareket.cikis_tutar), 0) as ciro,"
                         " coalesce(sum(stok_hareket.giris_tutar), 0) as iade,"
                         " coalesce(sum(stok_hareket.giris), 0) as giris,"
                         " coalesce(sum(stok_hareket.cikis), 0) as cikis"
                         " from stok_hareket"
                         " left join stok on stok_hareket.stok_id = stok.id"
                         " left join kategori on stok.kategori_id = kategori.id")
        + QLatin1String(RangeCondition) + QStringLiteral(" and stok_hareket.islem_yeri = 2")
        + cashierCondition(byCashier)
        + QStringLiteral(" group by 1 order by 1");
}

void prepareSales(DataSet &data, const QString &sql, const SalesRange &range)
{
    // The data set is closed before its statement changes, so the new statement and parameters
    // apply on the next open.
    data.close();
    data.setSelectSql(sql);
    // Day-only bounds come from the same range: 13.12 08:00 to 13.12 14:05 binds gun1 and gun2 to
    // 13.12, and p1 and p2 then cut by tarih plus saat.
    data.setParam(QStringLiteral("gun1"), range.start.date());
    data.setParam(QStringLiteral("gun2"), range.end.date());
    data.setParam(QStringLiteral("p1"), range.start);
    data.setParam(QStringLiteral("p2"), range.end);
    if (!range.cashier.isEmpty())
        data.setParam(QStringLiteral("kullanici"), range.cashier);
}

QString endOfDayByCashierSql(bool dated)
{
    // Summed per cashier and day, with no cashier filter, so every cashier appears.
    return QStringLiteral("select tarih, kullanici, sum(giris_tutar) as giris_tutar,"
                          " sum(cikis_tutar) as cikis_tutar"
                          " from stok_hareket where islem_yeri = 2")
        + (dated ? QStringLiteral(" and tarih between :ilk_trh and :son_trh") : QString())
        + QStringLiteral(" group by kullanici, tarih order by kullanici, tarih");
}

QString endOfDayDailySql(bool dated)
{
    return QStringLiteral("select tarih, sum(giris_tutar) as giris_tutar,"
                          " sum(cikis_tutar) as cikis_tutar"
                          " from stok_hareket where islem_yeri = 2")
        + (dated ? QStringLiteral(" and tarih between :ilk_trh and :son_trh") : QString())
        + QStringLiteral(" group by tarih order by tarih");
}

void prepareEndOfDay(DataSet &data, bool byCashier, const QDate &first, const QDate &last)
{
    // Both days must be valid for the date condition; if either is invalid, the whole condition is
    // dropped, not just one end.
    const bool dated = first.isValid() && last.isValid();
    data.close();
    data.setSelectSql(byCashier ? endOfDayByCashierSql(dated) : endOfDayDailySql(dated));
    if (dated) {
        data.setParam(QStringLiteral("ilk_trh"), first);
        data.setParam(QStringLiteral("son_trh"), last);
    }
}

QString rangeText(const SalesRange &range)
{
    // Both ends use this format, e.g. "13.12.2026 00:00 - 13.12.2026 14:05".
    const QString format = QStringLiteral("dd.MM.yyyy HH:mm");
    return range.start.toString(format) + QStringLiteral(" - ") + range.end.toString(format);
}

QString cashierText(const SalesRange &range)
{
    return range.cashier.isEmpty() ? QStringLiteral("Tümü") : range.cashier;
}

QStandardItemModel *headerModel(const SalesRange &range, QObject *parent)
{
    // The caller's parent owns the returned model.
    auto *model = new QStandardItemModel(1, 2, parent);
    model->setHorizontalHeaderLabels({QStringLiteral("ARALIK"), QStringLiteral("KASIYER")});
    model->setItem(0, 0, new QStandardItem(rangeText(range)));
    model->setItem(0, 1, new QStandardItem(cashierText(range)));
    return model;
}

} // namespace ReportQueries
