#pragma once

// Sizes for a benchmark from its command line: bench_x [a] [b] ..., each a
// whole number no smaller than its least value, the default where it is
// left out. A wrong argument prints the usage line.
#include <QStringList>

#include <cstdio>

class BenchArgs
{
public:
    BenchArgs(const QStringList &arguments, const char *usage)
        : m_args(arguments.mid(1)), m_usage(usage)
    {
    }

    // The size at position (from 1), else fallback.
    long long size(int position, long long fallback, long long least = 1)
    {
        m_used = qMax(m_used, position);
        if (position > m_args.size())
            return fallback;
        bool ok = false;
        const long long v = m_args.at(position - 1).toLongLong(&ok);
        if (!ok || v < least) {
            m_ok = false;
            return fallback;
        }
        return v;
    }

    // The text at position (from 1), for an argument that is no size.
    QString text(int position)
    {
        m_used = qMax(m_used, position);
        return position <= m_args.size() ? m_args.at(position - 1) : QString();
    }

    bool given(int position) const { return position <= m_args.size(); }

    // False after printing the usage line, when an argument was wrong or
    // there were more than the benchmark takes.
    bool ok() const
    {
        if (m_ok && m_args.size() <= m_used)
            return true;
        std::fprintf(stderr, "usage: %s\n", m_usage);
        return false;
    }

private:
    QStringList m_args;
    const char *m_usage;
    int m_used = 0;
    bool m_ok = true;
};
