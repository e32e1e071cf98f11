/*
 * Sizes and paints the inline image objects of a laid-out report document from a shared
 * ReportAssets. A name "barkod:<n>" selects barcode n, "resim:<n>" selects picture n, and any
 * other name is looked up through the assets' imageFrom. The text layout calls intrinsicSize to
 * reserve room and drawObject to paint into it. Both resolve names the same way, so an unknown
 * name reserves a 40 by 40 box and draws nothing.
 */
#include "reportobjecthandler.h"

#include "reportassets.h"

#include <QPainter>
#include <QTextImageFormat>

namespace {
// For example, "resim:3" gives 3, while "resim:x" or a name without the prefix gives -1.
int indexAfter(const QString &name, QLatin1String prefix)
{
    if (!name.startsWith(prefix))
        return -1;
    bool ok = false;
    const int n = name.mid(prefix.size()).toInt(&ok);
    return ok ? n : -1;
}
} // namespace

ReportObjectHandler::ReportObjectHandler(std::shared_ptr<ReportAssets> assets, QObject *parent)
    : QObject(parent), m_assets(std::move(assets))
{
}

int ReportObjectHandler::imageIndex(const QString &name)
{
    // An out-of-range picture number gives -1 and is not looked up as a file name.
    const int n = indexAfter(name, QLatin1String("resim:"));
    if (n >= 0)
        return n < m_assets->images.size() ? n : -1;
    // A plain <img src="logo.png"> of the template's own HTML.
    return m_assets->imageFrom(name);
}

QSizeF ReportObjectHandler::intrinsicSize(QTextDocument *, int, const QTextFormat &format)
{
    const QTextImageFormat f = format.toImageFormat();
    // A width and height set in the HTML are used as given when both are positive.
    QSizeF size(f.width(), f.height());
    if (size.width() > 0 && size.height() > 0)
        return size;
    const QString name = f.name();
    QSizeF natural(40, 40);
    // Barcodes keep the 40 by 40 natural size.
    if (indexAfter(name, QLatin1String("barkod:")) < 0) {
        const int i = imageIndex(name);
        if (i >= 0)
            natural = m_assets->images.at(i).size();
    }
    // With only one side set, the other side follows the picture's aspect ratio: width 120 on a
    // 200 by 100 picture gives 120 by 60.
    if (size.width() > 0 && natural.width() > 0)
        return QSizeF(size.width(), size.width() * natural.height() / natural.width());
    if (size.height() > 0 && natural.height() > 0)
        return QSizeF(size.height() * natural.width() / natural.height(), size.height());
    return natural;
}

void ReportObjectHandler::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                                     const QTextFormat &format)
{
    const QString name = format.toImageFormat().name();
    const int barcode = indexAfter(name, QLatin1String("barkod:"));
    if (barcode >= 0) {
        if (barcode < m_assets->barcodes.size())
            m_assets->barcodes.at(barcode).paint(painter, rect);
        return;
    }
    const int i = imageIndex(name);
    if (i < 0)
        return;
    // save and restore keep the smooth-scaling hint from affecting the rest of the document's
    // painting.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(rect, m_assets->images.at(i));
    painter->restore();
}
