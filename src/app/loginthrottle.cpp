/*
 * Keeps a failure count and a wait deadline per name in a hash, measured on a replaceable
 * millisecond clock. The default clock is one QElapsedTimer shared by every throttle and started
 * on its first call.
 */
#include "loginthrottle.h"

#include <QElapsedTimer>

LoginThrottle::LoginThrottle()
{
    m_clock = [] {
        static QElapsedTimer timer;
        if (!timer.isValid())
            timer.start();
        return timer.elapsed();
    };
}

qint64 LoginThrottle::remainingMs(const QString &name) const
{
    const auto it = m_entries.constFind(name);
    if (it == m_entries.constEnd())
        return 0;
    return qMax<qint64>(0, it->until - m_clock());
}

void LoginThrottle::failed(const QString &name)
{
    Entry &e = m_entries[name];
    ++e.failures;
    if (e.failures < kFreeTries)
        return;
    // Waits begin at the fifth failure with 1000 ms, then 2000 at the sixth, and so on; the
    // eleventh would give 64000, which is cut to 60000. The shift is capped at 16.
    const int doublings = qMin(e.failures - kFreeTries, 16);
    e.until = m_clock() + qMin(qint64(1000) << doublings, kLongestWaitMs);
}

void LoginThrottle::succeeded(const QString &name)
{
    m_entries.remove(name);
}

QString LoginThrottle::waitText(qint64 remainingMs)
{
    // Rounded up, so 1 ms left still reads as 1 second.
    const qint64 seconds = (remainingMs + 999) / 1000;
    return QStringLiteral("Çok sayıda yanlış şifre girildi. Yeniden denemek için %1 saniye "
                          "bekleyin.")
        .arg(seconds);
}
