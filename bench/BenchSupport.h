#pragma once

// Small helpers the benchmarks share: medians, the resident set, settling
// the event loop, stopping on a failed step, and one way of printing a
// figure against its goal.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Milliseconds of one run of f.
template <class F> double timeMs(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Median milliseconds of `runs` runs of f, after one run to warm caches.
template <class F> double medianMs(int runs, F &&f)
{
    f();
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms.push_back(timeMs(f));
    return median(ms);
}

inline QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

inline void line(const QString &text)
{
    out() << text << '\n';
    out().flush();
}

// "figure / floor = ratio (goal <= G): met" and whether it was met.
inline bool goal(const QString &what, double figure, double floor, double limit, const QString &unit)
{
    const double ratio = floor > 0 ? figure / floor : 0;
    const bool met = ratio <= limit;
    line(QStringLiteral("  %1: %2 %5 against %3 %5 = %4 x (goal <= %6 x): %7")
             .arg(what)
             .arg(figure, 0, 'f', 3)
             .arg(floor, 0, 'f', 3)
             .arg(ratio, 0, 'f', 2)
             .arg(unit)
             .arg(limit, 0, 'f', 1)
             .arg(met ? QStringLiteral("MET") : QStringLiteral("MISSED")));
    return met;
}

// Lets posted events and the grid's repaint run, as after a user's action.
void settle();

// Ends the benchmark with a clear line when a step did not do what it must,
// so no figure is printed for work that went wrong.
void require(bool ok, const char *what);

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 where the system
// has no such file (the figure is then reported as unavailable).
qint64 procStatusKb(const char *key);

} // namespace bench
