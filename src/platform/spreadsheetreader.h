#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The cells of one worksheet, kept by row and column (both from 0 here).
class SheetCells
{
public:
    void clear();
    // An invalid value or an empty text leaves the cell empty.
    void set(int row, int column, const QVariant &value);
    QVariant at(int row, int column) const;
    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return m_columns; }

private:
    QList<QList<QVariant>> m_rows;
    int m_columns = 0;
};

// Reads the first worksheet of a workbook: .xls (FreeXL), .xlsx and .ods
// (liborcus) and .csv (";" or "," separated, UTF-8 or Windows-1254).
// Cells come as their values: an invalid QVariant for an empty cell, double
// for a number, QString for text, bool, and QDate / QTime / QDateTime where
// the file says a cell is a date or time. Formula cells give their last
// computed result. Rows and columns count from 1, as spreadsheet programs
// show them.
class SpreadsheetReader
{
public:
    enum class Format { Unknown, Xls, Xlsx, Ods, Csv };

    // Reads the whole first worksheet; false with a Turkish message in *error.
    bool read(const QString &path, QString *error = nullptr);

    Format format() const { return m_format; }
    QString path() const { return m_path; }
    // The last row and column that hold a cell (0 for an empty sheet).
    int rowCount() const { return m_cells.rowCount(); }
    int columnCount() const { return m_cells.columnCount(); }
    QVariant cell(int row, int column) const;

    // What a file holds, from its first bytes, else from its suffix.
    static Format formatOf(const QString &path);
    // The open dialog's filters.
    static QStringList fileFilters();

private:
    SheetCells m_cells;
    Format m_format = Format::Unknown;
    QString m_path;
};

// The readers behind SpreadsheetReader, one per library. The .xls, .xlsx and
// .ods readers work in a child process (sheetchild.h), so that a library
// stopped by a damaged file does not stop the program.
namespace spreadsheet {
bool readXls(const QString &path, SheetCells &cells, QString *error);
bool readOrcus(const QString &path, bool ods, SheetCells &cells, QString *error);
// The same in this process, where the fuzz targets must see the libraries work.
bool readXlsHere(const QString &path, SheetCells &cells, QString *error);
bool readOrcusHere(const QString &path, bool ods, SheetCells &cells, QString *error);
bool readCsv(const QString &path, SheetCells &cells, QString *error);
// Splits CSV text into cells: the separator is ";" when the first line holds
// one (Turkish exports, where "," is the decimal comma), else "," or a tab.
void parseCsv(const QString &text, SheetCells &cells);
} // namespace spreadsheet
