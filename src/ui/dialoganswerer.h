#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

// Test helper for screens that open a dialog with exec(): it waits for the
// next modal dialog (of the given class, or any) and runs a callback on it
// from inside the dialog's own event loop, so the callback can fill fields
// and accept or reject the dialog.
class DialogAnswerer : public QObject
{
    Q_OBJECT
public:
    // className: a QObject class name the dialog must inherit; empty for any.
    explicit DialogAnswerer(std::function<void(QDialog *)> callback,
                            const QByteArray &className = {}, int timeoutMs = 5000);

    // Typed form: DialogAnswerer::onNext<MyDialog>([](MyDialog *d) { ... });
    template <class D>
    static DialogAnswerer *onNext(std::function<void(D *)> callback, int timeoutMs = 5000)
    {
        auto *a = new DialogAnswerer([callback](QDialog *d) { callback(static_cast<D *>(d)); },
                                     D::staticMetaObject.className(), timeoutMs);
        a->m_deleteWhenDone = true;
        return a;
    }

    bool done() const { return m_done; }
    bool timedOut() const { return m_timedOut; }
    QDialog *dialog() const { return m_dialog; }

private:
    void poll();

    std::function<void(QDialog *)> m_callback;
    QByteArray m_className;
    QTimer m_timer;
    int m_remainingPolls;
    int m_activationPolls = 50;
    bool m_done = false;
    bool m_timedOut = false;
    bool m_deleteWhenDone = false;
    QPointer<QDialog> m_dialog;
};
