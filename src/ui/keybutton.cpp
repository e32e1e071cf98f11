/*
 * Draws a push button as a stacked block centred in the style's contents rectangle: an optional
 * icon, a bold caption, and beneath it a smaller key text. The style paints only the bevel; the
 * icon and both lines are painted by hand. sizeHint adds up the same heights, fonts and gaps that
 * paintEvent lays out, so a change to the stacking in one must be made in the other.
 */
#include "keybutton.h"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
constexpr int HorizontalPadding = 12;
constexpr int VerticalPadding = 6;
constexpr int LineGap = 2;
constexpr int IconGap = 4;
} // namespace

KeyButton::KeyButton(QWidget *parent) : QPushButton(parent)
{
    // The fixed vertical policy keeps the height at sizeHint inside layouts.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

KeyButton::KeyButton(const QString &caption, const QString &keyText, QWidget *parent)
    : KeyButton(parent)
{
    setText(caption);
    m_keyText = keyText;
    // The accessible name joins caption and key text; both setters rebuild it so it stays current.
    setAccessibleName(caption + QLatin1Char(' ') + keyText);
}

void KeyButton::setCaption(const QString &caption)
{
    setText(caption);
    setAccessibleName(caption + QLatin1Char(' ') + m_keyText);
    // The caption's width and height feed sizeHint, so the layout must ask again.
    updateGeometry();
    update();
}

void KeyButton::setKeyText(const QString &keyText)
{
    m_keyText = keyText;
    setAccessibleName(text() + QLatin1Char(' ') + keyText);
    updateGeometry();
    update();
}

QFont KeyButton::captionFont() const
{
    QFont f = font();
    f.setBold(true);
    return f;
}

QFont KeyButton::keyFont() const
{
    QFont f = font();
    f.setBold(false);
    // Pixel-sized fonts report a point size of -1, so they keep their size rather than being
    // scaled.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 0.85);
    return f;
}

QSize KeyButton::sizeHint() const
{
    const QFontMetrics cm(captionFont());
    const QFontMetrics km(keyFont());
    int w = qMax(cm.horizontalAdvance(text()), km.horizontalAdvance(m_keyText));
    // The gap and the key line are counted only when there is key text.
    int h = cm.height() + (m_keyText.isEmpty() ? 0 : LineGap + km.height());
    if (!icon().isNull()) {
        w = qMax(w, iconSize().width());
        h += iconSize().height() + IconGap;
    }
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QSize contents(w + 2 * HorizontalPadding, h + 2 * VerticalPadding);
    // The style adds its own margins to the contents; the result is never smaller than 90 by 44.
    return style()->sizeFromContents(QStyle::CT_PushButton, &opt, contents, this)
        .expandedTo(QSize(90, 44));
}

QSize KeyButton::minimumSizeHint() const
{
    // Layouts may never shrink the button below the size its text needs.
    return sizeHint();
}

void KeyButton::changeEvent(QEvent *event)
{
    // Both change the fonts' metrics or the style's margins that sizeHint is built from.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    QPushButton::changeEvent(event);
}

void KeyButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QIcon pic = opt.icon;
    // With text and icon cleared, the style draws just the bare bevel under the hand-painted
    // content.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);

    QRect r = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    // Pressed or checked buttons shift their contents by the style's offset, as a normal button
    // does.
    if (isDown() || isChecked()) {
        r.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this),
                    style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this));
    }
    const QFontMetrics cm(captionFont());
    const QFontMetrics km(keyFont());
    const int iconH = pic.isNull() ? 0 : iconSize().height() + IconGap;
    const int textH = cm.height() + (m_keyText.isEmpty() ? 0 : LineGap + km.height());
    // Centres the whole block: a 40-pixel rectangle with no icon and 30 pixels of text starts 5
    // pixels below its top.
    int y = r.top() + (r.height() - iconH - textH) / 2;

    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    if (!pic.isNull()) {
        const QRect iconRect(r.left() + (r.width() - iconSize().width()) / 2, y,
                             iconSize().width(), iconSize().height());
        pic.paint(&p, iconRect, Qt::AlignCenter, mode);
        y += iconH;
    }
    // Disabled buttons take their text colour from the disabled palette group.
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    p.setPen(palette().color(group, QPalette::ButtonText));
    p.setFont(captionFont());
    p.drawText(QRect(r.left(), y, r.width(), cm.height()), Qt::AlignCenter, text());
    if (!m_keyText.isEmpty()) {
        y += cm.height() + LineGap;
        p.setFont(keyFont());
        p.drawText(QRect(r.left(), y, r.width(), km.height()), Qt::AlignCenter, m_keyText);
    }
}
