/*
 * Turns a worksheet range into new STOK rows in two stages: collect checks the column settings and
 * converts every mapped cell of every row in range, giving up at the first cell that fails, and
 * write then inserts the collected rows in a given transaction. convert yields trimmed text within
 * the field's length that cp1254 can encode, a finite non-negative number within range, or null
 * for an empty cell. write counts barcodes that repeat one already in STOK or earlier in the
 * import, commits retaining on success and rolls back on cancel or error.
 */
#include "stockimport.h"

#include "cp1254.h"
#include "formats.h"
#include "query.h"
#include "spreadsheetreader.h"
#include "transaction.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QTime>
#include <cmath>

namespace {

// What a NUMERIC(18,6) column holds with room to spare.
constexpr double kLargestPrice = 1e12;

// Invalid, null, or text of only whitespace counts as empty; a numeric 0 does not.
bool isEmptyCell(const QVariant &cell)
{
    return !cell.isValid() || cell.isNull()
        || (cell.typeId() == QMetaType::QString && cell.toString().trimmed().isEmpty());
}

// How a cell shows in a message or goes into a text column.
QString cellText(const QVariant &cell)
{
    switch (cell.typeId()) {
    case QMetaType::Double: {
        const double v = cell.toDouble();
        // Whole doubles below 1e15 in magnitude print without a fraction, e.g. 8690000000017 stays
        // a full barcode; others use 15 significant digits and a decimal comma, e.g. 12.5 gives
        // "12,5".
        if (std::floor(v) == v && std::fabs(v) < 1e15)
            return QString::number(qint64(v));
        return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case QMetaType::Bool:
        return cell.toBool() ? QStringLiteral("DOĞRU") : QStringLiteral("YANLIŞ");
    case QMetaType::QDate:
        return formatDate(cell.toDate());
    case QMetaType::QTime:
        return formatTime(cell.toTime());
    case QMetaType::QDateTime:
        return formatDateTime(cell.toDateTime());
    default:
        return cell.toString().trimmed();
    }
}

// STOK_ADI allows 250 characters, every other text field 50.
int maxLength(StockImport::Field field)
{
    return field == StockImport::StokAdi ? 250 : 50;
}

} // namespace

QString StockImport::fieldLabel(Field field)
{
    // Both arrays are indexed by Field, so their order must follow the enum.
    static const char *const labels[FieldCount] = {
        "Barkod Kolon No", "Ürün Adı Kolon No", "Birim Kolon No",
        "Kdv Kolon No", "Alış Fiyatı Kolon No", "Satış Fiyatı Kolon No"};
    return QString::fromUtf8(labels[field]);
}

QString StockImport::columnName(Field field)
{
    static const char *const names[FieldCount] = {"BARKOD", "STOK_ADI", "BIRIM",
                                                  "KDV", "ALIS_FIYAT", "SATIS_FIYAT"};
    return QString::fromLatin1(names[field]);
}

bool StockImport::isNumeric(Field field)
{
    return field == Kdv || field == AlisFiyat || field == SatisFiyat;
}

QString StockImport::checkSettings(const Settings &settings)
{
    // Each field's column must be -1 or at least 1; the first field with 0 or a value below -1
    // gives the message.
    for (int f = 0; f < FieldCount; ++f) {
        const int column = settings.columns.at(f);
        if (column == 0 || column < -1) {
            return QStringLiteral("%1 %2 olamaz: kolon numaraları 1'den başlar. "
                                  "Aktarılmayacak kolonlar için -1 giriniz.")
                .arg(fieldLabel(Field(f)))
                .arg(column);
        }
    }
    return {};
}

QVariant StockImport::convert(Field field, const QVariant &cell, QString *error)
{
    // Cleared first because a null result also means an empty cell; callers tell failure by a
    // non-empty *error.
    error->clear();
    if (isEmptyCell(cell))
        return {};
    const QString text = cellText(cell);
    if (!isNumeric(field)) {
        // E.g. a 60-character unit fails with its first 20 characters plus "..." quoted.
        if (text.size() > maxLength(field)) {
            *error = QStringLiteral("'%1' %2 karakterden uzun.")
                         .arg(text.left(20) + QStringLiteral("..."))
                         .arg(maxLength(field));
            return {};
        }
        bool encodable = true;
        // Only the encodability flag is used; the encoded bytes are discarded.
        Cp1254::encode(text, &encodable);
        if (!encodable) {
            *error = QStringLiteral("'%1' Türkçe karakter kümesinde olmayan harfler içeriyor.")
                         .arg(text);
            return {};
        }
        return text;
    }
    // Only Double and string cells can yield a number; a Bool, date or time cell leaves number
    // empty and fails as not a number.
    std::optional<double> number;
    if (cell.typeId() == QMetaType::Double)
        number = cell.toDouble();
    else if (cell.typeId() == QMetaType::QString)
        number = NumberFormat::parse(text);
    if (!number || !std::isfinite(*number)) {
        *error = QStringLiteral("'%1' sayı değil.").arg(text);
        return {};
    }
    const double v = *number;
    // KDV must lie in 0..100 inclusive, e.g. 18 passes and 118 fails; the negative check below
    // then only catches prices.
    if (field == Kdv && (v < 0 || v > 100)) {
        *error = QStringLiteral("KDV oranı '%1' 0 ile 100 arasında olmalı.").arg(text);
        return {};
    }
    if (v < 0) {
        *error = QStringLiteral("'%1' eksi bir fiyat olamaz.").arg(text);
        return {};
    }
    // Prices must stay below 1e12, e.g. 999999999999.5 passes and 1e12 fails.
    if (v >= kLargestPrice) {
        *error = QStringLiteral("'%1' çok büyük bir fiyat.").arg(text);
        return {};
    }
    return v;
}

bool StockImport::collect(const SpreadsheetReader &sheet, const Settings &settings,
                          QList<Row> *rows, QString *error)
{
    // Cleared first so *rows is empty after every failure.
    rows->clear();
    const QString bad = checkSettings(settings);
    if (!bad.isEmpty()) {
        *error = bad;
        return false;
    }
    // Rows past the sheet's last one are empty, and so skipped.
    const int last = qMin(settings.lastRow, sheet.rowCount());
    // A firstRow below 1 starts at 1; when firstRow exceeds last, e.g. 5 and 3, no row is read and
    // collect succeeds with an empty list.
    for (int r = qMax(1, settings.firstRow); r <= last; ++r) {
        Row row;
        row.sheetRow = r;
        bool any = false;
        for (int f = 0; f < FieldCount; ++f) {
            const int column = settings.columns.at(f);
            // Fields set to -1 keep a null value in the row.
            if (column < 1)
                continue;
            QString why;
            row.values[f] = convert(Field(f), sheet.cell(r, column), &why);
            if (!why.isEmpty()) {
                rows->clear();
                *error = QStringLiteral("Satır %1, Kolon %2: %3").arg(r).arg(column).arg(why);
                return false;
            }
            any = any || row.values.at(f).isValid();
        }
        if (any)
            rows->append(row);
    }
    return true;
}

QString StockImport::insertSql()
{
    // ID comes from the generator GEN_STOK_ID; every other value is a named parameter that write
    // binds per row.
    return QStringLiteral("insert into STOK (ID, BARKOD, STOK_ADI, BIRIM, KDV, ALIS_FIYAT, "
                          "SATIS_FIYAT, KATEGORI_ID) values (gen_id(GEN_STOK_ID, 1), "
                          ":BARKOD, :STOK_ADI, :BIRIM, :KDV, :ALIS_FIYAT, :SATIS_FIYAT, "
                          ":KATEGORI_ID)");
}

StockImport::Result StockImport::write(Transaction *tr, const QList<Row> &rows,
                                       const QVariant &category,
                                       const std::function<bool(int, int)> &progress)
{
    Result result;
    const int total = int(rows.size());
    try {
        // Barcodes STOK holds now, to count the imported products that repeat one.
        QSet<QString> barcodes;
        {
            Query existing(tr, QStringLiteral("select distinct BARKOD from STOK "
                                              "where BARKOD is not null"));
            existing.exec();
            while (existing.next())
                barcodes.insert(existing.value(0).toString());
        }
        Query insert(tr, insertSql());
        // Prepared once and re-executed for each row with new parameters.
        insert.prepare();
        for (int i = 0; i < total; ++i) {
            // Asked before each row, so cancelling at row i discards the i rows already inserted
            // and resets the counts; the final progress(total, total) after the last row has its
            // answer ignored.
            if (progress && !progress(i, total)) {
                tr->rollbackRetaining();
                result = Result{};
                result.cancelled = true;
                return result;
            }
            const Row &row = rows.at(i);
            for (int f = 0; f < FieldCount; ++f)
                insert.setParam(columnName(Field(f)), row.values.at(f));
            insert.setParam(QStringLiteral("KATEGORI_ID"), category);
            insert.exec();
            ++result.created;
            // A null barcode converts to empty and is not counted; a new barcode joins the set so
            // a later repeat counts, e.g. rows A, A, B with A absent from STOK give created 3 and
            // existingBarcodes 1.
            const QString barcode = row.values.at(Barkod).toString();
            if (!barcode.isEmpty()) {
                if (barcodes.contains(barcode))
                    ++result.existingBarcodes;
                else
                    barcodes.insert(barcode);
            }
        }
        if (progress)
            progress(total, total);
        tr->commitRetaining();
    } catch (...) {
        // Any failure, database or otherwise, undoes the partial insert before the exception goes
        // on to the caller.
        tr->rollbackRetaining();
        throw;
    }
    return result;
}

QString StockImport::completionText(const Result &result)
{
    return QStringLiteral("Aktarım İşlemi Tamamlandı.\nOluşturulan ürün: %1\n"
                          "Barkodu stokta zaten olan: %2")
        .arg(result.created)
        .arg(result.existingBarcodes);
}
