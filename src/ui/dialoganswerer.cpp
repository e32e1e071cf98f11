#include "dialoganswerer.h"

#include <QApplication>

namespace {
constexpr int PollMs = 20;
}

DialogAnswerer::DialogAnswerer(std::function<void(QDialog *)> callback,
                               const QByteArray &className, int timeoutMs)
    : m_callback(std::move(callback)),
      m_className(className),
      m_remainingPolls(qMax(1, timeoutMs / PollMs))
{
    connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::poll);
    m_timer.start(PollMs);
}

void DialogAnswerer::poll()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    const bool matches = dialog && dialog->isVisible()
        && (m_className.isEmpty() || dialog->inherits(m_className.constData()));
    if (!matches) {
        if (--m_remainingPolls <= 0) {
            m_timer.stop();
            m_timedOut = true;
            if (m_deleteWhenDone)
                deleteLater();
        }
        return;
    }
    // A dialog just shown may not have the focus yet on a busy machine; give
    // it a moment so work typed into it lands where a person's keys would.
    if (!dialog->isActiveWindow() && m_activationPolls-- > 0)
        return;
    m_timer.stop();
    m_dialog = dialog;
    m_done = true;
    m_callback(dialog);
    if (m_deleteWhenDone)
        deleteLater();
}
