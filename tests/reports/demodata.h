#pragma once

#include <QStandardItemModel>
#include <QString>
#include <memory>

class ReportEngine;

// Realistic shop data for the report tests: models shaped like the data
// sets the program binds (header texts are the column names).
namespace DemoData {

// Two companies; the model's "currentRow" property points at the second,
// the one logged in to.
std::unique_ptr<QStandardItemModel> companies();
// Basket lines joined with their products (receipt number 000123).
std::unique_ptr<QStandardItemModel> basket();
// Label print list rows (BARKOD joined with STOK) with the given copies.
std::unique_ptr<QStandardItemModel> labelList(const QList<int> &copies = {2, 1, 3, 1, 1});
std::unique_ptr<QStandardItemModel> settings();
// Detailed sales report rows (movements with CIRO, IADE, BARKOD, STOK_ADI).
std::unique_ptr<QStandardItemModel> movements();
// Daily (Rp1) and per-category (Rp2) report rows.
std::unique_ptr<QStandardItemModel> daily();
std::unique_ptr<QStandardItemModel> perCategory();

// Owns one of each and binds them under every name the templates use.
struct Set
{
    std::unique_ptr<QStandardItemModel> firma, sepet, etiket, tanim, hareket, gunluk, kategori;
    Set();
    void bindAll(ReportEngine &engine, bool dailyReport = true);
};

// Money with 2 decimals, quantities with 3, as a shop would set them.
void applyFormats();
// Text of a PDF file through pdftotext (empty when the tool is missing).
QString pdfText(const QString &pdfPath, int firstPage = 0, int lastPage = 0);
// "Pages: N" and "Page size: W x H pts" of pdfinfo.
int pdfPageCount(const QString &pdfPath);
QSizeF pdfPageSizeMm(const QString &pdfPath);

QString sourceDir(); // the project's source folder

} // namespace DemoData
