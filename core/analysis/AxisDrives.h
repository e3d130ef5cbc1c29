#pragma once

#include "core/analysis/ProgramWalk.h"

#include <vector>

// When each task drives each axis, and where two tasks drive one axis at the
// same time. Tasks come one after the other; a task's spans on an axis come
// in time order, each beginning after the one before has ended (motions that
// follow each other without a pause make one span, named by the first row).
class AxisDrives
{
public:
    explicit AxisDrives(std::size_t axes) : m_spans(axes) {}

    // Task `task` drives `axis` from `begin` to `end` by `row`; nothing for
    // an empty span. The task's last span on the axis grows instead where the
    // new one begins before it ends.
    void drive(int axis, double begin, double end, int row, int task)
    {
        if (!(end > begin))
            return;
        std::vector<Span> &spans = m_spans[std::size_t(axis)];
        if (!spans.empty() && spans.back().task == task && spans.back().end >= begin) {
            spans.back().end = std::max(spans.back().end, end);
            return;
        }
        spans.push_back({begin, end, row, task});
    }

    // An AxisSharedByTasks finding, in row order, on each row whose span
    // begins while a span of another task that began earlier still runs (a
    // tie in time counts the earlier task first), naming the one of those
    // that runs longest (the earliest of them on a tie). One per row at most:
    // the first axis, then its first such span. `reported` holds a bit per
    // row: rows with `bit` set get none, and those found get it.
    std::vector<Finding> shared(int tasks, std::vector<quint8> &reported, quint8 bit) const;

private:
    struct Span
    {
        double begin;
        double end;
        int row;
        int task;
    };
    // For each span of the axis, the span it shares the axis with (an index,
    // -1 for none).
    std::vector<int> rivals(const std::vector<Span> &spans) const;

    std::vector<std::vector<Span>> m_spans; // per axis, task after task
};
