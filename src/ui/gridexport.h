#pragma once

#include "gridcolumn.h"

#include <QList>
#include <QString>
#include <QVariant>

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
    // Writes table as a workbook with one worksheet: a bold caption row, numbers
    // as numbers with the grid's decimals, dates and times as such. On failure
    // returns false and sets *error to a Turkish message.
    static bool writeWorkbook(const GridTable &table, const QString &path, QString *error);
    // The save dialog of the list screens; an empty text when cancelled.
    static QString askFileName(QWidget *parent,
                               const QString &filter = QStringLiteral(
                                   "Microsoft Excel Belgesi (*.xls)"),
                               const QString &defaultSuffix = QStringLiteral("xls"));
    // Spreadsheet number format for a column, e.g. "#,##0.00".
    static QString numberFormatFor(const GridColumn &column);
};
