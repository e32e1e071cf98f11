#include "gridcelldelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace {
constexpr int MaxPictures = 2048; // pictures kept per column
constexpr int Bleed = 2;          // room for letters reaching past their advance
}

const QImage &GridCellDelegate::picture(const QString &text, const QFont &font, int room,
                                        const QColor &color, qreal scale) const
{
    if (font != m_font) {
        m_pictures.clear();
        m_font = font;
    }
    const QRgb rgba = color.rgba();
    const auto fitted = m_pictures.constFind(Key{text, 0, rgba, scale});
    if (fitted != m_pictures.cend()
        && fitted->deviceIndependentSize().width() - 2 * Bleed <= room)
        return *fitted;
    const QFontMetrics fm(font);
    QString shown = text;
    int elidedTo = 0;
    int advance = fm.horizontalAdvance(text);
    if (advance > room) {
        shown = fm.elidedText(text, Qt::ElideRight, room);
        elidedTo = room;
        advance = fm.horizontalAdvance(shown);
    }
    const Key key{text, elidedTo, rgba, scale};
    const auto it = m_pictures.constFind(key);
    if (it != m_pictures.cend())
        return *it;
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

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool plain = !(opt.features
                         & (QStyleOptionViewItem::HasCheckIndicator
                            | QStyleOptionViewItem::HasDecoration))
        && !(opt.state & QStyle::State_HasFocus) && opt.textElideMode == Qt::ElideRight
        && !opt.text.contains(QLatin1Char('\n'));
    if (!plain) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (opt.state & QStyle::State_Active)                               ? QPalette::Active
                                                                           : QPalette::Inactive;
    const bool selected = opt.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(opt.rect, opt.palette.brush(group, QPalette::Highlight));
    else if (opt.backgroundBrush.style() != Qt::NoBrush)
        painter->fillRect(opt.rect, opt.backgroundBrush);
    else if (opt.features & QStyleOptionViewItem::Alternate)
        painter->fillRect(opt.rect, opt.palette.brush(group, QPalette::AlternateBase));
    if (opt.text.isEmpty())
        return;
    // The style's own margins, so texts sit where the style would put them.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, widget) + 1;
    const QRect room = opt.rect.adjusted(margin, 0, -margin, 0);
    if (room.width() <= 0)
        return;
    const QColor color =
        opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const QImage &text = picture(opt.text, opt.font, room.width(), color,
                                 painter->device()->devicePixelRatio());
    const QSizeF size = text.deviceIndependentSize();
    const qreal width = size.width() - 2 * Bleed;
    const Qt::Alignment align = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
    qreal x = room.left();
    if (align & Qt::AlignRight)
        x = room.right() + 1 - width;
    else if (align & Qt::AlignHCenter)
        x = room.left() + (room.width() - width) / 2;
    qreal y = room.top() + (room.height() - size.height()) / 2;
    if (align & Qt::AlignTop)
        y = room.top();
    else if (align & Qt::AlignBottom)
        y = room.bottom() + 1 - size.height();
    // The picture's edges are clear, but must not reach the next cell.
    const QRectF target(QPointF(x - Bleed, qRound(y)), size);
    const QRectF shown = target & QRectF(opt.rect);
    painter->drawImage(shown, text, QRectF(shown.topLeft() - target.topLeft(), shown.size()));
}
