#include "enterastab.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

const char *const OptOutProperty = "nolvarEnterAsTabOptOut";

// Reaches QWidget::focusNextPrevChild (protected), the step that Tab takes.
struct FocusStep : QWidget
{
    static bool step(QWidget *w, bool forward)
    {
        return (w->*&FocusStep::focusNextPrevChild)(forward);
    }
};

} // namespace

EnterAsTab::EnterAsTab(QWidget *window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

EnterAsTab *EnterAsTab::install(QWidget *window)
{
    return new EnterAsTab(window);
}

void EnterAsTab::setOptOut(QWidget *widget, bool optOut)
{
    widget->setProperty(OptOutProperty, optOut);
}

bool EnterAsTab::isOptedOut(const QWidget *widget)
{
    return widget->property(OptOutProperty).toBool();
}

bool EnterAsTab::handlesEnter(const QWidget *w) const
{
    if (!m_window || !w || !w->isEnabled())
        return false;
    if (w != m_window && !m_window->isAncestorOf(w))
        return false;
    if (isOptedOut(w) || qobject_cast<const QAbstractButton *>(w)
        || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
        || qobject_cast<const QAbstractItemView *>(w))
        return false;
    // An editor inside a grid cell belongs to the grid's own Enter handling.
    for (const QWidget *p = w->parentWidget(); p && p != m_window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p) || isOptedOut(p))
            return false;
    }
    return true;
}

bool EnterAsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
        return false;
    auto *w = static_cast<QWidget *>(watched);
    // Only where the key was typed. An Enter that an opted-out field reported
    // (returnPressed) and passed on to its parents ends at the window: it must
    // not press the dialog's default button as well.
    QWidget *focus = QApplication::focusWidget();
    if (focus && w != focus)
        return w == m_window && m_window->isAncestorOf(focus);
    // A combo box's open list takes Enter to choose its item.
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->view()->isVisible())
        return false;
    if (!handlesEnter(w))
        return false;
    // Move as Tab does between fields, by the window's focus chain. Asked of the
    // window, not of the field: a date field would only step through its parts.
    FocusStep::step(w->window(), mods == Qt::NoModifier);
    return true;
}
