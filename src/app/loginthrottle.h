#pragma once

#include <QHash>
#include <QString>
#include <functional>

// Slows down the guessing of passwords at the login: after five wrong tries
// in a row for one user name, that name waits 1 second before its next try,
// then 2, 4, ... (at most a minute). A right password clears the name's count.
class LoginThrottle
{
public:
    // A steady clock in milliseconds; tests give their own.
    using Clock = std::function<qint64()>;

    LoginThrottle();
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Milliseconds the name still has to wait; 0 when it may try now.
    qint64 remainingMs(const QString &name) const;
    void failed(const QString &name);
    void succeeded(const QString &name);

    // What the login window shows while a name waits.
    static QString waitText(qint64 remainingMs);

    static constexpr int kFreeTries = 5;
    static constexpr qint64 kLongestWaitMs = 60000;

private:
    struct Entry
    {
        int failures = 0;
        qint64 until = 0;
    };
    QHash<QString, Entry> m_entries;
    Clock m_clock;
};
