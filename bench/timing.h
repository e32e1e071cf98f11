#pragma once

// A small timing tool for the benchmarks: collects one duration per run and
// prints median and 90th percentile in microseconds.
#include <QElapsedTimer>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <vector>

// The median of a set of durations (the mean of the middle two for an even count).
inline double medianOf(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class Timings
{
public:
    explicit Timings(QString name) : m_name(std::move(name)) {}
    void start() { m_timer.start(); }
    void stop() { m_runs.push_back(double(m_timer.nsecsElapsed()) / 1000.0); }
    double median() const { return medianOf(m_runs); }
    double percentile(double p) const
    {
        if (m_runs.empty())
            return 0;
        std::vector<double> v = m_runs;
        std::sort(v.begin(), v.end());
        return v.at(std::min(v.size() - 1, size_t(p * double(v.size()))));
    }
    void print(QTextStream &out) const
    {
        out << qSetFieldWidth(44) << Qt::left << m_name << qSetFieldWidth(0)
            << QStringLiteral("median %1 us   p90 %2 us   runs %3")
                   .arg(median(), 8, 'f', 1)
                   .arg(percentile(0.9), 8, 'f', 1)
                   .arg(m_runs.size())
            << Qt::endl;
    }

private:
    QString m_name;
    QElapsedTimer m_timer;
    std::vector<double> m_runs;
};
