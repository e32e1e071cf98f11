/*
 * Instances form a stack through s_current and m_previous: the constructor pushes and the
 * destructor restores the previous one, so they must end in reverse order of creation.
 */
#include "messageanswerer.h"

namespace {
MessageAnswerer *s_current = nullptr;
}

MessageAnswerer::MessageAnswerer() : m_previous(s_current)
{
    s_current = this;
}

MessageAnswerer::~MessageAnswerer()
{
    s_current = m_previous;
}

MessageAnswerer *MessageAnswerer::current()
{
    return s_current;
}

QStringList MessageAnswerer::texts() const
{
    QStringList list;
    for (const ShownMessage &m : m_shown)
        list.append(m.text);
    return list;
}

QMessageBox::StandardButton MessageAnswerer::answer(const ShownMessage &box)
{
    m_shown.append(box);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    // With no queued answer, Yes wins over Ok; otherwise the box's default.
    if (box.buttons.testFlag(QMessageBox::Yes))
        return QMessageBox::Yes;
    if (box.buttons.testFlag(QMessageBox::Ok))
        return QMessageBox::Ok;
    return box.defaultButton;
}
