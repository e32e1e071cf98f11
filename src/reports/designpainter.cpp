/*
 * Draws one template object into a box given in device pixels, chosen by the object's kind. Text
 * uses a font converted from points to pixels and can shrink to fit. A barcode goes through
 * BarcodeSymbol, and shows a framed place holder instead when its data is still a tag or cannot be
 * encoded. Lines and boxes get pens at least one pixel wide. The caller supplies both the box and
 * pxPerMm, so the same drawing works at any zoom. The captions for bands and object kinds come
 * from here too.
 */
#include "designpainter.h"

#include "barcodesymbol.h"

#include <QFontMetricsF>
#include <QPainter>

namespace DesignPainter {

namespace {

QFont scaledFont(const Band::Font &f, double pxPerMm)
{
    QFont font(f.family);
    // Points become millimetres (1/72 inch at 25.4 mm per inch) and then pixels. For example, 10
    // pt at 4 px/mm is 10 / 72 * 25.4 = 3.53 mm, times 4 = 14.1, rounded to 14 px. The qMax keeps
    // tiny sizes at one pixel.
    font.setPixelSize(qMax(1, qRound(f.sizePt / 72.0 * 25.4 * pxPerMm)));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setStrikeOut(f.strikeOut);
    return font;
}

void paintText(QPainter &p, const Band::Object &o, const QRectF &box, double pxPerMm,
               const QString &text)
{
    // The background is filled before the text so the text lands on top of it; an invalid colour
    // means a transparent background.
    if (o.background.isValid())
        p.fillRect(box, o.background);
    QFont font = scaledFont(o.font, pxPerMm);
    int flags = int(o.alignment);
    if (o.fit == Band::TextFit::Wrap)
        flags |= Qt::TextWordWrap;
    // Shrink lowers the size one pixel at a time until the single-line width fits the box, but
    // never below 4 px, so very long text can still overflow.
    if (o.fit == Band::TextFit::Shrink) {
        while (font.pixelSize() > 4
               && QFontMetricsF(font).horizontalAdvance(text) > box.width())
            font.setPixelSize(font.pixelSize() - 1);
    }
    // The clip keeps text that does not fit, including shrunk text stopped at 4 px and unwrapped
    // text, inside the object's box; save and restore keep the clip and font from leaking into
    // later objects.
    p.save();
    p.setClipRect(box);
    p.setFont(font);
    p.setPen(o.color.isValid() ? o.color : QColor(Qt::black));
    p.drawText(box, flags, text);
    p.restore();
}

std::optional<BarcodeSymbol::Type> symbolType(Band::BarcodeKind kind)
{
    switch (kind) {
    case Band::BarcodeKind::Ean13: return BarcodeSymbol::Type::Ean13;
    case Band::BarcodeKind::Ean8: return BarcodeSymbol::Type::Ean8;
    case Band::BarcodeKind::Code128: return BarcodeSymbol::Type::Code128;
    case Band::BarcodeKind::Qr: return BarcodeSymbol::Type::Qr;
    // Auto falls through to the automatic symbol type, so every kind yields a value and the
    // dereference in paintObject always has one.
    case Band::BarcodeKind::Auto: break;
    }
    return BarcodeSymbol::Type::Auto;
}

void placeHolder(QPainter &p, const QRectF &box, const QString &caption)
{
    p.save();
    // A zero-width pen draws a one-pixel line at any zoom.
    p.setPen(QPen(Qt::darkGray, 0, Qt::DashLine));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(box);
    p.setPen(Qt::darkGray);
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, caption);
    p.restore();
}

} // namespace

void paintObject(QPainter &p, const Band::Object &o, const QRectF &box, double pxPerMm,
                 const QString &text)
{
    switch (o.kind) {
    case Band::ObjectKind::Text:
        paintText(p, o, box, pxPerMm, text);
        break;
    case Band::ObjectKind::Barcode: {
        const BarcodeSymbol symbol = BarcodeSymbol::make(*symbolType(o.barcode), text,
                                                         o.humanReadable);
        // Text that still holds "{{" is an unfilled field tag, as in the designer, so it is drawn
        // as a labelled frame instead of being encoded as barcode data.
        if (text.contains(QLatin1String("{{")) || !symbol.isValid())
            placeHolder(p, box, QStringLiteral("Barkod\n%1").arg(text));
        else
            symbol.paint(&p, box);
        break;
    }
    case Band::ObjectKind::Image:
        placeHolder(p, box, QStringLiteral("Resim\n%1").arg(o.field));
        break;
    case Band::ObjectKind::Line:
        p.save();
        p.setPen(QPen(o.lineColor, qMax(1.0, o.lineWidthMm * pxPerMm)));
        // The line runs corner to corner of its box, so a box with zero height gives a horizontal
        // line and one with zero width a vertical line.
        p.drawLine(box.topLeft(), box.bottomRight());
        p.restore();
        break;
    case Band::ObjectKind::Rect:
        p.save();
        p.setPen(QPen(o.lineColor, qMax(1.0, o.lineWidthMm * pxPerMm)));
        p.setBrush(o.background.isValid() ? QBrush(o.background) : QBrush(Qt::NoBrush));
        p.drawRect(box);
        p.restore();
        break;
    }
}

QString bandTitle(const Band::Section &s)
{
    QString title;
    switch (s.kind) {
    case Band::BandKind::ReportHeader: title = QStringLiteral("Rapor Başı"); break;
    case Band::BandKind::PageHeader: title = QStringLiteral("Sayfa Başı"); break;
    case Band::BandKind::GroupHeader: title = QStringLiteral("Grup Başı"); break;
    case Band::BandKind::Detail: title = QStringLiteral("Detay"); break;
    case Band::BandKind::GroupFooter: title = QStringLiteral("Grup Sonu"); break;
    case Band::BandKind::Summary: title = QStringLiteral("Özet"); break;
    case Band::BandKind::PageFooter: title = QStringLiteral("Sayfa Sonu"); break;
    }
    // Only a detail band shows its data set, while any band with a group field gets that field
    // appended as well.
    if (s.kind == Band::BandKind::Detail && !s.dataset.isEmpty())
        title += QStringLiteral(": %1").arg(s.dataset);
    if (!s.groupField.isEmpty())
        title += QStringLiteral(": %1").arg(s.groupField);
    return title;
}

QString objectKindTitle(Band::ObjectKind kind)
{
    switch (kind) {
    case Band::ObjectKind::Text: return QStringLiteral("Yazı");
    case Band::ObjectKind::Barcode: return QStringLiteral("Barkod");
    case Band::ObjectKind::Image: return QStringLiteral("Resim");
    case Band::ObjectKind::Line: return QStringLiteral("Çizgi");
    case Band::ObjectKind::Rect: return QStringLiteral("Kutu");
    }
    return {};
}

} // namespace DesignPainter
