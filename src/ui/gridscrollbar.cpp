#include "gridscrollbar.h"

#include <QCursor>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionSlider>

namespace {
constexpr int Band = 48; // lines painted at a time: below the raster engine's split
}

GridScrollBar::GridScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GridScrollBar::paintEvent(QPaintEvent *event)
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = QStyle::SC_All;
    if (isSliderDown()) {
        opt.activeSubControls = QStyle::SC_ScrollBarSlider;
        opt.state |= QStyle::State_Sunken;
    } else if (underMouse()) {
        opt.activeSubControls = style()->hitTestComplexControl(
            QStyle::CC_ScrollBar, &opt, mapFromGlobal(QCursor::pos()), this);
    }
    QPainter p(this);
    const QRect dirty = event->rect();
    const bool vertical = orientation() == Qt::Vertical;
    const int length = vertical ? dirty.height() : dirty.width();
    for (int from = 0; from < length; from += Band) {
        const QRect band = vertical
            ? QRect(dirty.left(), dirty.top() + from, dirty.width(), qMin(Band, length - from))
            : QRect(dirty.left() + from, dirty.top(), qMin(Band, length - from), dirty.height());
        p.setClipRect(band);
        // The background first: being opaque, nothing behind shows through.
        p.fillRect(band, palette().window());
        style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &p, this);
    }
}
