#pragma once

#include "spreadsheetreader.h"

#include <QString>

#include <functional>

namespace spreadsheet {

// Reads a workbook's first worksheet into cells: false with a Turkish message.
using SheetRead = std::function<bool(SheetCells &cells, QString *error)>;

// Runs read in a child process and takes its cells back through a pipe, so
// a library that aborts or faults on a damaged file ends the child, never the
// program. A child that dies, or whose answer does not come back whole, gives
// damaged as the error and no cells. Where no child can be started, reads in
// this process.
bool readInChild(const SheetRead &read, SheetCells &cells, QString *error,
                 const QString &damaged);

} // namespace spreadsheet
