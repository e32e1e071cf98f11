#pragma once

#include "gridcolumn.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

// The contents of a grid as they go to a spreadsheet: the shown columns in
// their order, every row of the list (not only those on screen), with code
// columns already turned into their texts.
struct GridTable
{
    QList<GridColumn> columns;
    QList<QList<QVariant>> rows;
};

class GridExport
{
public:
    // Asked between rows with the rows written and the total; false stops.
    using Progress = std::function<bool(int done, int total)>;

    // Writes table as an .xlsx workbook with one worksheet: a bold caption
    // row, numbers as numbers with the grid's decimals, dates and times as
    // such. On failure or when progress stops it, returns false, sets *error
    // to a Turkish message and leaves a file already at path as it was.
    static bool writeWorkbook(const GridTable &table, const QString &path, QString *error,
                              const Progress &progress = {});
    // The save dialog of the list screens; an empty text when cancelled.
    static QString askFileName(QWidget *parent, const QString &filter = defaultFilter(),
                               const QString &defaultSuffix = QStringLiteral("xlsx"));
    static QString defaultFilter() { return QStringLiteral("Excel Çalışma Kitabı (*.xlsx)"); }
    // The text of a stopped export.
    static QString cancelledText() { return QStringLiteral("Aktarım iptal edildi."); }
    // Spreadsheet number format for a column, e.g. "#,##0.00".
    static QString numberFormatFor(const GridColumn &column);
};
