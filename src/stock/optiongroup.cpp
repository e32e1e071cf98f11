/*
 * Radio buttons in a grid under one exclusive QButtonGroup whose button ids are the item values.
 * The group's toggles become valueChanged, setValue checks or unchecks a button, and a key filter
 * on each button clears the group on Delete.
 */
#include "optiongroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

OptionGroup::OptionGroup(QWidget *parent) : QFrame(parent), m_group(new QButtonGroup(this))
{
    setFrameShape(QFrame::StyledPanel);
    // Created with this as parent so layout() returns it; setItems casts it back to a grid.
    new QGridLayout(this);
    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // A switch toggles two buttons, the old one off and the new one on, and emitting only for
        // the checked one gives one signal per change.
        if (checked)
            emit valueChanged(value());
    });
}

void OptionGroup::setItems(const QList<QPair<QString, int>> &items, int columns)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    auto *grid = static_cast<QGridLayout *>(layout());
    grid->setContentsMargins(6, 4, 6, 4);
    columns = qMax(1, columns);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i).first, this);
        b->installEventFilter(this);
        m_group->addButton(b, items.at(i).second);
        m_buttons.append(b);
        // Row-major: with 2 columns, item 0 goes to (0, 0), item 1 to (0, 1) and item 2 to (1, 0).
        grid->addWidget(b, i / columns, i % columns);
    }
}

QRadioButton *OptionGroup::button(int value) const
{
    return qobject_cast<QRadioButton *>(m_group->button(value));
}

QVariant OptionGroup::value() const
{
    const int id = m_group->checkedId();
    // checkedId is -1 both for no choice and for an item whose value is -1, so the checked button
    // decides.
    return m_group->checkedButton() ? QVariant(id) : QVariant();
}

void OptionGroup::setValue(const QVariant &value)
{
    const QVariant before = this->value();
    bool ok = false;
    const int id = value.toInt(&ok);
    // The isNull test keeps a null from matching an item with value 0.
    QAbstractButton *target = (ok && !value.isNull()) ? m_group->button(id) : nullptr;
    if (target) {
        target->setChecked(true);
    } else if (QAbstractButton *checked = m_group->checkedButton()) {
        // An exclusive group keeps one button checked; let go of it for a moment.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
    const QVariant after = this->value();
    // Checking a button has already emitted through idToggled. Unchecking sends only a false
    // toggle, which the lambda ignores, so the empty value is emitted here.
    if (after != before && after.isNull())
        emit valueChanged(after);
}

bool OptionGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Delete && ke->modifiers() == Qt::NoModifier) {
            clear();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
