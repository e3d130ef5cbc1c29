#pragma once

#include "core/analysis/ProgramWalk.h"

#include <memory>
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
        Spans &spans = m_spans[std::size_t(axis)];
        if (spans.size() > 0 && spans.back().task == task && spans.back().end >= begin) {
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
    // row: rows with `bit` set get none, and those found get it. Added at
    // the end of `found`, in row order among themselves.
    void shared(int tasks, std::vector<quint8> &reported, quint8 bit, std::vector<Finding> &found) const;

private:
    struct Span
    {
        double begin;
        double end;
        int row;
        int task;
    };
    // An axis's spans in blocks that stay where they are: a long list grows
    // without copying itself (and touching twice the memory) on the way.
    class Spans
    {
    public:
        std::size_t size() const { return m_size; }
        const Span &operator[](std::size_t i) const { return m_blocks[i >> BlockBits][i & (Block - 1)]; }
        Span &back() { return m_blocks[(m_size - 1) >> BlockBits][(m_size - 1) & (Block - 1)]; }
        void push_back(const Span &s)
        {
            if ((m_size & (Block - 1)) == 0)
                m_blocks.emplace_back(new Span[Block]);
            m_blocks.back()[m_size & (Block - 1)] = s;
            ++m_size;
        }

    private:
        static constexpr std::size_t BlockBits = 12;
        static constexpr std::size_t Block = std::size_t(1) << BlockBits;
        std::vector<std::unique_ptr<Span[]>> m_blocks;
        std::size_t m_size = 0;
    };

    // For each span of the axis, the span it shares the axis with (an index,
    // -1 for none).
    std::vector<int> rivals(const Spans &spans) const;

    std::vector<Spans> m_spans; // per axis, task after task
};
