#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

class DataSet;
class QStandardItemModel;
class QObject;

// The statements of the sales reports and the end-of-day summary, apart from
// any window. Dates and the cashier are always bound as parameters.
namespace ReportQueries {

// A date-and-time range, both ends included, and a cashier's full name
// (empty: every cashier).
struct SalesRange
{
    QDateTime start;
    QDateTime end;
    QString cashier;
};

// Every movement of the range, of any kind, with "CIRO" (outgoing amount),
// "IADE" (incoming amount) and the product's "BARKOD" and "STOK_ADI" (empty
// for a deleted product); by day, then movement number.
QString detailedSql(bool byCashier);
// Till movements per day: "TARIH", "MALIYET", "CIRO", "IADE".
QString dailySql(bool byCashier, int moneyDecimals);
// Till movements per category (one group with an empty name for products
// without a category and deleted products): "KATEGORI", "MALIYET", "CIRO",
// "IADE", "GIRIS", "CIKIS".
QString categorySql(bool byCashier, int moneyDecimals);

// Sets the statement for the range on data and binds its parameters.
void prepareSales(DataSet &data, const QString &sql, const SalesRange &range);

// End of day: till takings per cashier and day ("TARIH", "KULLANICI",
// "GIRIS_TUTAR", "CIKIS_TUTAR") and per day ("TARIH", "GIRIS_TUTAR",
// "CIKIS_TUTAR"), both end days included; undated: every day.
QString endOfDayByCashierSql(bool dated);
QString endOfDayDailySql(bool dated);
// Sets an end-of-day statement on data; an invalid first or last day drops
// the date condition.
void prepareEndOfDay(DataSet &data, bool byCashier, const QDate &first, const QDate &last);

// The header every report prints: "ARALIK" ("13.12.2026 00:00 - 13.12.2026
// 14:05") and "KASIYER" (the cashier, or "Tümü").
QString rangeText(const SalesRange &range);
QString cashierText(const SalesRange &range);
// A one-row model with those two columns, for the report data set "P1".
QStandardItemModel *headerModel(const SalesRange &range, QObject *parent);

} // namespace ReportQueries
