/*
 * Reads the first worksheet of an .xls workbook with FreeXL into SheetCells. readXlsHere opens the
 * file, selects sheet 0, asks for its dimensions and copies every cell through valueOf; FreeXL
 * codes become Turkish messages through freexlError. readXls runs the same reading in a child
 * process through readInChild, so only the copied cells come back to this process.
 */
#include "sheetchild.h"
#include "spreadsheetreader.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>
#include <freexl.h>

namespace spreadsheet {

namespace {

// Most structural codes share the "damaged or not a 97-2003 workbook" text, and any unlisted code
// is shown with its number.
QString freexlError(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("Dosya bulunamadı.");
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_BIFF_INVALID_BOF:
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
    case FREEXL_BIFF_UNSELECTED_SHEET:
    case FREEXL_ILLEGAL_CELL_ROW_COL:
        return QStringLiteral("Dosya bozuk ya da bir Excel 97-2003 çalışma kitabı değil.");
    case FREEXL_INVALID_CFBF_HEADER:
        return QStringLiteral("Dosya bir Excel 97-2003 çalışma kitabı değil.");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return QStringLiteral("Dosyanın karakter kümesi okunamıyor.");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("Bellek yetersiz.");
    default:
        return QStringLiteral("Excel 97-2003 dosyası okunamadı (hata %1).").arg(code);
    }
}

QVariant valueOf(const FreeXL_CellValue &v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        // Integers become double, so every number reaches callers as one type.
        return double(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return v.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(v.value.text_value);
    // FreeXL gives dates and times as text, which is parsed here; text that does not parse gives
    // an invalid QDate, QDateTime or QTime.
    case FREEXL_CELL_DATE:
        return QDate::fromString(QString::fromLatin1(v.value.text_value), Qt::ISODate);
    case FREEXL_CELL_DATETIME:
        return QDateTime::fromString(QString::fromLatin1(v.value.text_value),
                                     QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FREEXL_CELL_TIME:
        return QTime::fromString(QString::fromLatin1(v.value.text_value), Qt::ISODate);
    // Null cells and any other type give an invalid QVariant, which set() stores as an empty cell.
    default:
        return {};
    }
}

} // namespace

bool readXlsHere(const QString &path, SheetCells &cells, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    const void *handle = nullptr;
    int rc = freexl_open(name.constData(), &handle);
    if (rc != FREEXL_OK) {
        *error = freexlError(rc);
        // FreeXL may have left a handle even though opening failed, so it is closed here as well.
        if (handle)
            freexl_close(handle);
        return false;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    // Selecting index 0 makes the first worksheet the one that is read.
    rc = freexl_select_active_worksheet(handle, 0);
    if (rc == FREEXL_OK)
        rc = freexl_worksheet_dimensions(handle, &rows, &columns);
    // Both loops stop at the first failing call. Cells copied before it stay in cells; readInChild
    // and SpreadsheetReader::read clear them once false comes back.
    for (unsigned int r = 0; rc == FREEXL_OK && r < rows; ++r) {
        for (unsigned short c = 0; rc == FREEXL_OK && c < columns; ++c) {
            FreeXL_CellValue v;
            rc = freexl_get_cell_value(handle, r, c, &v);
            if (rc == FREEXL_OK)
                cells.set(int(r), int(c), valueOf(v));
        }
    }
    // The handle is closed on both paths before the result is reported.
    freexl_close(handle);
    if (rc != FREEXL_OK) {
        *error = freexlError(rc);
        return false;
    }
    return true;
}

// FreeXL reads past its own buffers on some damaged files: the workbook is
// read in a child process and only its cells come back, so such a file costs
// the child, never the program.
bool readXls(const QString &path, SheetCells &cells, QString *error)
{
    // Used when the child dies or its answer is cut, and matches freexlError's text for damaged
    // files.
    const QString damaged =
        QStringLiteral("Dosya bozuk ya da bir Excel 97-2003 çalışma kitabı değil.");
    // path is captured by reference; readInChild calls the lambda before it returns, so the
    // reference stays valid.
    return readInChild([&path](SheetCells &c, QString *e) { return readXlsHere(path, c, e); },
                       cells, error, damaged);
}

} // namespace spreadsheet
