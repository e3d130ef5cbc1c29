#include "core/analysis/AxisDrives.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The spans' order in time (a tie: the one added first), by a count of the
// spans beginning at each time: tasks that repeat each other begin their
// motions at the same few times, so there are far fewer times than spans.
class TimeOrder
{
public:
    TimeOrder() : m_slots(64, Empty) {}

    // The number of the time (0 for the first one met, and so on).
    int number(double time)
    {
        const double t = time == 0 ? 0.0 : time; // -0 and 0 are one time
        quint64 bits;
        std::memcpy(&bits, &t, sizeof bits);
        for (std::size_t i = slot(bits);; i = (i + 1) & (m_slots.size() - 1)) {
            const int at = m_slots[i];
            if (at == Empty) {
                m_slots[i] = int(m_times.size());
                m_times.push_back(t);
                if (m_times.size() * 2 > m_slots.size())
                    grow();
                return int(m_times.size()) - 1;
            }
            if (m_times[std::size_t(at)] == t)
                return at;
        }
    }

    const std::vector<double> &times() const { return m_times; }

private:
    static constexpr int Empty = -1;
    std::size_t slot(quint64 bits) const
    {
        return std::size_t((bits * 0x9E3779B97F4A7C15u) >> 40) & (m_slots.size() - 1);
    }
    void grow()
    {
        m_slots.assign(m_slots.size() * 2, Empty);
        for (std::size_t n = 0; n < m_times.size(); ++n) {
            quint64 bits;
            std::memcpy(&bits, &m_times[n], sizeof bits);
            std::size_t i = slot(bits);
            while (m_slots[i] != Empty)
                i = (i + 1) & (m_slots.size() - 1);
            m_slots[i] = int(n);
        }
    }

    std::vector<int> m_slots;
    std::vector<double> m_times;
};

} // namespace

std::vector<int> AxisDrives::rivals(const Spans &spans) const
{
    // The spans in time order: counted per time, the times put in order.
    const std::size_t n = spans.size();
    TimeOrder times;
    std::vector<int> rival(n); // for now: each span's time's number
    for (std::size_t k = 0; k < n; ++k)
        rival[k] = times.number(spans[k].begin);
    const std::size_t count = times.times().size();
    std::vector<int> byTime(count);
    for (std::size_t i = 0; i < count; ++i)
        byTime[i] = int(i);
    std::sort(byTime.begin(), byTime.end(),
              [&](int a, int b) { return times.times()[std::size_t(a)] < times.times()[std::size_t(b)]; });
    std::vector<std::size_t> from(count + 1, 0); // where each time's spans go, by number
    for (std::size_t k = 0; k < n; ++k)
        ++from[std::size_t(rival[k])];
    std::size_t at = 0;
    for (int number : byTime) {
        const std::size_t spansThen = from[std::size_t(number)];
        from[std::size_t(number)] = at;
        at += spansThen;
    }
    // Copied in that order, so that the sweep reads them one after the other;
    // a span's beginning is its time's, so it is not copied.
    struct InTime
    {
        double end;
        int task;
        int span; // its index
    };
    // Left unset until written: each place is written once, and setting
    // tens of megabytes first would touch them twice.
    const std::unique_ptr<InTime[]> order(new InTime[n]);
    for (std::size_t k = 0; k < n; ++k) {
        const Span &d = spans[k];
        order[from[std::size_t(rival[k])]++] = {d.end, d.task, int(k)};
    }

    // A sweep in that order, time after time, keeping the two that reach
    // furthest from two tasks.
    const InTime *furthest = nullptr; // of all tasks
    const InTime *other = nullptr;    // of the tasks other than furthest's
    std::size_t k = 0;
    for (int number : byTime) {
        const double begin = times.times()[std::size_t(number)];
        for (const std::size_t last = from[std::size_t(number)]; k < last; ++k) {
            const InTime &d = order[k];
            const InTime *r = furthest && furthest->task != d.task ? furthest : other;
            rival[std::size_t(d.span)] = r && r->end > begin ? r->span : -1;
            if (!furthest || d.end > furthest->end) {
                if (furthest && furthest->task != d.task)
                    other = furthest;
                furthest = &d;
            } else if (d.task != furthest->task && (!other || d.end > other->end)) {
                other = &d;
            }
        }
    }
    return rival;
}

void AxisDrives::shared(int tasks, std::vector<quint8> &reported, quint8 bit, std::vector<Finding> &found) const
{
    if (tasks < 2)
        return;
    const std::size_t axes = m_spans.size();
    std::vector<std::vector<int>> rival(axes);
    std::vector<std::size_t> at(axes, 0);
    for (std::size_t a = 0; a < axes; ++a) {
        const Spans &spans = m_spans[a];
        bool oneTask = true;
        for (std::size_t k = 1; k < spans.size() && oneTask; ++k)
            oneTask = spans[k].task == spans[0].task;
        if (oneTask)
            at[a] = spans.size(); // one task alone drives it
        else
            rival[a] = rivals(spans);
    }
    // Task by task (so row after row), each axis in turn, each span in time
    // order: a row's first span that shares its axis gives its finding.
    for (;;) {
        int task = -1;
        for (std::size_t a = 0; a < axes; ++a)
            if (at[a] < m_spans[a].size() && (task < 0 || m_spans[a][at[a]].task < task))
                task = m_spans[a][at[a]].task;
        if (task < 0)
            break;
        const std::size_t ofTask = found.size(); // its findings from here, put in row order
        for (std::size_t a = 0; a < axes; ++a) {
            const Spans &spans = m_spans[a];
            for (; at[a] < spans.size() && spans[at[a]].task == task; ++at[a]) {
                const int other = rival[a][at[a]];
                if (other < 0)
                    continue;
                const Span &s = spans[at[a]];
                quint8 &seen = reported[std::size_t(s.row)];
                if (seen & bit)
                    continue;
                seen |= bit;
                found.push_back({s.row, FindingCode::AxisSharedByTasks, spans[std::size_t(other)].row,
                                  qint64(a), findingMicros(s.begin)});
            }
        }
        std::sort(found.begin() + std::ptrdiff_t(ofTask), found.end(),
                  [](const Finding &x, const Finding &y) { return x.row < y.row; });
    }
}
