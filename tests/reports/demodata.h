#pragma once

#include <QStandardItemModel>
#include <QString>
#include <QTemporaryDir>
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

// Null when pdftotext and pdfinfo are there to read rendered files, else why
// a rendering test is skipped.
const char *missingPdfTools();
// The shop's formats and the shipped templates' folder, for rendering.
void prepareRendering();

// A temporary folder for the templates a test writes and the PDF files it
// renders from them.
class RenderFolder
{
public:
    bool isValid() const { return m_dir.isValid(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Writes text as UTF-8; its path, or empty when it cannot be written.
    QString write(const QString &name, const QString &text);
    // Renders the engine's report to name.pdf and returns its path; a failed
    // rendering leaves the engine's error in the test log.
    QString pdf(ReportEngine &engine, const QString &name);

private:
    QTemporaryDir m_dir;
};

} // namespace DemoData
