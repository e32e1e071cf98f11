/*
 * Writes a GridTable to an .xlsx file with libxlsxwriter and offers the save dialog. writeWorkbook
 * creates the formats, the caption row and the column widths, then writes each row after asking
 * progress. Numeric, date and time cells go out as typed cells and everything else as display
 * text. It closes the workbook and only then puts the result at the target path by renaming the
 * partial file. numberFormatFor gives each numeric column its format, and toLxw converts Qt dates
 * and times to the library's struct.
 */
#include "gridexport.h"

#include "formats.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTime>
#include <xlsxwriter.h>

namespace {

lxw_datetime toLxw(const QDate &d, const QTime &t)
{
    // Zero-initialized, so a date-only value keeps time fields 0 and a time-only value keeps date
    // fields 0.
    lxw_datetime dt{};
    if (d.isValid()) {
        dt.year = d.year();
        dt.month = d.month();
        dt.day = d.day();
    }
    if (t.isValid()) {
        dt.hour = t.hour();
        dt.min = t.minute();
        dt.sec = t.second();
    }
    return dt;
}

} // namespace

QString GridExport::numberFormatFor(const GridColumn &column)
{
    int decimals = 0;
    // Money and quantity take the shared format's decimals, so 2 decimals give "#,##0.00"; Number
    // gets "General" since its decimals vary; Integer falls through to "#,##0".
    if (NumberFormat *f = column.numberFormat())
        decimals = f->decimals();
    else if (column.kind == ColumnKind::Number)
        return QStringLiteral("General");
    QString fmt = QStringLiteral("#,##0");
    if (decimals > 0)
        fmt += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return fmt;
}

bool GridExport::writeWorkbook(const GridTable &table, const QString &path, QString *error,
                               const Progress &progress)
{
    // Written beside the target and moved over it at the end, so a failed or
    // stopped export leaves an existing file untouched.
    const QFileInfo target(path);
    // A missing folder fails before anything is created, with the same message as a workbook that
    // cannot be opened.
    if (!target.absoluteDir().exists()) {
        if (error)
            *error = QStringLiteral("Dosya oluşturulamadı: %1").arg(path);
        return false;
    }
    // For /x/rapor.xlsx the partial file is /x/.rapor.xlsx.yaziliyor, in the same folder as the
    // target.
    const QString partial = target.absoluteDir().filePath(
        QStringLiteral(".%1.yaziliyor").arg(target.fileName()));
    // encodeName gives the local 8-bit file name that the C library takes.
    const QByteArray file = QFile::encodeName(partial);
    lxw_workbook *book = workbook_new(file.constData());
    if (!book) {
        if (error)
            *error = QStringLiteral("Dosya oluşturulamadı: %1").arg(path);
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *dateFmt = workbook_add_format(book);
    format_set_num_format(dateFmt, "dd.mm.yyyy");
    lxw_format *timeFmt = workbook_add_format(book);
    format_set_num_format(timeFmt, "hh:mm:ss");

    // Indexed by column, with null for non-numeric columns, so each cell write can look up its
    // format by column.
    QList<lxw_format *> numberFormats;
    for (int c = 0; c < table.columns.size(); ++c) {
        const GridColumn &col = table.columns.at(c);
        lxw_format *f = nullptr;
        if (col.isNumeric()) {
            f = workbook_add_format(book);
            format_set_num_format(f, numberFormatFor(col).toUtf8().constData());
        }
        numberFormats.append(f);
        // Row 0 holds the bold captions, so data row r goes to sheet row r + 1.
        worksheet_write_string(sheet, 0, lxw_col_t(c), col.headerText().toUtf8().constData(),
                               bold);
        // Roughly seven pixels to a character of the default font.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qMax(8, col.width / 7), nullptr);
    }
    const int total = int(table.rows.size());
    bool stopped = false;
    for (int r = 0; r < total; ++r) {
        // progress is asked before each row with the rows written so far; false stops before that
        // row is written.
        if (progress && !progress(r, total)) {
            stopped = true;
            break;
        }
        const QList<QVariant> &row = table.rows.at(r);
        const lxw_row_t sheetRow = lxw_row_t(r + 1);
        // Cells beyond the declared columns are dropped, and a short row leaves its last cells
        // empty.
        for (int c = 0; c < row.size() && c < table.columns.size(); ++c) {
            const QVariant &v = row.at(c);
            // Null values leave the sheet cell empty.
            if (isNullValue(v))
                continue;
            const GridColumn &col = table.columns.at(c);
            const lxw_col_t sheetCol = lxw_col_t(c);
            bool ok = false;
            if (col.isNumeric()) {
                const double d = v.toDouble(&ok);
                if (ok) {
                    worksheet_write_number(sheet, sheetRow, sheetCol, d, numberFormats.at(c));
                    continue;
                }
            } else if (col.valueLabels.isEmpty() && col.kind == ColumnKind::Date
                       && v.toDate().isValid()) {
                lxw_datetime dt = toLxw(v.toDate(), QTime());
                worksheet_write_datetime(sheet, sheetRow, sheetCol, &dt, dateFmt);
                continue;
            } else if (col.valueLabels.isEmpty() && col.kind == ColumnKind::Time
                       && v.toTime().isValid()) {
                lxw_datetime dt = toLxw(QDate(), v.toTime());
                worksheet_write_datetime(sheet, sheetRow, sheetCol, &dt, timeFmt);
                continue;
            }
            worksheet_write_string(sheet, sheetRow, sheetCol,
                                   col.displayText(v).trimmed().toUtf8().constData(), nullptr);
        }
    }
    // The workbook is closed in every case, also when stopped; its result matters only when the
    // export ran to the end.
    const lxw_error result = workbook_close(book);
    if (stopped) {
        QFile::remove(partial);
        if (error)
            *error = cancelledText();
        return false;
    }
    if (result != LXW_NO_ERROR) {
        QFile::remove(partial);
        if (error) {
            *error = QStringLiteral("Dosya kaydedilemedi: %1\n%2")
                         .arg(path, QString::fromUtf8(lxw_strerror(result)));
        }
        return false;
    }
    // A last call reports completion; its return value is not used.
    if (progress)
        progress(total, total);
    // QFile::rename does not overwrite, so an existing target is removed first; when removing or
    // renaming fails, the partial file is deleted.
    if ((QFile::exists(path) && !QFile::remove(path)) || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        if (error)
            *error = QStringLiteral("Dosya kaydedilemedi: %1").arg(path);
        return false;
    }
    return true;
}

QString GridExport::askFileName(QWidget *parent, const QString &filter,
                                const QString &defaultSuffix)
{
    QFileDialog dialog(parent, QStringLiteral("Kaydet"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix);
    // Qt's own dialog is used instead of the platform's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Cancelling or choosing no file gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
