/*
 * Keeps rendered images of short texts so that repeated cells are blitted rather than laid out
 * again. draw() asks picture() for an image sized to the room and the device scale, then places it
 * by the alignment and crops it to the clip. Entries are keyed by text, the width an elided text
 * was cut to, colour and scale. The font is held once beside the hash, so changing it empties
 * everything.
 */
#include "textpictures.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int MaxPictures = 2048; // pictures kept at once
constexpr int Bleed = 2;          // room for letters reaching past their advance
}

const QImage &TextPictures::picture(const QString &text, const QFont &font, int room,
                                    const QColor &color, qreal scale)
{
    if (font != m_font) {
        m_pictures.clear();
        m_font = font;
    }
    const QRgb rgba = color.rgba();
    // An uncut picture (cut width 0) serves every room at least as wide as the text: a text 40
    // wide has an image 44 wide, which fits a room of 40 but not one of 39.
    const auto fitted = m_pictures.constFind(Key{text, 0, rgba, scale});
    if (fitted != m_pictures.cend()
        && fitted->deviceIndependentSize().width() - 2 * Bleed <= room)
        return *fitted;
    const QFontMetrics fm(font);
    QString shown = text;
    int cutTo = 0;
    int advance = fm.horizontalAdvance(text);
    if (advance > room) {
        shown = fm.elidedText(text, Qt::ElideRight, room);
        // Each room an overlong text is cut to gets its own entry.
        cutTo = room;
        advance = fm.horizontalAdvance(shown);
    }
    const Key key{text, cutTo, rgba, scale};
    const auto it = m_pictures.constFind(key);
    if (it != m_pictures.cend())
        return *it;
    // Past the limit every entry goes, not just one.
    if (m_pictures.size() >= MaxPictures)
        m_pictures.clear();
    const QSize size(advance + 2 * Bleed, fm.height());
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(color);
        p.drawText(QPointF(Bleed, fm.ascent()), shown);
    }
    return *m_pictures.insert(key, image);
}

void TextPictures::draw(QPainter *painter, const QRect &room, Qt::Alignment alignment,
                        const QString &text, const QFont &font, const QColor &color,
                        const QRect &clip)
{
    if (text.isEmpty() || room.width() <= 0)
        return;
    const QImage &image =
        picture(text, font, room.width(), color, painter->device()->devicePixelRatio());
    const QSizeF size = image.deviceIndependentSize();
    const qreal width = size.width() - 2 * Bleed;
    qreal x = room.left();
    // right() is left + width - 1, hence the + 1. A room with left 10 and width 100, holding a
    // text 40 wide, gives x 70.
    if (alignment & Qt::AlignRight)
        x = room.right() + 1 - width;
    else if (alignment & Qt::AlignHCenter)
        x = room.left() + (room.width() - width) / 2;
    qreal y = room.top() + (room.height() - size.height()) / 2;
    if (alignment & Qt::AlignTop)
        y = room.top();
    else if (alignment & Qt::AlignBottom)
        y = room.bottom() + 1 - size.height();
    // The picture's edges are clear, but must not reach past the clip.
    const QRectF target(QPointF(x - Bleed, qRound(y)), size);
    const QRectF shown = target & QRectF(clip);
    if (!shown.isEmpty())
        painter->drawImage(shown, image, QRectF(shown.topLeft() - target.topLeft(), shown.size()));
}
