#pragma once

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>

class QPainter;
class QPrinter;

// A filled and laid-out report: its pages, each painted in layout pixels
// (96 to the inch) from the page's top-left corner. Paints onto printers,
// PDF files and images at their own resolution, so text and barcodes stay
// vector shapes.
class RenderedReport
{
public:
    static constexpr double layoutDpi = 96.0;
    struct Page
    {
        QSizeF sizeMm;
        std::function<void(QPainter &)> paint;
    };

    QList<Page> pages;
    QString paperName; // "A4" and the like when the pages are a standard size
    bool landscape = false;
    QString title;
    // A page that stands for a report that could not be made (missing or
    // broken template, nothing to print): shown and exported, never printed.
    bool isNotice = false;
    QString noticeText;
    QStringList warnings;

    int pageCount() const { return int(pages.size()); }
    QPageLayout pageLayout(int page) const;
    // Paints a page with the painter's origin at the page's top-left corner
    // of a device with the given resolution.
    void paintPage(int page, QPainter &painter, double dpiX, double dpiY) const;
    QImage pageImage(int page, double dpi) const;

    // Prints every page; with keepPrinterLayout the pages are fitted to the
    // paper the printer is set to (after the user's page set-up), else the
    // printer is set to the report's own paper first.
    bool printTo(QPrinter *printer, bool keepPrinterLayout, QString *error) const;
    bool writePdf(const QString &path, QString *error) const;
    // One PNG per page: "<name>.png" for one page, "<name>-1.png", ... for more.
    bool writePng(const QString &path, double dpi, QString *error,
                  QStringList *written = nullptr) const;
};
