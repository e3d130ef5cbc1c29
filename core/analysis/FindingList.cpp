/*
 * Keeps findings in row order at little cost: take() sorts only the few set aside and merges them
 * into the rest.
 */
#include "core/analysis/FindingList.h"

#include <algorithm>

FindingList::FindingList(std::vector<Finding> room) : m_inOrder(std::move(room))
{
    m_inOrder.clear();
}

std::vector<Finding> FindingList::take()
{
    // Stable, so findings of one row keep the order in which they were added.
    std::stable_sort(m_aside.begin(), m_aside.end(), [](const Finding &a, const Finding &b) { return a.row < b.row; });
    mergeInOrder(m_inOrder, m_aside);
    m_aside.clear();
    std::vector<Finding> all;
    all.swap(m_inOrder);
    return all;
}

void mergeInOrder(std::vector<Finding> &into, const std::vector<Finding> &later)
{
    std::size_t i = into.size();
    std::size_t j = later.size();
    into.resize(i + j);
    std::size_t k = into.size();
    while (j > 0) {
        // Strictly greater, so on equal rows `later` ends up behind.
        if (i > 0 && into[i - 1].row > later[j - 1].row)
            into[--k] = into[--i];
        else
            into[--k] = later[--j];
    }
}
