/*
 * Keeps worksheet cells in a list of rows that may differ in length, and reads a workbook into it
 * by choosing a reader from the file's format. SpreadsheetReader::read resets its state, checks
 * the path, lets formatOf pick one of the spreadsheet:: readers, and keeps the format only on
 * success. cell() then serves 1-based lookups over the 0-based SheetCells.
 */
#include "spreadsheetreader.h"

#include <QFile>
#include <QFileInfo>

void SheetCells::clear()
{
    m_rows.clear();
    m_columns = 0;
}

void SheetCells::set(int row, int column, const QVariant &value)
{
    // Negative positions are ignored without any change.
    if (row < 0 || column < 0)
        return;
    const bool empty = !value.isValid()
        || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
    // An empty value only blanks a cell that already exists; it never grows the rows, and
    // columnCount is not lowered.
    if (empty) {
        if (row < m_rows.size() && column < m_rows.at(row).size())
            m_rows[row][column] = QVariant();
        return;
    }
    // Each row grows only to its own last set column, while m_columns tracks the widest. For
    // example, set(2, 3, x) on an empty sheet gives 3 rows, row 2 holding 4 cells, and a
    // columnCount of 4.
    if (row >= m_rows.size())
        m_rows.resize(row + 1);
    QList<QVariant> &cells = m_rows[row];
    if (column >= cells.size())
        cells.resize(column + 1);
    cells[column] = value;
    m_columns = qMax(m_columns, column + 1);
}

QVariant SheetCells::at(int row, int column) const
{
    // A position past the stored rows or past that row's own length gives an invalid QVariant, the
    // same as an empty cell.
    if (row < 0 || column < 0 || row >= m_rows.size() || column >= m_rows.at(row).size())
        return {};
    return m_rows.at(row).at(column);
}

QVariant SpreadsheetReader::cell(int row, int column) const
{
    // Converts 1-based to 0-based: cell(1, 1) reads at(0, 0), and row or column 0 gives an empty
    // value.
    return m_cells.at(row - 1, column - 1);
}

SpreadsheetReader::Format SpreadsheetReader::formatOf(const QString &path)
{
    QFile f(path);
    QByteArray head;
    // A file that cannot be opened leaves head empty, so only the suffix decides.
    if (f.open(QIODevice::ReadOnly))
        head = f.read(8);
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The content signatures win over the suffix, so a file with these leading bytes reads as Xls
    // even when named .csv.
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return Format::Xls;
    // Zip content counts as Ods only with an .ods suffix; any other zip, whatever its suffix, goes
    // to Xlsx.
    if (head.startsWith("PK\x03\x04"))
        return suffix == QLatin1String("ods") ? Format::Ods : Format::Xlsx;
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
        return Format::Csv;
    if (suffix == QLatin1String("xls"))
        return Format::Xls;
    if (suffix == QLatin1String("xlsx"))
        return Format::Xlsx;
    if (suffix == QLatin1String("ods"))
        return Format::Ods;
    return Format::Unknown;
}

QStringList SpreadsheetReader::fileFilters()
{
    return {QStringLiteral("Çalışma Kitapları (*.xls *.xlsx *.ods *.csv)"),
            QStringLiteral("Excel 97-2003 (*.xls)"), QStringLiteral("Excel (*.xlsx)"),
            QStringLiteral("OpenDocument (*.ods)"), QStringLiteral("CSV (*.csv)")};
}

bool SpreadsheetReader::read(const QString &path, QString *error)
{
    // State is reset first. After a failed read the reader holds no cells and Format::Unknown, but
    // path() still returns the attempted path.
    m_cells.clear();
    m_path = path;
    m_format = Format::Unknown;
    QString why;
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("Dosya bulunamadı: %1").arg(path);
        return false;
    }
    const Format format = formatOf(path);
    bool ok = false;
    switch (format) {
    case Format::Xls:
        ok = spreadsheet::readXls(path, m_cells, &why);
        break;
    case Format::Xlsx:
    case Format::Ods:
        ok = spreadsheet::readOrcus(path, format == Format::Ods, m_cells, &why);
        break;
    case Format::Csv:
        ok = spreadsheet::readCsv(path, m_cells, &why);
        break;
    case Format::Unknown:
        // Unknown leaves ok false, so this message goes through the shared failure path below.
        why = QStringLiteral("Bu dosya türü okunamıyor (.xls, .xlsx, .ods ya da .csv olmalı).");
        break;
    }
    if (!ok) {
        // Cells that a reader set before it failed are dropped here.
        m_cells.clear();
        if (error)
            *error = QStringLiteral("Dosya okunamadı: %1\n%2")
                         .arg(QFileInfo(path).fileName(), why);
        return false;
    }
    m_format = format;
    return true;
}
