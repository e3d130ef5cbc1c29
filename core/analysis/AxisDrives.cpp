#include "core/analysis/AxisDrives.h"

#include <algorithm>
#include <map>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Of the spans added so far, those that can be the longest-running one
// beginning up to some time: by their beginning, their ends growing too (a
// span that begins no earlier than another and ends no later is never the
// answer, nor is one that ends as late and comes later in time order).
// The look-ups and additions of a task come in time order: each goes on
// from where the one before stopped, and searches the tree only when that
// is more than a few steps away.
class Staircase
{
public:
    struct Step
    {
        double end;
        int index;
        int task;
    };

    // Before a task's look-ups or additions, which start from the first step.
    void restart() { m_cursor = m_steps.begin(); }

    // The one that runs longest of those beginning at `time` or before (or
    // only before it), the first in time order on a tie; nullptr for none.
    const Step *longestUpTo(double time, bool including)
    {
        const auto after = seek(time, including);
        return after == m_steps.begin() ? nullptr : &std::prev(after)->second;
    }

    void add(double begin, const Step &s)
    {
        auto next = seek(begin, true);
        if (next != m_steps.begin() && !(std::prev(next)->first < begin)) {
            // One begins at the same time: the longer one stays, of two as
            // long the earlier task's.
            Step &same = std::prev(next)->second;
            if (same.end > s.end || (same.end == s.end && same.task < s.task))
                return;
            same = s;
        } else {
            if (next != m_steps.begin() && std::prev(next)->second.end >= s.end)
                return; // one that began earlier runs as long
            m_steps.emplace_hint(next, begin, s);
        }
        while (next != m_steps.end() && next->second.end <= s.end)
            next = m_steps.erase(next); // begins later and ends no later
        m_cursor = next;
    }

private:
    using Steps = std::map<double, Step>;

    // The first step beginning after `time` (or at it, not including it).
    Steps::iterator seek(double time, bool including)
    {
        const auto beyond = [&](Steps::iterator i) {
            return i == m_steps.end() || (including ? time < i->first : !(i->first < time));
        };
        for (int steps = 0; !beyond(m_cursor); ++m_cursor)
            if (++steps > 4) {
                m_cursor = including ? m_steps.upper_bound(time) : m_steps.lower_bound(time);
                break;
            }
        return m_cursor;
    }

    Steps m_steps;
    Steps::iterator m_cursor = m_steps.end();
};

} // namespace

std::vector<int> AxisDrives::rivals(const std::vector<Span> &spans) const
{
    // In time order (a tie: the earlier task first) the spans before one are
    // those of earlier tasks beginning at its time or before, and those of
    // later tasks beginning before it: one pass over the tasks forwards and
    // one backwards, each keeping the longest-running of the tasks seen.
    const std::size_t n = spans.size();
    std::vector<int> rival(n, -1);
    const auto taskEnd = [&](std::size_t i) {
        while (i < n && spans[i].task == spans[i - 1].task)
            ++i;
        return i;
    };
    Staircase earlier;
    for (std::size_t from = 0; from < n;) {
        const std::size_t to = taskEnd(from + 1);
        earlier.restart();
        for (std::size_t k = from; k < to; ++k)
            if (const Staircase::Step *s = earlier.longestUpTo(spans[k].begin, true))
                rival[k] = s->index;
        earlier.restart();
        for (std::size_t k = from; k < to; ++k)
            earlier.add(spans[k].begin, {spans[k].end, int(k), spans[k].task});
        from = to;
    }
    Staircase later;
    for (std::size_t to = n; to > 0;) {
        std::size_t from = to - 1;
        while (from > 0 && spans[from - 1].task == spans[to - 1].task)
            --from;
        later.restart();
        for (std::size_t k = from; k < to; ++k) {
            const Staircase::Step *s = later.longestUpTo(spans[k].begin, false);
            // Of two as long, the one beginning first (on the same time the
            // earlier task's, which the forward pass found).
            if (s && (rival[k] < 0 || s->end > spans[std::size_t(rival[k])].end
                      || (s->end == spans[std::size_t(rival[k])].end
                          && spans[std::size_t(s->index)].begin < spans[std::size_t(rival[k])].begin)))
                rival[k] = s->index;
            if (rival[k] >= 0 && !(spans[std::size_t(rival[k])].end > spans[k].begin))
                rival[k] = -1; // over before this one begins
        }
        later.restart();
        for (std::size_t k = from; k < to; ++k)
            later.add(spans[k].begin, {spans[k].end, int(k), spans[k].task});
        to = from;
    }
    return rival;
}

std::vector<Finding> AxisDrives::shared(int tasks, std::vector<quint8> &reported, quint8 bit) const
{
    std::vector<Finding> found;
    if (tasks < 2)
        return found;
    const std::size_t axes = m_spans.size();
    std::vector<std::vector<int>> rival(axes);
    std::vector<std::size_t> at(axes, 0);
    QElapsedTimer c; c.start();
    for (std::size_t a = 0; a < axes; ++a) {
        const std::vector<Span> &spans = m_spans[a];
        const bool oneTask = std::all_of(spans.begin(), spans.end(),
                                         [&](const Span &s) { return s.task == spans.front().task; });
        if (oneTask)
            at[a] = spans.size(); // one task alone drives it
        else
            rival[a] = rivals(spans);
    }
    std::fprintf(stderr, "rivals %.2f\n", c.nsecsElapsed()/1e6); c.restart();
    // Task by task (so row after row), each axis in turn, each span in time
    // order: a row's first span that shares its axis gives its finding.
    std::vector<Finding> ofTask;
    for (;;) {
        int task = -1;
        for (std::size_t a = 0; a < axes; ++a)
            if (at[a] < m_spans[a].size() && (task < 0 || m_spans[a][at[a]].task < task))
                task = m_spans[a][at[a]].task;
        if (task < 0)
            break;
        ofTask.clear();
        for (std::size_t a = 0; a < axes; ++a) {
            const std::vector<Span> &spans = m_spans[a];
            for (; at[a] < spans.size() && spans[at[a]].task == task; ++at[a]) {
                const int other = rival[a][at[a]];
                if (other < 0)
                    continue;
                const Span &s = spans[at[a]];
                quint8 &seen = reported[std::size_t(s.row)];
                if (seen & bit)
                    continue;
                seen |= bit;
                ofTask.push_back({s.row, FindingCode::AxisSharedByTasks, spans[std::size_t(other)].row,
                                  qint64(a), findingMicros(s.begin)});
            }
        }
        std::sort(ofTask.begin(), ofTask.end(), [](const Finding &x, const Finding &y) { return x.row < y.row; });
        found.insert(found.end(), ofTask.begin(), ofTask.end());
    }
    std::fprintf(stderr, "emit %.2f\n", c.nsecsElapsed()/1e6);
    return found;
}
