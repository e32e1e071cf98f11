/*
 * Paints grid cells. paint first decides from the style option whether a cell is plain; other
 * cells go to QStyledItemDelegate. A plain cell gets its background filled by hand and its text
 * drawn through the delegate's TextPictures.
 */
#include "gridcelldelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Other elide modes, multi-line text, check boxes, icons and the focus frame need the style's
    // own layout, so only cells free of all of them count as plain.
    const bool plain = !(opt.features
                         & (QStyleOptionViewItem::HasCheckIndicator
                            | QStyleOptionViewItem::HasDecoration))
        && !(opt.state & QStyle::State_HasFocus) && opt.textElideMode == Qt::ElideRight
        && !opt.text.contains(QLatin1Char('\n'));
    if (!plain) {
        // The untouched option is passed on, since the base paint fills in its own copy from the
        // index.
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // A disabled cell uses Disabled colors; otherwise an active window gives Active and any other
    // window Inactive.
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (opt.state & QStyle::State_Active)                               ? QPalette::Active
                                                                           : QPalette::Inactive;
    const bool selected = opt.state & QStyle::State_Selected;
    // Selection wins over the model's background brush, which wins over the alternate-row color;
    // with none of them nothing is filled here.
    if (selected)
        painter->fillRect(opt.rect, opt.palette.brush(group, QPalette::Highlight));
    else if (opt.backgroundBrush.style() != Qt::NoBrush)
        painter->fillRect(opt.rect, opt.backgroundBrush);
    else if (opt.features & QStyleOptionViewItem::Alternate)
        painter->fillRect(opt.rect, opt.palette.brush(group, QPalette::AlternateBase));
    // An empty cell gets only its background.
    if (opt.text.isEmpty())
        return;
    // The style's own margins, so texts sit where the style would put them.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, widget) + 1;
    const QRect room = opt.rect.adjusted(margin, 0, -margin, 0);
    if (room.width() <= 0)
        return;
    const QColor color =
        opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    // visualAlignment swaps left and right for right-to-left cells, so the text sits on the
    // mirrored side.
    m_texts.draw(painter, room, QStyle::visualAlignment(opt.direction, opt.displayAlignment),
                 opt.text, opt.font, color, opt.rect);
}
