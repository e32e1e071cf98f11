#include "gridcelldelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace {
constexpr int MaxTexts = 4096; // laid-out texts kept per column
}

const QStaticText &GridCellDelegate::laidOut(const QString &text, const QFont &font,
                                             int room) const
{
    if (font != m_font) {
        m_texts.clear();
        m_font = font;
    }
    const auto fitted = m_texts.constFind(Key{text, 0});
    if (fitted != m_texts.cend() && fitted->size().width() <= room)
        return *fitted;
    const QFontMetrics fm(font);
    QString shown = text;
    int width = 0;
    if (fm.horizontalAdvance(text) > room) {
        shown = fm.elidedText(text, Qt::ElideRight, room);
        width = room;
    }
    const Key key{text, width};
    const auto it = m_texts.constFind(key);
    if (it != m_texts.cend())
        return *it;
    if (m_texts.size() >= MaxTexts)
        m_texts.clear();
    QStaticText laid(shown);
    laid.setTextFormat(Qt::PlainText);
    laid.setPerformanceHint(QStaticText::AggressiveCaching);
    laid.prepare(QTransform(), font);
    return *m_texts.insert(key, laid);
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
    const QStaticText &text = laidOut(opt.text, opt.font, room.width());
    const QSizeF size = text.size();
    const Qt::Alignment align = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
    qreal x = room.left();
    if (align & Qt::AlignRight)
        x = room.right() + 1 - size.width();
    else if (align & Qt::AlignHCenter)
        x = room.left() + (room.width() - size.width()) / 2;
    qreal y = room.top() + (room.height() - size.height()) / 2;
    if (align & Qt::AlignTop)
        y = room.top();
    else if (align & Qt::AlignBottom)
        y = room.bottom() + 1 - size.height();
    painter->save();
    painter->setClipRect(opt.rect, Qt::IntersectClip);
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText
                                                       : QPalette::Text));
    painter->drawStaticText(QPointF(x, y), text);
    painter->restore();
}
