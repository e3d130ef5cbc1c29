/*
 * Keeps a sorted list of distinct row numbers in step with a table by listening to its edits.
 * Lookups use binary search, so the list has to be ascending again whenever a renumbering ends.
 */
#include "core/analysis/RowMarks.h"

#include <algorithm>

RowMarks::RowMarks(ProgramTable &table, QObject *parent) : QObject(parent), m_table(table)
{
    m_table.addListener(this);
}

RowMarks::~RowMarks() { m_table.removeListener(this); }

bool RowMarks::isMarked(int row) const { return std::binary_search(m_rows.begin(), m_rows.end(), row); }

void RowMarks::setMarked(int row, bool marked)
{
    // Leaving when the mark already has the wanted state keeps duplicates out and means the erase
    // below hits the row itself.
    if (row < 0 || row >= m_table.RecordCount() || isMarked(row) == marked)
        return;
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), row);
    if (marked)
        m_rows.insert(at, row);
    else
        m_rows.erase(at);
    emit changed();
}

void RowMarks::clear()
{
    if (m_rows.empty())
        return;
    m_rows.clear();
    emit changed();
}

void RowMarks::afterInsert(int first, int count)
{
    // The last mark is the largest, so if it lies before first, nothing shifts and no signal goes
    // out.
    if (m_rows.empty() || m_rows.back() < first)
        return;
    for (int &row : m_rows)
        if (row >= first)
            row += count;
    emit changed();
}

void RowMarks::afterRemove(int first, int count)
{
    if (m_rows.empty() || m_rows.back() < first)
        return;
    const auto gone = std::remove_if(m_rows.begin(), m_rows.end(),
                                     [=](int row) { return row >= first && row < first + count; });
    m_rows.erase(gone, m_rows.end());
    // With first 4 and count 3, marks 2, 5, 9 become 2, 6.
    for (int &row : m_rows)
        if (row >= first + count)
            row -= count;
    emit changed();
}

void RowMarks::afterMove(int from, int to)
{
    if (m_rows.empty())
        return;
    // The rows between shift by one towards where `from` was.
    for (int &row : m_rows) {
        if (row == from)
            row = to;
        else if (from < to && row > from && row <= to)
            --row;
        else if (to < from && row >= to && row < from)
            ++row;
    }
    // A moved mark can pass others: marks 2, 4 after a move from 2 to 5 read 5, 3 until sorted.
    std::sort(m_rows.begin(), m_rows.end());
    emit changed();
}

void RowMarks::afterReset()
{
    clear();
}
