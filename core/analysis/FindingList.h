#pragma once

#include "core/analysis/ProgramWalk.h"

#include <vector>

// Findings gathered in row order without sorting the whole list: most come
// as their rows are first seen, in order; the few that a loop's later run or
// a task's end gives for an earlier row wait aside and are merged in once.
// The result is what a stable sort by row of everything added would give.
class FindingList
{
public:
    FindingList() = default;
    // Uses the memory of `room` (a list of an earlier pass), not its findings.
    explicit FindingList(std::vector<Finding> room);

    void reserve(std::size_t n) { m_inOrder.reserve(n); }
    void add(const Finding &f) { (m_inOrder.empty() || m_inOrder.back().row <= f.row ? m_inOrder : m_aside).push_back(f); }
    // The findings in row order so far, those set aside not among them.
    std::vector<Finding> &inOrder() { return m_inOrder; }
    // Every finding, in row order (the list is empty afterwards).
    std::vector<Finding> take();

private:
    std::vector<Finding> m_inOrder;
    std::vector<Finding> m_aside; // for rows before the last one in order, as they came
};

// Both lists in row order: `later` merged into `into`, after its findings
// of the same row. From the back, in place, so the cost is what moves.
void mergeInOrder(std::vector<Finding> &into, const std::vector<Finding> &later);
