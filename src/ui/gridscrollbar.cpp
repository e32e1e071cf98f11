#include "gridscrollbar.h"

#include "opaquepaint.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyleOptionSlider>

namespace {

constexpr int Band = 48; // lines filled at a time: below the raster engine's split

// Fills in short bands, since the raster engine hands every fill taller than
// about a hundred lines to its worker threads and waits for them.
void fillBanded(QPainter &p, const QRect &r, const QColor &color, bool vertical)
{
    const int length = vertical ? r.height() : r.width();
    for (int from = 0; from < length; from += Band) {
        const int n = qMin(Band, length - from);
        p.fillRect(vertical ? QRect(r.left(), r.top() + from, r.width(), n)
                            : QRect(r.left() + from, r.top(), n, r.height()),
                   color);
    }
}

void drawArrow(QPainter &p, const QRect &button, Qt::ArrowType arrow, const QColor &color)
{
    const QPoint c = button.center();
    const int s = qMax(2, qMin(button.width(), button.height()) / 5);
    QPolygon tri;
    switch (arrow) {
    case Qt::UpArrow:
        tri << QPoint(c.x() - s, c.y() + s / 2) << QPoint(c.x() + s, c.y() + s / 2)
            << QPoint(c.x(), c.y() - s / 2 - 1);
        break;
    case Qt::DownArrow:
        tri << QPoint(c.x() - s, c.y() - s / 2) << QPoint(c.x() + s, c.y() - s / 2)
            << QPoint(c.x(), c.y() + s / 2 + 1);
        break;
    case Qt::LeftArrow:
        tri << QPoint(c.x() + s / 2, c.y() - s) << QPoint(c.x() + s / 2, c.y() + s)
            << QPoint(c.x() - s / 2 - 1, c.y());
        break;
    default:
        tri << QPoint(c.x() - s / 2, c.y() - s) << QPoint(c.x() - s / 2, c.y() + s)
            << QPoint(c.x() + s / 2 + 1, c.y());
        break;
    }
    p.setPen(color);
    p.setBrush(color);
    p.drawPolygon(tri);
}

} // namespace

GridScrollBar::GridScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
    // The style clears the mark from scroll bars when it polishes them.
    OpaquePaint::keep(this);
}

void GridScrollBar::paintEvent(QPaintEvent *event)
{
    // Square, unshaded parts at the places the style gives them, so clicks
    // land where they always did; the style's own shaded drawing costs more
    // than the rest of a scan's repaint.
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QPalette &pal = palette();
    const bool vertical = orientation() == Qt::Vertical;
    const bool enabled = isEnabled() && maximum() > minimum();
    const auto part = [&](QStyle::SubControl sc) {
        return style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, this);
    };
    QPainter p(this);
    p.setClipRegion(event->region());
    fillBanded(p, rect(), pal.color(QPalette::Window).darker(106), vertical);

    const QColor face = pal.color(QPalette::Button);
    const QColor edge = pal.color(QPalette::Mid);
    const QColor mark = enabled ? pal.color(QPalette::ButtonText)
                                : pal.color(QPalette::Disabled, QPalette::ButtonText);
    const auto button = [&](const QRect &r, bool down) {
        if (r.isEmpty())
            return;
        fillBanded(p, r, down ? face.darker(115) : face, vertical);
        p.setPen(edge);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    };
    const QStyle::SubControls pressed = isSliderDown() ? QStyle::SC_ScrollBarSlider
                                                        : opt.activeSubControls;
    const QRect sub = part(QStyle::SC_ScrollBarSubLine);
    const QRect add = part(QStyle::SC_ScrollBarAddLine);
    button(sub, pressed & QStyle::SC_ScrollBarSubLine);
    button(add, pressed & QStyle::SC_ScrollBarAddLine);
    drawArrow(p, sub, vertical ? Qt::UpArrow : Qt::LeftArrow, mark);
    drawArrow(p, add, vertical ? Qt::DownArrow : Qt::RightArrow, mark);
    if (enabled)
        button(part(QStyle::SC_ScrollBarSlider), pressed & QStyle::SC_ScrollBarSlider);
}
