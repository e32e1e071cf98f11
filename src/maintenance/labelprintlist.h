#pragma once

#include <QList>
#include <QVariant>

class QWidget;
class ReportEngine;

// The label print list (BARKOD, read through the data module's Tbl_Barkod in
// Tr_Edit1): entries added for products, removed, and printed through a
// numbered label template. Every change is committed (retaining) and the list
// re-read.
namespace LabelPrintList {

// One entry per product ID, in the order given, each with one copy and empty
// free fields; the same product may be added more than once.
void add(const QList<QVariant> &productIds);
// Removes one entry by its ID.
void remove(const QVariant &entryId);
// Removes every entry, those of deleted products too.
void removeAll();
// Opens the list, or re-reads it keeping the current row.
void reread();
// Re-reads the list and gives it ("Fr_FU") and the settings ("Fr_FT") to the
// engine, then loads label template number (a missing file is no error).
void prepare(ReportEngine &engine, int templateNumber);

} // namespace LabelPrintList
