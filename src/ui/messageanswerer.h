#pragma once

#include "msg.h"

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

// One message box as Msg was asked to show it.
struct ShownMessage
{
    QString caption;
    QString text;
    QString details; // the box's detailed text (an engine's own message)
    Msg::Icon icon = Msg::Icon::Information;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Test helper: while an instance lives, Msg shows no box. Each box is recorded
// and answered with the next queued answer, or with Yes (Ok when the box has no
// Yes) when the queue is empty. Instances nest; the innermost one answers.
class MessageAnswerer
{
public:
    MessageAnswerer();
    ~MessageAnswerer();
    MessageAnswerer(const MessageAnswerer &) = delete;
    MessageAnswerer &operator=(const MessageAnswerer &) = delete;

    void queue(QMessageBox::StandardButton answer) { m_answers.append(answer); }
    void queueYes() { queue(QMessageBox::Yes); }
    void queueNo() { queue(QMessageBox::No); }
    int pendingAnswers() const { return int(m_answers.size()); }

    const QList<ShownMessage> &shown() const { return m_shown; }
    int count() const { return int(m_shown.size()); }
    // The last box shown; an empty record when none was.
    ShownMessage last() const { return m_shown.isEmpty() ? ShownMessage{} : m_shown.last(); }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

    // Called by Msg for every box.
    QMessageBox::StandardButton answer(const ShownMessage &box);

    static MessageAnswerer *current();

private:
    MessageAnswerer *m_previous;
    QList<QMessageBox::StandardButton> m_answers;
    QList<ShownMessage> m_shown;
};
