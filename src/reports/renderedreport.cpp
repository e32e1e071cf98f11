/*
 * Turns the page paint functions of a RenderedReport into output. pageLayout picks a paper size
 * for a page. paintPage scales layout pixels (96 per inch) to the device's resolution before
 * calling the page's painter, and image, print, PDF and PNG output all go through it. The PDF
 * writer switches layout for each page. Printing uses one layout for all pages and shrinks any
 * page too big for the paper.
 */
#include "renderedreport.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

QPageLayout RenderedReport::pageLayout(int page) const
{
    // QList::value gives a default Page for an out-of-range index, so its size is then empty.
    const QSizeF mm = pages.value(page).sizeMm;
    QPageLayout layout;
    if (!paperName.isEmpty()) {
        // Looked up in portrait order, so a 297 x 210 page still finds A4 and is then given the
        // landscape orientation. FuzzyMatch tolerates small differences.
        const QSizeF portrait(qMin(mm.width(), mm.height()), qMax(mm.width(), mm.height()));
        const QPageSize::PageSizeId id = QPageSize::id(portrait, QPageSize::Millimeter,
                                                       QPageSize::FuzzyMatch);
        if (id != QPageSize::Custom)
            layout = QPageLayout(QPageSize(id), mm.width() > mm.height() ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait,
                                 QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    }
    // Custom paper, or a name QPageSize cannot match, falls back to the exact size in portrait,
    // since mm already holds the final width and height.
    if (!layout.isValid()) {
        const QPageSize custom(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        layout = QPageLayout(custom, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                             QPageLayout::Millimeter);
    }
    // Full-page mode with zero margins puts the painter's origin at the paper corner, which
    // paintPage expects.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

void RenderedReport::paintPage(int page, QPainter &p, double dpiX, double dpiY) const
{
    // Out-of-range pages and pages without a paint function draw nothing. save and restore keep
    // the scale out of the caller's painter.
    if (page < 0 || page >= pages.size() || !pages.at(page).paint)
        return;
    p.save();
    // At 600 dpi the factor is 600 / 96 = 6.25, so one layout inch covers 600 device pixels.
    p.scale(dpiX / layoutDpi, dpiY / layoutDpi);
    pages.at(page).paint(p);
    p.restore();
}

QImage RenderedReport::pageImage(int page, double dpi) const
{
    const QSizeF mm = pages.value(page).sizeMm;
    // Millimetres to pixels: 210 mm at 96 dpi is 210 / 25.4 * 96 ≈ 794 pixels. Each side is at
    // least 1.
    const QSize px(qMax(1, qRound(mm.width() / 25.4 * dpi)),
                   qMax(1, qRound(mm.height() / 25.4 * dpi)));
    QImage image(px, QImage::Format_RGB32);
    // Stored as dots per metre: 96 dpi is about 3780.
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    // Filled white because a new QImage holds uninitialised pixels.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPage(page, p, dpi, dpi);
    return image;
}

bool RenderedReport::printTo(QPrinter *printer, bool keepPrinterLayout, QString *error) const
{
    if (pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("Yazdırılacak sayfa yok.");
        return false;
    }
    if (!keepPrinterLayout) {
        // Without keepPrinterLayout, the printer takes the first page's layout for the whole job.
        printer->setFullPage(true);
        printer->setPageLayout(pageLayout(0));
    }
    // A document name set by the caller is kept.
    if (!title.isEmpty() && printer->docName().isEmpty())
        printer->setDocName(title);
    QPainter p;
    if (!p.begin(printer)) {
        if (error)
            *error = QStringLiteral("Yazıcı açılamadı: %1").arg(printer->printerName());
        return false;
    }
    const double dpiX = printer->logicalDpiX();
    const double dpiY = printer->logicalDpiY();
    // The paper in device pixels, the same unit as the page size computed below.
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    for (int i = 0; i < pages.size(); ++i) {
        // newPage is called only between pages. On failure the painter is ended before returning.
        if (i > 0 && !printer->newPage()) {
            if (error)
                *error = QStringLiteral("Yazıcıya yeni sayfa gönderilemedi.");
            p.end();
            return false;
        }
        // Another paper chosen in the page set-up: the page is shrunk to fit it.
        const QSizeF ours(pages.at(i).sizeMm.width() / 25.4 * dpiX,
                          pages.at(i).sizeMm.height() / 25.4 * dpiY);
        double fit = 1.0;
        if (paper.width() > 0 && paper.height() > 0)
            fit = qMin(1.0, qMin(paper.width() / ours.width(), paper.height() / ours.height()));
        // A factor within 0.1% of 1 is treated as no scaling.
        if (fit < 0.999) {
            p.save();
            p.scale(fit, fit);
            paintPage(i, p, dpiX, dpiY);
            p.restore();
        } else {
            paintPage(i, p, dpiX, dpiY);
        }
    }
    if (!p.end()) {
        if (error)
            *error = QStringLiteral("Yazdırma tamamlanamadı: %1").arg(printer->printerName());
        return false;
    }
    return true;
}

bool RenderedReport::writePdf(const QString &path, QString *error) const
{
    QPdfWriter writer(path);
    // paintPage scales each page by 600 / 96.
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Nolvar"));
    writer.setTitle(title);
    // The first layout is set before begin. Later pages get their own layout just before newPage,
    // so pages of mixed size each keep theirs.
    writer.setPageLayout(pageLayout(0));
    QPainter p;
    if (!p.begin(&writer)) {
        if (error)
            *error = QStringLiteral("PDF dosyası yazılamadı: %1").arg(path);
        return false;
    }
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(pageLayout(i));
            writer.newPage();
        }
        paintPage(i, p, writer.resolution(), writer.resolution());
    }
    if (!p.end()) {
        if (error)
            *error = QStringLiteral("PDF dosyası yazılamadı: %1").arg(path);
        return false;
    }
    return true;
}

bool RenderedReport::writePng(const QString &path, double dpi, QString *error,
                              QStringList *written) const
{
    const QFileInfo info(path);
    // completeBaseName drops only the last suffix: "out/rapor.png" gives "out/rapor".
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
    for (int i = 0; i < pages.size(); ++i) {
        // Three pages give rapor-1.png to rapor-3.png. With no pages nothing is written and the
        // call succeeds. written holds every file saved before a failure.
        const QString file = pages.size() == 1 ? base + QStringLiteral(".png")
                                               : QStringLiteral("%1-%2.png").arg(base).arg(i + 1);
        if (!pageImage(i, dpi).save(file, "PNG")) {
            if (error)
                *error = QStringLiteral("Resim dosyası yazılamadı: %1").arg(file);
            return false;
        }
        if (written)
            *written << file;
    }
    return true;
}
